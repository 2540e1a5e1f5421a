#pragma once

#include "ui/Box.h"
#include "ui/MobileButton.h"
#include "ui/TextSprite.h"

#include <QString>

#include <memory>

namespace tessaru {

// A side button of the heads-up display: a white icon above a small white caption, both with a
// soft drop shadow and dimmed while the button is disabled. The owner sets the size; the hit area
// covers it all.
class HUDButton : public MobileButton {
public:
    // `icon` is drawn at 0.8 × its natural size, centred in a holder scaled by contentScale × 0.7 ×
    // the density scale.
    HUDButton(std::shared_ptr<DisplayObject> icon, const QString& caption);

    // Scales the icon holder and the caption (default 1).
    [[nodiscard]] double contentScale() const { return _contentScale; }
    void setContentScale(double value);

    [[nodiscard]] const std::shared_ptr<TextSprite>& caption() const { return captionField; }

protected:
    void redrawState() override;
    void redrawWidth() override;
    void redrawHeight() override;

    double _contentScale{1.0};
    std::shared_ptr<Sprite> iconContainer;
    std::shared_ptr<DisplayObject> icon;
    std::shared_ptr<TextSprite> captionField;
    std::shared_ptr<Box> hitter;

private:
    void redrawContentScale();

    double m_density{1.0};
};

} // namespace tessaru
