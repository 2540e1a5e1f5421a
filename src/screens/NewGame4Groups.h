#pragma once

#include "pages/ScrollingInfoPage.h"
#include "ui/CheckBox.h"
#include "ui/StyledTextSprite.h"

#include <memory>
#include <vector>

namespace tessaru {

// Wizard page 4, scrolling: the groups to study and the groups to leave out. Each group that has
// characters in the profile's alphabets and system gets an include box (checked when the script
// marks the group default) and an exclude box (checked otherwise), captioned with its name and its
// number of characters. Every change writes both group lists into the profile and counts the
// eligible characters in the closing text; "Next" is enabled while there is at least one.
class NewGame4Groups : public ScrollingInfoPage {
public:
    [[nodiscard]] const std::vector<std::shared_ptr<CheckBox>>& includeBoxes() const { return m_includeBoxes; }
    [[nodiscard]] const std::vector<std::shared_ptr<CheckBox>>& excludeBoxes() const { return m_excludeBoxes; }
    [[nodiscard]] const std::shared_ptr<StyledTextSprite>& bottomText() const { return m_bottomText; }

    void dispose() override;

protected:
    void init() override;
    double layoutContent(double descriptionBottom) override;
    void onClickFooterButtonRight() override;

private:
    [[nodiscard]] std::shared_ptr<CheckBox> makeBox(const QString& caption, const QString& groupId, bool checked);
    [[nodiscard]] std::shared_ptr<StyledTextSprite> makeText(const QString& markup);
    // Group lists into the profile, the eligible count into the closing text, "Next" by the count.
    void update(bool immediate);

    std::vector<std::shared_ptr<CheckBox>> m_includeBoxes;
    std::vector<std::shared_ptr<CheckBox>> m_excludeBoxes;
    std::shared_ptr<StyledTextSprite> m_excludeText;
    std::shared_ptr<StyledTextSprite> m_bottomText;
};

} // namespace tessaru
