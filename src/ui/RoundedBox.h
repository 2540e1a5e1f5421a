#pragma once

#include "display/Sprite.h"

#include <cstdint>

namespace tessaru {

// An opaque rounded rectangle (0, 0, width, height) with a radius per corner; with a border size
// o it is a frame o thick whose inner corners have the radii reduced by o. Paints at once and on
// every real change (setRadius always repaints).
class RoundedBox : public Sprite {
public:
    explicit RoundedBox(double width = 100.0, double height = 100.0, uint32_t color = 0, double radius = 0.0,
                        double outlineWidth = 0.0);

    [[nodiscard]] uint32_t color() const { return _color; }
    void setColor(uint32_t value);
    [[nodiscard]] double width() const override { return _width; }
    [[nodiscard]] double height() const override { return _height; }
    void setWidth(double value) override;
    void setHeight(double value) override;
    [[nodiscard]] double radius() const { return _radius; }
    // Sets all four corners.
    void setRadius(double value);
    [[nodiscard]] double topLeftRadius() const { return _topLeftRadius; }
    void setTopLeftRadius(double value);
    [[nodiscard]] double topRightRadius() const { return _topRightRadius; }
    void setTopRightRadius(double value);
    [[nodiscard]] double bottomLeftRadius() const { return _bottomLeftRadius; }
    void setBottomLeftRadius(double value);
    [[nodiscard]] double bottomRightRadius() const { return _bottomRightRadius; }
    void setBottomRightRadius(double value);
    // The outline width.
    [[nodiscard]] double borderSize() const { return _outlineWidth; }
    void setBorderSize(double value);

private:
    void set(double& field, double value);
    void redraw();

    double _width;
    double _height;
    uint32_t _color;
    double _radius;
    double _outlineWidth;
    double _topLeftRadius;
    double _topRightRadius;
    double _bottomLeftRadius;
    double _bottomRightRadius;
};

} // namespace tessaru
