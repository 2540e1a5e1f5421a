/*
 * Keeps a filled triangle's picture in step with its colour, length and weight: a setter that
 * changes a value stores it and rebuilds the whole shape.
 */
#include "ui/Triangle.h"

#include <QPolygonF>

namespace tessaru {

Triangle::Triangle(double length, double weight, uint32_t color, double rotation)
    : _color(color & 0xFFFFFF), _length(length), _weight(weight) {
    setRotation(rotation);
    redraw();
}

void Triangle::setColor(uint32_t value) {
    // The top byte goes before the comparison, so 0xFFFF0000 equals a stored 0xFF0000 and repaints
    // nothing.
    value &= 0xFFFFFF;
    if (value == _color)
        return;
    _color = value;
    redraw();
}

void Triangle::setLength(double value) {
    if (value == _length)
        return;
    _length = value;
    redraw();
}

void Triangle::setWeight(double value) {
    if (value == _weight)
        return;
    _weight = value;
    redraw();
}

void Triangle::redraw() {
    Graphics& g = graphics();
    g.clear();
    g.lineStyle();
    g.beginFill(_color, 1.0);
    g.drawPolygon(QPolygonF{{0.0, -_weight / 2}, {_length, 0.0}, {0.0, _weight / 2}});
    g.endFill();
}

} // namespace tessaru
