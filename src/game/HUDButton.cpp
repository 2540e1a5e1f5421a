/*
 * Builds a button from an icon holder, a caption and an invisible hit box, and lays them out when
 * the base class asks for a redraw. Changes of width and of content scale both end in
 * redrawContentScale(), because the caption's scale depends on the room the width leaves. The
 * enabled state reaches the icon and caption as opacity.
 */
#include "game/HUDButton.h"

#include "foundation/AppUtils.h"
#include "ui/MainMenuButton.h"
#include "ui/TextSpriteAlign.h"

#include <algorithm>
#include <cmath>

namespace tessaru {

HUDButton::HUDButton(std::shared_ptr<DisplayObject> iconNode, const QString& caption)
    : icon(std::move(iconNode)), m_density(AppUtils::getScreenDensityScale()) {
    const double d = m_density;
    iconContainer = addChild(std::make_shared<Sprite>());
    // A null icon becomes an empty sprite, so the lines below can use it unchecked.
    if (!icon)
        icon = std::make_shared<Sprite>();
    icon->setScale(0.8);
    icon->setFilters({MainMenuButton::dropShadow()});
    iconContainer->addChild(icon);
    // Puts the icon's middle on the holder's origin, so scaling the holder leaves that middle in
    // place.
    icon->setPosition(-icon->width() / 2, -icon->height() / 2);

    captionField = addChild(std::make_shared<TextSprite>(QStringLiteral("DroidSans"), 9 * d, 0xFFFFFF));
    captionField->setAlign(TextSpriteAlign::Center);
    captionField->setBlockAlignHorizontal(TextSpriteAlign::Center);
    captionField->setBlockAlignVertical(TextSpriteAlign::Middle);
    captionField->setTracking(0.1);
    captionField->setFilters({MainMenuButton::dropShadow()});
    captionField->setText(caption);

    borderPaddingH = 3 * d;
    borderPaddingV = 3 * d;
    addChild(border);
    hitter = addChild(std::make_shared<Box>(_width, _height));
    hitter->setAlpha(0.0);
    redrawContentScale();
}

void HUDButton::setContentScale(double value) {
    if (value == _contentScale)
        return;
    _contentScale = value;
    redrawContentScale();
}

void HUDButton::redrawContentScale() {
    iconContainer->setScale(_contentScale * m_density * 0.7);
    // The caption keeps clear of the button's sides (the window's edge, the divider beside it).
    const double natural = captionField->scaleX() > 0 ? captionField->width() / captionField->scaleX() : 0.0;
    const double room = _width - 2 * std::round(3 * m_density);
    // Dividing by the current scale above keeps repeated calls from compounding. With density 1,
    // width 60 and a natural caption width of 72, the room is 54 and the fit 0.75; a caption that
    // already fits keeps 1.
    const double fit = natural > 0 && room > 0 ? std::min(1.0, room / natural) : 1.0;
    captionField->setScale(_contentScale * fit);
}

void HUDButton::redrawState() {
    MobileButton::redrawState();
    iconContainer->setAlpha(0.4 + 0.6 * _enabled);
    captionField->setAlpha(0.4 + 0.6 * _enabled);
}

void HUDButton::redrawWidth() {
    MobileButton::redrawWidth();
    iconContainer->setX(std::round(_width / 2));
    captionField->setX(std::round(_width / 2));
    hitter->setWidth(_width);
    redrawContentScale();
}

void HUDButton::redrawHeight() {
    MobileButton::redrawHeight();
    iconContainer->setY(std::round(_height * 0.35));
    captionField->setY(std::round(_height * 0.75));
    hitter->setHeight(_height);
}

} // namespace tessaru
