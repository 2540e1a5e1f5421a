#pragma once

#include "display/Sprite.h"

#include <cstdint>

namespace tessaru {

// An opaque rectangle (0, 0, width, height) in one colour; with an outline width o it is a frame o
// thick around a transparent centre. Used for backgrounds, bars, hit areas and masks. Paints at
// once and on every real change; width and height are the stored values, not the drawn bounds.
class Box : public Sprite {
public:
    // A negative colour picks a random one (hit areas and masks, where it never shows).
    explicit Box(double width = 100.0, double height = 100.0, int32_t color = -1, double outlineWidth = 0.0);

    // 0xRRGGBB; stored masked to 24 bits.
    [[nodiscard]] int32_t color() const { return _color; }
    void setColor(int32_t value);
    [[nodiscard]] double width() const override { return _width; }
    [[nodiscard]] double height() const override { return _height; }
    // NaN is taken as 0.
    void setWidth(double value) override;
    void setHeight(double value) override;
    [[nodiscard]] double outlineWidth() const { return _outlineWidth; }
    void setOutlineWidth(double value);

private:
    void redraw();

    double _width;
    double _height;
    int32_t _color;
    double _outlineWidth;
};

} // namespace tessaru
