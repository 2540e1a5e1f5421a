#pragma once

#include "pages/AbstractInfoPage.h"
#include "ui/StyledTextSprite.h"

#include <memory>

namespace tessaru {

// An information page with a description under the header (empty until the subclass sets its
// text); a tapped link in it opens in the system's browser.
class AbstractInfoDescriptionPage : public AbstractInfoPage {
public:
    AbstractInfoDescriptionPage();

    [[nodiscard]] const std::shared_ptr<StyledTextSprite>& description() const { return m_description; }

    void dispose() override;

protected:
    // Logs the address and opens it in the window the link names.
    virtual void onClickTextLink();

    void redrawWidth() override;
    void redrawHeight() override;
    // Under the header, within the horizontal margins. Pages that scroll the description place it
    // themselves.
    virtual void redrawDescription();

    std::shared_ptr<StyledTextSprite> m_description;
};

} // namespace tessaru
