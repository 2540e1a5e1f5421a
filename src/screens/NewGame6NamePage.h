#pragma once

#include "pages/AbstractInfoDescriptionPage.h"
#include "ui/StageInputField.h"

#include <memory>

namespace tessaru {

// Wizard page 6, the last: the profile's name in a text input (at most 30 UTF-16 code units,
// centred), holding a default name that no stored profile has. "Next" (enabled while the text is
// not empty) names the profile, ends the wizard's page group, stores the profile and plays it; it
// acts once. The input is frozen while the page slides and focused when it has arrived.
class NewGame6NamePage : public AbstractInfoDescriptionPage {
public:
    [[nodiscard]] const std::shared_ptr<StageInputField>& inputField() const { return m_inputField; }

    void dispose() override;

protected:
    void init() override;
    void redrawDescription() override;
    void onClickFooterButtonRight() override;
    void onPreShow() override;
    void onPostShow() override;
    void onPreHide() override;

private:
    void evaluateNext(bool immediate);

    std::shared_ptr<StageInputField> m_inputField;
    // Set once the profile was handed to the store: the page never stores it again.
    bool m_stored{false};
};

} // namespace tessaru
