#pragma once

#include <QImage>
#include <QPainter>
#include <QSize>

namespace tessaru {

// Draws a picture kept at half resolution at its full size, each pixel a 2 × 2 block: a copy as
// fast as a plain blit where the painter allows it (32-bit pixels, a whole-pixel translation, an
// opaque picture; at an opacity below 1, a blend as fast as the painter's), else through the
// painter with the same sampling.
class PixelDoubling {
public:
    PixelDoubling() = delete;

    // `source` at (0, 0) of the painter's coordinates, shown at `shown` (at most twice its size).
    static void draw(QPainter& painter, const QImage& source, QSize shown);
    // Whether draw() copies the pixels itself with this painter (for tests).
    [[nodiscard]] static bool copiesDirectly(const QPainter& painter, const QImage& source);
};

} // namespace tessaru
