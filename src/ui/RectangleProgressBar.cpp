/*
 * Shows progress by splitting a fixed width of 100 between two boxes and moving the line between
 * them whenever the amount is redrawn.
 */
#include "ui/RectangleProgressBar.h"

namespace tessaru {

namespace {
std::shared_ptr<Box> makeBox(uint32_t color, double alpha) {
    auto box = std::make_shared<Box>(100.0, 100.0, static_cast<int32_t>(color & 0xFFFFFF));
    box->setAlpha(alpha);
    box->setVisible(alpha != 0);
    return box;
}
} // namespace

RectangleProgressBar::RectangleProgressBar(uint32_t foregroundColor, double foregroundAlpha, uint32_t backgroundColor,
                                           double backgroundAlpha)
    : m_background(addChild(makeBox(backgroundColor, backgroundAlpha))),
      m_foreground(addChild(makeBox(foregroundColor, foregroundAlpha))) {}

void RectangleProgressBar::redrawAmount() {
    // An amount of 0.3 makes the foreground 30 wide and puts the background at x = 30 with width
    // 70.
    const double filled = 100.0 * visibleAmount();
    m_foreground->setWidth(filled);
    m_background->setX(filled);
    m_background->setWidth(100.0 - filled);
}

} // namespace tessaru
