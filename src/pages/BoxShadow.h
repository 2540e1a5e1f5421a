#pragma once

#include "display/DisplayObject.h"

#include <QImage>
#include <QRectF>

#include <cstdint>

namespace tessaru {

// The soft drop shadow of an opaque rounded box, drawn from a small blurred template that is made
// once per shape: its corners as they are and its straight middle tiled along the edges, unscaled.
// It looks like a DropShadowFilter on the box but costs a few small image draws instead of a blur
// of the whole box. The middle is left out (the box covers it), so it only serves opaque boxes
// whose offset is smaller than their corner radius plus the blur.
class BoxShadow : public DisplayObject {
public:
    // `blur` as a DropShadowFilter takes it (a box about that wide, one pass); `distance` downwards.
    BoxShadow(double radius, double blur, double distance, uint32_t color = 0x000000, double alpha = 0.5);

    // The box's rectangle in this node's parent space (the node itself stays at the origin).
    void setBox(const QRectF& box);
    [[nodiscard]] const QRectF& box() const { return m_box; }

protected:
    void paintContent(QPainter& painter) const override;
    [[nodiscard]] QRectF contentBounds(bool withStrokes) const override;

private:
    [[nodiscard]] double margin() const;

    QRectF m_box;
    double m_distance;
    int m_blurRadius;
    // The blurred shadow of a square rounded box with the margin around it; corners are c wide.
    QImage m_template;
    int m_corner{0};
};

} // namespace tessaru
