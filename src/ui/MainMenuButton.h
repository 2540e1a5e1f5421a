#pragma once

#include "display/BitmapFilter.h"
#include "ui/Box.h"
#include "ui/MobileButton.h"
#include "ui/RoundedBox.h"
#include "ui/TextSprite.h"

#include <QString>

#include <memory>

namespace tessaru {

// A large tile of the main menu: a translucent black rounded background, an icon drawn at 8 × its
// natural size × the density scale × contentScale and a white caption below it, both with a soft
// drop shadow, so the tile looks the same at every density. The hit area reaches HIT_MARGIN beyond
// every edge.
class MainMenuButton : public MobileButton {
public:
    static constexpr double HIT_MARGIN = 5.0;

    MainMenuButton(std::shared_ptr<DisplayObject> icon, const QString& caption);

    // The soft shadow of the main menu's icons and captions (also used by IconTextButton and the
    // main page's title), in device pixels for the current density.
    [[nodiscard]] static DropShadowFilter dropShadow();

    // Scales the caption by it and the icon holder by 8 × the density scale × it (default 1).
    [[nodiscard]] double contentScale() const { return m_contentScale; }
    void setContentScale(double scale);

protected:
    void redrawState() override;
    void redrawWidth() override;
    void redrawHeight() override;

    std::shared_ptr<RoundedBox> background;
    std::shared_ptr<Sprite> iconHolder;
    std::shared_ptr<DisplayObject> icon;
    std::shared_ptr<TextSprite> captionField;
    std::shared_ptr<Box> hitter;

private:
    [[nodiscard]] double iconScale() const;

    double m_density{1.0};
    double m_contentScale{1.0};
};

} // namespace tessaru
