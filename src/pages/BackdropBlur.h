#pragma once

#include <QImage>
#include <QSize>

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
    // The two halves of blur(), for callers that spread the work over frames: the reduced,
    // blurred image, and its enlargement (by a factor of reductionFor(blur), or less into a target
    // that is smaller than the source) into `target`.
    [[nodiscard]] static QImage reduceAndBlur(const QImage& source, double blur, int passes = 2);
    static void enlarge(const QImage& small, int factor, QImage& target);
    // reduceAndBlur() in parts, for a source drawn a band at a time. The reduced image's size;
    // the reduction of an opaque band of the source (its top on a multiple of reductionFor(blur))
    // into the reduced image from `row` on; the blur of the whole reduced image.
    [[nodiscard]] static QSize reducedSize(QSize size, double blur);
    static void reduceInto(const QImage& source, double blur, QImage& target, int row);
    static void blurReduced(QImage& small, double blur, int passes = 2);
    // Lays a colour (0xRRGGBB) at an opacity over an opaque image, in place.
    static void tint(QImage& image, uint32_t color, double alpha);
    // Box passes of radius r over the three colour channels of an RGB32 image, edges clamped.
    static void boxBlur(QImage& image, int radius, int passes);
    // The reduction factor used for a blur amount (1, 2, 4 or 8).
    [[nodiscard]] static int reductionFor(double blur);
};

} // namespace tessaru
