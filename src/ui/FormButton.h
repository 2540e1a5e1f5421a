#pragma once

#include "ui/Box.h"
#include "ui/MobileButton.h"
#include "ui/TextSprite.h"

#include <QString>

#include <memory>

namespace tessaru {

// A captioned push button on a stretched background. It starts at its content's size (caption
// width + 2 × TEXT_MARGIN, 2.4 × the caption's height); owners may stretch it (menus do).
class FormButton final : public MobileButton {
public:
    explicit FormButton(const QString& caption);

    const double HIT_MARGIN;
    const double TEXT_MARGIN;

    [[nodiscard]] QString caption() const { return captionField->text(); }
    [[nodiscard]] double captionFontSize() const { return captionField->format().fontSize; }

protected:
    void redrawState() override;
    void redrawWidth() override;
    void redrawHeight() override;

    std::shared_ptr<DisplayObject> background;
    std::shared_ptr<TextSprite> captionField;
    std::shared_ptr<Box> hitter;
};

} // namespace tessaru
