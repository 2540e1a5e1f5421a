/*
 * Paints a filled rounded rectangle, or a frame when the outline width is not zero, from stored
 * sizes, colour and corner radii. The setters store a value and repaint through redraw(), which
 * rebuilds the whole drawing from the fields.
 */
#include "ui/RoundedBox.h"

#include <algorithm>

namespace tessaru {

RoundedBox::RoundedBox(double width, double height, uint32_t color, double radius, double outlineWidth)
    : _width(width), _height(height), _color(color & 0xFFFFFF), _radius(radius), _outlineWidth(outlineWidth),
      _topLeftRadius(radius), _topRightRadius(radius), _bottomLeftRadius(radius), _bottomRightRadius(radius) {
    redraw();
}

void RoundedBox::set(double& field, double value) {
    if (value == field)
        return;
    field = value;
    redraw();
}

void RoundedBox::setColor(uint32_t value) {
    // Masked before the comparison, so 0xFF112233 equals a stored 0x112233 and causes no repaint.
    value &= 0xFFFFFF;
    if (value == _color)
        return;
    _color = value;
    redraw();
}

void RoundedBox::setWidth(double value) {
    set(_width, value);
}
void RoundedBox::setHeight(double value) {
    set(_height, value);
}
void RoundedBox::setTopLeftRadius(double value) {
    set(_topLeftRadius, value);
}
void RoundedBox::setTopRightRadius(double value) {
    set(_topRightRadius, value);
}
void RoundedBox::setBottomLeftRadius(double value) {
    set(_bottomLeftRadius, value);
}
void RoundedBox::setBottomRightRadius(double value) {
    set(_bottomRightRadius, value);
}
void RoundedBox::setBorderSize(double value) {
    set(_outlineWidth, value);
}

// Does not compare with the old value: a corner may have been changed by its own setter, which
// leaves _radius as it was.
void RoundedBox::setRadius(double value) {
    _radius = value;
    _topLeftRadius = _topRightRadius = _bottomLeftRadius = _bottomRightRadius = value;
    redraw();
}

void RoundedBox::redraw() {
    Graphics& g = graphics();
    g.clear();
    g.lineStyle();
    g.beginFill(_color, 1.0);
    g.drawRoundRectComplex(0, 0, _width, _height, _topLeftRadius, _topRightRadius, _bottomLeftRadius,
                           _bottomRightRadius);
    const double o = _outlineWidth;
    if (o != 0.0) {
        // An inner corner whose radius would be negative is square.
        auto inner = [o](double r) { return std::max(0.0, r - o); };
        // A second outline inside the same fill cuts the hole of the frame. For a 100 × 50 box
        // with an outline of 2 it starts at (2, 2) and measures 96 × 46; a corner radius of 8
        // becomes 6, and 1 becomes 0.
        g.drawRoundRectComplex(o, o, _width - 2 * o, _height - 2 * o, inner(_topLeftRadius), inner(_topRightRadius),
                               inner(_bottomLeftRadius), inner(_bottomRightRadius));
    }
    g.endFill();
}

} // namespace tessaru
