#pragma once

#include <QImage>

#include <cstdint>

namespace tessaru {

// The blur of an overlay's background: a strong blur of a full-screen opaque image, done cheaply at
// a reduced resolution (the blur removes the detail that is lost there) and enlarged again by
// bilinear interpolation into the same pixels. `blur` is the amount as a BlurFilter takes it (a box
// about that many pixels wide), applied `passes` times.
class BackdropBlur {
public:
    BackdropBlur() = delete;

    // Blurs an opaque RGB32 image in place (other formats are converted first).
    static void blur(QImage& image, double blur, int passes = 2);
    // The two halves of blur(), for callers that spread the work over two frames: the reduced,
    // blurred image, and its enlargement (by reductionFor(blur)) into an image of the source's size.
    [[nodiscard]] static QImage reduceAndBlur(const QImage& source, double blur, int passes = 2);
    static void enlarge(const QImage& small, int factor, QImage& target);
    // Lays a colour (0xRRGGBB) at an opacity over an opaque image, in place.
    static void tint(QImage& image, uint32_t color, double alpha);
    // Box passes of radius r over the three colour channels of an RGB32 image, edges clamped.
    static void boxBlur(QImage& image, int radius, int passes);
    // The reduction factor used for a blur amount (1, 2, 4 or 8).
    [[nodiscard]] static int reductionFor(double blur);
};

} // namespace tessaru
