/*
 * Keeps a Box child with alpha 0 at the button's size, following each change of width and height.
 */
#include "ui/EmptyMobileButton.h"

namespace tessaru {

EmptyMobileButton::EmptyMobileButton() {
    hitter = addChild(std::make_shared<Box>(_width, _height));
    hitter->setAlpha(0.0);
}

void EmptyMobileButton::redrawWidth() {
    MobileButton::redrawWidth();
    hitter->setWidth(_width);
}

void EmptyMobileButton::redrawHeight() {
    MobileButton::redrawHeight();
    hitter->setHeight(_height);
}

} // namespace tessaru
