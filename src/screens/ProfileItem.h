#pragma once

#include "display/Sprite.h"
#include "model/LearningProfile.h"
#include "ui/Box.h"
#include "ui/MobileButton.h"
#include "ui/StyledTextSprite.h"

#include <memory>

namespace tessaru {

// One entry of the profile selector: the profile's title (name and method) over its description
// (alphabets, system, groups, progress, completion), a separator line under them, and a hit area
// over the whole entry. Both texts are built at construction and do not change. The entry's height
// follows its content; its owner sets only the width. While a sideways swipe is under way the texts
// follow the pointer, and slide back when it ends.
class ProfileItem final : public MobileButton {
public:
    [[nodiscard]] static double PADDING_EXTERNAL_V();
    [[nodiscard]] static double PADDING_EXTERNAL_H();
    [[nodiscard]] static double PADDING_INTERNAL_V();

    explicit ProfileItem(std::shared_ptr<LearningProfile> profile);
    ~ProfileItem() override;

    // The profile as it was read from the store.
    [[nodiscard]] const std::shared_ptr<LearningProfile>& profile() const { return _profile; }
    [[nodiscard]] const std::shared_ptr<StyledTextSprite>& titleField() const { return m_titleField; }
    [[nodiscard]] const std::shared_ptr<StyledTextSprite>& descriptionField() const { return m_descriptionField; }

    // The height comes from the content.
    void setHeight(double value) override;
    // Forgets the profile, then as the base.
    void dispose() override;

protected:
    void followSwipe(double dx) override;
    void redrawWidth() override;
    void redrawHeight() override;

private:
    std::shared_ptr<LearningProfile> _profile;
    // The two texts, moved sideways by a swipe.
    std::shared_ptr<Sprite> m_content;
    std::shared_ptr<StyledTextSprite> m_titleField;
    std::shared_ptr<StyledTextSprite> m_descriptionField;
    std::shared_ptr<Box> m_line;
    std::shared_ptr<Box> m_hitter;
};

} // namespace tessaru
