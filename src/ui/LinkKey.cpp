/*
 * Lays a box of alpha 0 over the whole button as its hit surface and keeps the base's pressed
 * frame hidden.
 */
#include "ui/LinkKey.h"

namespace tessaru {

LinkKey::LinkKey(QString href, double width, double height) : m_href(std::move(href)) {
    m_hitter = addChild(std::make_shared<Box>(width, height));
    m_hitter->setAlpha(0.0);
    _width = width;
    _height = height;
    // Both redraws size m_hitter, so they come after it exists.
    redrawWidth();
    redrawHeight();
}

void LinkKey::redrawState() {
    MobileButton::redrawState();
    // The text shows the pressed link itself.
    border->setVisible(false);
}

void LinkKey::redrawWidth() {
    MobileButton::redrawWidth();
    m_hitter->setWidth(_width);
}

void LinkKey::redrawHeight() {
    MobileButton::redrawHeight();
    m_hitter->setHeight(_height);
}

} // namespace tessaru
