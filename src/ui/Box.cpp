/*
 * Paints a rectangle from stored numbers that are cleared of NaN on the way in; a setter that
 * changes one repaints the whole shape.
 */
#include "ui/Box.h"

#include "foundation/Random.h"

#include <cmath>

namespace tessaru {

namespace {
double orZero(double v) {
    return std::isnan(v) ? 0.0 : v;
}
} // namespace

Box::Box(double width, double height, int32_t color, double outlineWidth)
    : _width(orZero(width)), _height(orZero(height)), _outlineWidth(orZero(outlineWidth)) {
    // Tested before the mask, which would turn -1 into 0xFFFFFF (white).
    if (color < 0)
        color = static_cast<int32_t>(Random::next() * 16777215.0);
    _color = color & 0xFFFFFF;
    redraw();
}

void Box::setColor(int32_t value) {
    value &= 0xFFFFFF;
    if (value == _color)
        return;
    _color = value;
    redraw();
}

void Box::setWidth(double value) {
    value = orZero(value);
    if (value == _width)
        return;
    _width = value;
    redraw();
}

void Box::setHeight(double value) {
    value = orZero(value);
    if (value == _height)
        return;
    _height = value;
    redraw();
}

void Box::setOutlineWidth(double value) {
    value = orZero(value);
    if (value == _outlineWidth)
        return;
    _outlineWidth = value;
    redraw();
}

void Box::redraw() {
    Graphics& g = graphics();
    g.clear();
    g.lineStyle();
    g.beginFill(static_cast<uint32_t>(_color), 1.0);
    g.drawRect(0, 0, _width, _height);
    // Both rectangles belong to one fill, so the inner one cuts a hole: 100 by 50 with an outline
    // of 10 leaves an opening of 80 by 30 at (10, 10).
    const double o = _outlineWidth;
    if (o != 0.0)
        g.drawRect(o, o, _width - 2 * o, _height - 2 * o);
    g.endFill();
}

} // namespace tessaru
