/*
 * Builds the tile as a stack of children, from the background at the bottom to the hit box on top.
 * The constructor settles look and scale, redrawWidth and redrawHeight place the parts, and
 * redrawState fades them with _enabled. Each redraw runs the MobileButton one first, which handles
 * the shared border.
 */
#include "ui/MainMenuButton.h"

#include "foundation/AppUtils.h"
#include "ui/TextSpriteAlign.h"

namespace tessaru {

MainMenuButton::MainMenuButton(std::shared_ptr<DisplayObject> iconNode, const QString& caption)
    : icon(std::move(iconNode)), m_density(AppUtils::getScreenDensityScale()) {
    const double d = m_density;
    // The base has already added border, so index 0 is what puts the background beneath it.
    background = addChildAt(std::make_shared<RoundedBox>(_width, _height, 0x000000, 6.0 * d), 0);
    iconHolder = addChild(std::make_shared<Sprite>());
    if (icon) {
        iconHolder->addChild(icon);
        // Centred on the holder's origin, the icon grows about its middle when the holder is
        // scaled.
        icon->setPosition(-icon->width() * 0.5, -icon->height() * 0.5);
        icon->setFilters({dropShadow()});
    }
    iconHolder->setScale(iconScale());

    captionField = addChild(std::make_shared<TextSprite>(QStringLiteral("DroidSans"), 20.0 * d, 0xFFFFFF));
    captionField->setAlign(TextSpriteAlign::Center);
    captionField->setBlockAlignHorizontal(TextSpriteAlign::Center);
    captionField->setBlockAlignVertical(TextSpriteAlign::Middle);
    captionField->setTracking(0.1);
    captionField->setText(caption);
    captionField->setFilters({dropShadow()});
    captionField->setScale(m_contentScale);

    // Adding border again lifts it above the icon and caption.
    addChild(border);
    hitter = addChild(std::make_shared<Box>(_width, _height));
    hitter->setAlpha(0.0);
}

DropShadowFilter MainMenuButton::dropShadow() {
    const double d = AppUtils::getScreenDensityScale();
    DropShadowFilter shadow;
    shadow.distance = 1.0 * d;
    shadow.angle = 60.0;
    shadow.color = 0x000000;
    shadow.alpha = 0.4;
    shadow.blurX = 2.0 * d;
    shadow.blurY = 2.0 * d;
    return shadow;
}

void MainMenuButton::setContentScale(double scale) {
    if (scale == m_contentScale)
        return;
    m_contentScale = scale;
    captionField->setScale(scale);
    iconHolder->setScale(iconScale());
}

// At density 2 and a content scale of 1.5 the factor is 24.
double MainMenuButton::iconScale() const {
    // Icons are drawn in density-free units while the caption's size is in device pixels.
    return 8.0 * m_density * m_contentScale;
}

void MainMenuButton::redrawState() {
    MobileButton::redrawState();
    // The background goes from alpha 0.4 when disabled to 0.5, the icon and caption from 0.4 to 1.
    background->setAlpha(0.4 + _enabled * 0.1);
    iconHolder->setAlpha(0.4 + _enabled * 0.6);
    captionField->setAlpha(0.4 + _enabled * 0.6);
}

void MainMenuButton::redrawWidth() {
    MobileButton::redrawWidth();
    background->setWidth(_width);
    iconHolder->setX(_width * 0.5);
    captionField->setX(_width / 2.0);
    // A 100 wide tile gets a 110 wide hit box starting at -5.
    hitter->setX(-HIT_MARGIN);
    hitter->setWidth(_width + 2.0 * HIT_MARGIN);
}

void MainMenuButton::redrawHeight() {
    MobileButton::redrawHeight();
    background->setHeight(_height);
    iconHolder->setY(_height * 0.35);
    captionField->setY(_height * 0.75);
    hitter->setY(-HIT_MARGIN);
    hitter->setHeight(_height + 2.0 * HIT_MARGIN);
}

} // namespace tessaru
