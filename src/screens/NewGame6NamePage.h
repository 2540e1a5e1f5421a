#pragma once

#include "pages/AbstractInfoDescriptionPage.h"
#include "ui/StageInputField.h"
#include "ui/StyledTextSprite.h"

#include <memory>

namespace tessaru {

// Wizard page 6, the last: the profile's name in a text input (at most 30 UTF-16 code units,
// centred), holding a default name that no stored profile has, or the name typed before the
// learner stepped back. "Next", or Enter in the input, (enabled while the name has more than
// blanks) names the profile with the name trimmed, ends the wizard's page group, stores the
// profile and plays it; it acts once. A full input says so under it, and shakes when typing or
// pasting was cut at the limit. The input is frozen while the page slides and focused when it has
// arrived; Escape in it ends editing, and the next Escape goes back.
class NewGame6NamePage : public AbstractInfoDescriptionPage {
public:
    [[nodiscard]] const std::shared_ptr<StageInputField>& inputField() const { return m_inputField; }
    // The note on the limit, shown while the input is full.
    [[nodiscard]] const std::shared_ptr<StyledTextSprite>& limitNote() const { return m_limitNote; }
    // The name Next would give the profile: the input's text, trimmed.
    [[nodiscard]] QString name() const;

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
    void showLimitNote();

    std::shared_ptr<StageInputField> m_inputField;
    std::shared_ptr<StyledTextSprite> m_limitNote;
    // Set once the profile was handed to the store: the page never stores it again.
    bool m_stored{false};
};

} // namespace tessaru
