#pragma once

#include "pages/AbstractInfoPage.h"
#include "screens/ProfileList.h"

#include <memory>

namespace tessaru {

// Lists every stored profile to continue one: a tap on an entry makes a fresh copy of it the
// current profile and asks the application to play it (once, however often it is tapped); a long
// press offers its kana chart or to delete it, a swipe to delete it, after asking, and the page
// stays open. "Back" returns to the main menu. A profile that left the store after the list was filled is refused.
class ProfileSelectorPage : public AbstractInfoPage {
public:
    [[nodiscard]] const std::shared_ptr<ProfileList>& list() const { return m_list; }

    // Disposes the list, then the base.
    void dispose() override;

protected:
    void init() override;
    void redrawHeight() override;

private:
    void onSelectedProfile();

    std::shared_ptr<ProfileList> m_list;
};

} // namespace tessaru
