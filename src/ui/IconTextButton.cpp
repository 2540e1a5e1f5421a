/*
 * Lays out an icon and a caption side by side in a button whose width follows from its content.
 * The constructor builds the children once, and the redraw overrides then style and place them
 * around calls to the MobileButton versions. Width is worked out here from the two items, while
 * height is taken as given and only centres them.
 */
#include "ui/IconTextButton.h"

#include "foundation/AppUtils.h"
#include "ui/MainMenuButton.h"

namespace tessaru {

IconTextButton::IconTextButton(std::shared_ptr<DisplayObject> iconNode, const QString& caption, bool iconRight)
    : MARGIN_LEFT(16.0 * AppUtils::getScreenDensityScale()), MARGIN_ITEMS(11.0 * AppUtils::getScreenDensityScale()),
      MARGIN_RIGHT(16.0 * AppUtils::getScreenDensityScale()), icon(std::move(iconNode)), m_iconRight(iconRight) {
    const double d = AppUtils::getScreenDensityScale();
    // A null icon becomes an empty sprite, so the redraw methods can use it without a check.
    if (!icon)
        icon = std::make_shared<Sprite>();
    icon->setScale(0.8 * d);
    icon->setFilters({MainMenuButton::dropShadow()});
    addChild(icon);

    captionField = addChild(std::make_shared<TextSprite>(QStringLiteral("DroidSans"), 12.0 * d, 0xFFFFFF));
    captionField->setTracking(0.1);
    captionField->setText(caption);
    captionField->setFilters({MainMenuButton::dropShadow()});

    borderPaddingH = 3.0 * d;
    borderPaddingV = 3.0 * d;
    border->setRadius(5.0 * d);
    addChild(border);
    // Added last, so it lies over the other children; at alpha 0 it draws nothing.
    hitter = addChild(std::make_shared<Box>(_width, _height));
    hitter->setAlpha(0.0);
}

void IconTextButton::redrawState() {
    MobileButton::redrawState();
    icon->setAlpha(0.4 + _enabled * 0.6);
    captionField->setAlpha(0.4 + _enabled * 0.6);
}

void IconTextButton::redrawWidth() {
    double x = MARGIN_LEFT;
    const std::shared_ptr<DisplayObject> first = m_iconRight ? std::shared_ptr<DisplayObject>(captionField) : icon;
    const std::shared_ptr<DisplayObject> second = m_iconRight ? icon : std::shared_ptr<DisplayObject>(captionField);
    first->setX(x);
    x += first->width() + MARGIN_ITEMS;
    second->setX(x);
    x += second->width() + MARGIN_RIGHT;
    // With density 1, a 40 wide icon and a 60 wide caption: 16 + 40 + 11 + 60 + 16 = 143. Set
    // before the base call, which then sees the new width.
    _width = x;
    MobileButton::redrawWidth();
    hitter->setWidth(_width);
}

void IconTextButton::redrawHeight() {
    MobileButton::redrawHeight();
    hitter->setHeight(_height);
    icon->setY(_height * 0.5 - icon->height() * 0.5);
    captionField->setY(_height * 0.52 - captionField->height() * 0.5);
}

} // namespace tessaru
