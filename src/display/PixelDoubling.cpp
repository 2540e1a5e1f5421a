/*
 * Paints an image at twice its size, each source pixel becoming a 2 × 2 block. draw asks
 * copiesDirectly whether the painter's state allows writing straight into the target image's
 * memory, and otherwise leaves the scaling to QPainter. The direct path works through the visible
 * rectangles row by row: doubleRow widens a source row, which at full opacity is written in place
 * and copied to the row below, and at partial opacity goes through a buffer that blendRow mixes
 * into the target.
 */
#include "display/PixelDoubling.h"

#include <QPaintDevice>
#include <QRegion>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <vector>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace tessaru {

namespace {

bool isWhole(double v) {
    return std::abs(v - std::round(v)) < 1e-6;
}

// Output pixels [x0, x1) of one row from the source row (x measured from the picture's left edge).
void doubleRow(uint32_t* out, const uint32_t* in, int x0, int x1) {
    // Picture column x shows source pixel x >> 1, so an odd start is the right half of a pair and
    // is written alone; the loops below rely on x being even. For columns 3 to 14, column 3 takes
    // in[1], the eight-wide step fills 4 to 11 from in[2] to in[5], the pair 12 and 13 takes
    // in[6], and column 14 takes in[7].
    int x = x0;
    if (x < x1 && (x & 1)) {
        out[x] = in[x >> 1];
        ++x;
    }
#if defined(__SSE2__)
    // Four source pixels to eight: each interleaved with itself.
    for (; x + 8 <= x1; x += 8) {
        const __m128i p = _mm_loadu_si128(reinterpret_cast<const __m128i*>(in + (x >> 1)));
        _mm_storeu_si128(reinterpret_cast<__m128i*>(out + x), _mm_unpacklo_epi32(p, p));
        _mm_storeu_si128(reinterpret_cast<__m128i*>(out + x + 4), _mm_unpackhi_epi32(p, p));
    }
#endif
    for (; x + 1 < x1; x += 2) {
        const uint32_t p = in[x >> 1];
        out[x] = p;
        out[x + 1] = p;
    }
    if (x < x1)
        out[x] = in[x >> 1];
}

// Lays `in` over `out` at opacity a / 255 (both opaque, or `out` premultiplied: every channel
// blends the same way). A byte loop with 16-bit sums, which compilers vectorize (on x86 also with
// the wider registers where the processor has them).
#if defined(__x86_64__) && defined(__GNUC__) && !defined(__clang__)
__attribute__((target_clones("avx2", "default")))
#endif
void blendRow(uint32_t* out, const uint32_t* in, int n, uint32_t a) {
    // The two rows must not overlap, as __restrict promises the compiler.
    const auto* __restrict s = reinterpret_cast<const uint8_t*>(in);
    auto* __restrict d = reinterpret_cast<uint8_t*>(out);
    const auto keep = static_cast<uint16_t>(255 - a);
    const auto take = static_cast<uint16_t>(a);
    const std::size_t bytes = static_cast<std::size_t>(n) * 4;
    for (std::size_t k = 0; k < bytes; ++k) {
        // x / 255, rounded, for x up to 255 × 255.
        const auto x = static_cast<uint16_t>(s[k] * take + d[k] * keep + 128);
        // The largest sum, 255 × 255 + 128 = 65153, still fits 16 bits because take and keep add
        // up to 255. With s = 200, d = 100 and a = 128, x is 38428 and the result 150.
        d[k] = static_cast<uint8_t>((x + (x >> 8)) >> 8);
    }
}

} // namespace

bool PixelDoubling::copiesDirectly(const QPainter& painter, const QImage& source) {
    const QPaintDevice* device = painter.device();
    if (device == nullptr || device->devType() != QInternal::Image || source.hasAlphaChannel() || source.depth() != 32)
        return false;
    const auto* target = static_cast<const QImage*>(device);
    const QImage::Format f = target->format();
    if ((f != QImage::Format_RGB32 && f != QImage::Format_ARGB32_Premultiplied) || target->devicePixelRatio() != 1.0)
        return false;
    // With an opaque source at full opacity, SourceOver gives the same pixels as Source. Below
    // full opacity only SourceOver is accepted, which is the blend that blendRow computes.
    const QPainter::CompositionMode mode = painter.compositionMode();
    if (mode != QPainter::CompositionMode_SourceOver &&
        (mode != QPainter::CompositionMode_Source || painter.opacity() < 1.0))
        return false;
    const QTransform t = painter.deviceTransform();
    return t.type() <= QTransform::TxTranslate && isWhole(t.dx()) && isWhole(t.dy());
}

void PixelDoubling::draw(QPainter& painter, const QImage& source, QSize shown) {
    // An odd size is allowed: 9 columns from a source 5 wide show just the left half of the last
    // pixel's block.
    shown = shown.boundedTo(source.size() * 2);
    if (source.isNull() || shown.isEmpty())
        return;
    if (!copiesDirectly(painter, source)) {
        // Exactly twice the size, without smoothing: each pixel becomes a 2 × 2 block here too.
        painter.save();
        painter.setRenderHint(QPainter::SmoothPixmapTransform, false);
        painter.drawImage(QRectF(QPointF(0, 0), QSizeF(shown)), source,
                          QRectF(0, 0, shown.width() / 2.0, shown.height() / 2.0));
        painter.restore();
        return;
    }
    auto* target = static_cast<QImage*>(painter.device());
    const QTransform t = painter.deviceTransform();
    // Rounded rather than truncated, since isWhole also accepts 2.9999999, which must become 3.
    const QPoint origin(static_cast<int>(std::lround(t.dx())), static_cast<int>(std::lround(t.dy())));
    QRegion area = QRegion(QRect(origin, shown)).intersected(target->rect());
    // The clip region is in the painter's logical coordinates, while the area is in target pixels.
    if (painter.hasClipping())
        area &= painter.clipRegion().translated(origin);
    if (area.isEmpty())
        return;
    uchar* bits = target->bits();
    const qsizetype stride = target->bytesPerLine();
    // Opacity 0.5 becomes 128; anything that rounds to 0 paints nothing, and anything that rounds
    // to 255 takes the plain copy below.
    const auto alpha = static_cast<uint32_t>(std::lround(std::clamp(painter.opacity(), 0.0, 1.0) * 255));
    if (alpha == 0)
        return;
    if (alpha < 255) {
        // Translucent (a fading overlay's background): each source row doubled once, then laid
        // over the target rows it covers.
        std::vector<uint32_t> doubled;
        for (const QRect& r : area) {
            const int x0 = r.left() - origin.x();
            const int n = r.width();
            // The buffer is indexed by picture column like the target row, so the first x0 entries
            // stay unused.
            doubled.resize(static_cast<std::size_t>(x0) + static_cast<std::size_t>(n));
            int doneSource = -1;
            for (int y = r.top(); y <= r.bottom(); ++y) {
                const int sy = (y - origin.y()) >> 1;
                // The doubled row is reused for the second target row, but the blend runs again
                // because the pixels underneath differ.
                if (sy != doneSource) {
                    doubleRow(doubled.data(), reinterpret_cast<const uint32_t*>(source.constScanLine(sy)), x0, x0 + n);
                    doneSource = sy;
                }
                blendRow(reinterpret_cast<uint32_t*>(bits + y * stride) + r.left(), doubled.data() + x0, n, alpha);
            }
        }
        return;
    }
    for (const QRect& r : area) {
        const int x0 = r.left() - origin.x();
        const int x1 = r.right() + 1 - origin.x();
        const uint32_t* doneRow = nullptr;
        // Reset for each rectangle, since a finished row covers just that rectangle's columns; -1
        // matches no source row.
        int doneSource = -1;
        for (int y = r.top(); y <= r.bottom(); ++y) {
            // Shifted by the origin so that picture columns index the target directly: with the
            // origin at 10, column 3 lands on target x 13.
            auto* out = reinterpret_cast<uint32_t*>(bits + y * stride) + origin.x();
            const int sy = (y - origin.y()) >> 1;
            if (sy == doneSource) {
                // Rows 4 and 5 of the picture both show source row 2, so the second is a copy of
                // the first. A rectangle starting at row 5 doubles row 2 itself.
                std::memcpy(out + x0, doneRow + x0, static_cast<std::size_t>(x1 - x0) * sizeof(uint32_t));
                continue;
            }
            doubleRow(out, reinterpret_cast<const uint32_t*>(source.constScanLine(sy)), x0, x1);
            doneRow = out;
            doneSource = sy;
        }
    }
}

} // namespace tessaru
