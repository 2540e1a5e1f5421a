#pragma once

#include "pages/ScrollingInfoPage.h"
#include "ui/CheckBox.h"
#include "ui/OptionButton.h"
#include "ui/StyledTextSprite.h"

#include <memory>
#include <vector>

namespace tessaru {

// Wizard page 5, scrolling: learn or practice (neither selected at first), then four options:
// skip the tips, the calligraphic typeface (checked), hidden answers and spaced review (checked). "Next" (enabled once
// a mode is selected) applies them to the profile: practice starts it completed with its practice tips read, skipping
// the tips marks all of them read.
class NewGame5Learning : public ScrollingInfoPage {
public:
    [[nodiscard]] const std::shared_ptr<OptionButton>& optionLearn() const { return m_optionLearn; }
    [[nodiscard]] const std::shared_ptr<OptionButton>& optionPractice() const { return m_optionPractice; }
    [[nodiscard]] const std::shared_ptr<CheckBox>& boxDisableTips() const { return m_boxDisableTips; }
    [[nodiscard]] const std::shared_ptr<CheckBox>& boxCalligraphic() const { return m_boxCalligraphic; }
    [[nodiscard]] const std::shared_ptr<CheckBox>& boxHideAnswers() const { return m_boxHideAnswers; }
    [[nodiscard]] const std::shared_ptr<CheckBox>& boxSpacedReview() const { return m_boxSpacedReview; }

    void dispose() override;

protected:
    void init() override;
    double layoutContent(double descriptionBottom) override;
    void onClickFooterButtonRight() override;

private:
    // What the wizard remembers of the page when the learner steps back.
    [[nodiscard]] std::vector<std::shared_ptr<OptionButton>> modeOptions() const;
    [[nodiscard]] std::vector<std::shared_ptr<CheckBox>> optionBoxes() const;

    std::shared_ptr<OptionButton> m_optionLearn;
    std::shared_ptr<OptionButton> m_optionPractice;
    std::shared_ptr<StyledTextSprite> m_optionsText;
    std::shared_ptr<CheckBox> m_boxDisableTips;
    std::shared_ptr<CheckBox> m_boxCalligraphic;
    std::shared_ptr<CheckBox> m_boxHideAnswers;
    std::shared_ptr<CheckBox> m_boxSpacedReview;
};

} // namespace tessaru
