#pragma once

#include "display/Sprite.h"

#include <cstdint>

namespace tessaru {

// An opaque isosceles triangle whose base (weight long) lies on the vertical axis centred on the
// origin and whose apex points along +x at distance `length`; the node's rotation turns it (−90
// points it up). Paints at once and on every real change.
class Triangle : public Sprite {
public:
    explicit Triangle(double length = 100.0, double weight = 100.0, uint32_t color = 0xFF0000, double rotation = 0.0);

    [[nodiscard]] uint32_t color() const { return _color; }
    void setColor(uint32_t value);
    [[nodiscard]] double length() const { return _length; }
    void setLength(double value);
    [[nodiscard]] double weight() const { return _weight; }
    void setWeight(double value);

private:
    void redraw();

    uint32_t _color;
    double _length;
    double _weight;
};

} // namespace tessaru
