/*
 * Measures the renderer's blur against a slow but simple box blur computed at full resolution.
 * Each parameter pair blurs the same drawn scene both ways and compares all four channels of every
 * pixel, limiting the largest difference as well as the mean. The reference derives its radius and
 * pass count from the same two numbers the renderer receives, so both sides have to read them
 * alike.
 */
#include "display/FilterRenderer.h"

#include <gtest/gtest.h>

#include <QPainter>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <vector>

using namespace tessaru;

namespace {

// Box passes of radius r on every channel at full resolution, transparent beyond the edges: the
// blur a reduced-resolution one stands in for.
QImage referenceBlur(QImage image, int r, int passes) {
    const int w = image.width();
    const int h = image.height();
    std::vector<double> line;
    // One routine serves both directions: `px` swaps row and column, so `i` runs along the blurred
    // line and `l` picks the line.
    auto pass = [&](bool horizontal) {
        const int n = horizontal ? w : h;
        const int lines = horizontal ? h : w;
        line.resize(static_cast<size_t>(n));
        for (int l = 0; l < lines; ++l) {
            for (int shift : {0, 8, 16, 24}) {
                auto px = [&](int i) -> uint32_t& {
                    auto* row = reinterpret_cast<uint32_t*>(image.scanLine(horizontal ? l : i));
                    return row[horizontal ? i : l];
                };
                // Sliding window sum over [i - r, i + r].
                double sum = 0;
                // The window of pixel 0 reaches from -r to r, but only 0 to r exist; the minimum
                // covers lines shorter than the radius.
                for (int k = 0; k <= std::min(n - 1, r); ++k)
                    sum += (px(k) >> shift) & 0xFF;
                for (int i = 0; i < n; ++i) {
                    // The divisor stays at the full window width, so pixels beyond the edge count
                    // as zero. With r = 6, an opaque line starts at 7 * 255 / 13, about 137.
                    // Results wait in `line` because the sum still has to subtract original
                    // values.
                    line[static_cast<size_t>(i)] = sum / (2 * r + 1);
                    if (i + r + 1 < n)
                        sum += (px(i + r + 1) >> shift) & 0xFF;
                    if (i - r >= 0)
                        sum -= (px(i - r) >> shift) & 0xFF;
                }
                for (int i = 0; i < n; ++i) {
                    const auto v = static_cast<uint32_t>(std::lround(line[static_cast<size_t>(i)]));
                    px(i) = (px(i) & ~(0xFFu << shift)) | (v << shift);
                }
            }
        }
    };
    for (int p = 0; p < passes; ++p) {
        pass(true);
        pass(false);
    }
    return image;
}

// Shapes scale with `size`. At 600 the bar is 36 pixels high, thinner than the wider blurs, and
// its partial alpha tests colours that are not opaque.
QImage sharpShapes(int size) {
    QImage image(size, size, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(255, 255, 255));
    p.drawEllipse(QRectF(size * 0.15, size * 0.15, size * 0.4, size * 0.4));
    p.setBrush(QColor(200, 30, 30));
    p.drawRect(QRectF(size * 0.5, size * 0.45, size * 0.35, size * 0.3));
    p.setBrush(QColor(20, 60, 220, 160));
    p.drawRect(QRectF(size * 0.1, size * 0.7, size * 0.8, size * 0.06));
    return image;
}

struct BlurCase {
    // Width of the blur in pixels, about twice the box radius.
    double blur;
    // Number of box passes in each direction.
    int quality;
};

class BlurReduction : public testing::TestWithParam<BlurCase> {};

// A large blur on an image large enough to run at reduced resolution stays close to the same blur
// at full resolution, over the shapes' edges as well as inside and outside them.
TEST_P(BlurReduction, StaysCloseToTheFullResolutionBlur) {
    const BlurCase c = GetParam();
    const QImage source = sharpShapes(600);
    QImage fast = source;
    FilterRenderer::blur(fast, c.blur, c.blur, c.quality);
    // Blur 12 gives radius 6, a window of 13 pixels.
    const QImage reference = referenceBlur(source, static_cast<int>(c.blur / 2), c.quality);
    ASSERT_EQ(fast.size(), source.size());
    int worst = 0;
    double total = 0;
    for (int y = 0; y < source.height(); ++y) {
        const auto* a = reinterpret_cast<const uint32_t*>(fast.constScanLine(y));
        const auto* b = reinterpret_cast<const uint32_t*>(reference.constScanLine(y));
        for (int x = 0; x < source.width(); ++x) {
            for (int shift : {0, 8, 16, 24}) {
                // Cast to signed first; an unsigned difference would wrap below zero.
                const int d =
                    std::abs(static_cast<int>((a[x] >> shift) & 0xFF) - static_cast<int>((b[x] >> shift) & 0xFF));
                worst = std::max(worst, d);
                total += d;
            }
            ASSERT_LE(qRed(a[x]), qAlpha(a[x])) << x << "," << y; // still premultiplied
        }
    }
    // 600 * 600 pixels with 4 channels make 1,440,000 differences.
    const double mean = total / (4.0 * source.width() * source.height());
    EXPECT_LE(worst, 24) << "blur " << c.blur << " quality " << c.quality << ", mean difference " << mean;
    EXPECT_LE(mean, 1.5) << "blur " << c.blur << " quality " << c.quality << ", largest difference " << worst;
}

INSTANTIATE_TEST_SUITE_P(Filters, BlurReduction,
                         testing::Values(BlurCase{12, 2}, BlurCase{30, 1}, BlurCase{40, 2}, BlurCase{70, 3},
                                         BlurCase{100, 2}));

} // namespace
