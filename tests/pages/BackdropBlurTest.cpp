#include "pages/BackdropBlur.h"

#include <gtest/gtest.h>

#include <QColor>
#include <QImage>

#include <algorithm>

namespace tessaru {
namespace {

// Sizes that are not multiples of the reduction, for each reduction the blur amounts pick.
TEST(BackdropBlurTest, AUniformImageStaysUniformAtEverySize) {
    for (const double blur : {4.0, 7.0, 12.0, 19.0}) {
        for (const QSize size : {QSize(37, 23), QSize(64, 64), QSize(101, 7)}) {
            QImage image(size, QImage::Format_RGB32);
            image.fill(0xFF8A5C2E);
            BackdropBlur::blur(image, blur, 2);
            ASSERT_EQ(image.size(), size);
            for (int y = 0; y < size.height(); ++y)
                for (int x = 0; x < size.width(); ++x)
                    ASSERT_EQ(image.pixel(x, y), 0xFF8A5C2Eu) << blur << " at " << x << "," << y;
        }
    }
}

TEST(BackdropBlurTest, AnEdgeBecomesAMonotonicRamp) {
    QImage image(200, 40, QImage::Format_RGB32);
    image.fill(0xFF000000);
    for (int y = 0; y < 40; ++y)
        for (int x = 100; x < 200; ++x)
            image.setPixel(x, y, 0xFFFFFFFF);
    BackdropBlur::blur(image, 19, 2);
    int previous = -1;
    for (int x = 0; x < 200; ++x) {
        const int v = qRed(image.pixel(x, 20));
        EXPECT_GE(v, previous) << x;
        previous = v;
    }
    EXPECT_EQ(qRed(image.pixel(0, 20)), 0);
    EXPECT_EQ(qRed(image.pixel(199, 20)), 255);
    EXPECT_NEAR(qRed(image.pixel(100, 20)), 128, 40);
    // The edge is spread over about the blur's width, not more than a few times it.
    EXPECT_GT(qRed(image.pixel(92, 20)), 0);
    EXPECT_LT(qRed(image.pixel(40, 20)), 8);
}

// An image reduced a band at a time (bands on whole blocks, the last one shorter) gives the same
// pixels as the whole image reduced at once, for each reduction.
TEST(BackdropBlurTest, ReducingInBandsMatchesReducingAtOnce) {
    QImage source(203, 77, QImage::Format_RGB32);
    for (int y = 0; y < source.height(); ++y)
        for (int x = 0; x < source.width(); ++x)
            source.setPixel(x, y,
                            0xFF000000u | static_cast<uint32_t>((x * 37 + y * 11) % 256) << 16 |
                                static_cast<uint32_t>((x * y) % 256) << 8 | static_cast<uint32_t>(y * 3 % 256));
    for (const double blur : {4.0, 7.0, 12.0, 19.0}) {
        const int f = BackdropBlur::reductionFor(blur);
        QImage whole(BackdropBlur::reducedSize(source.size(), blur), QImage::Format_RGB32);
        BackdropBlur::reduceInto(source, blur, whole, 0);
        QImage banded(whole.size(), QImage::Format_RGB32);
        banded.fill(0xFFFFFFFFu);
        const int band = 3 * f;
        for (int y = 0; y < source.height(); y += band)
            BackdropBlur::reduceInto(source.copy(0, y, source.width(), std::min(band, source.height() - y)), blur,
                                     banded, y / f);
        EXPECT_EQ(banded, whole) << blur;
    }
}

TEST(BackdropBlurTest, TintLaysTheColourAtItsOpacity) {
    QImage image(3, 1, QImage::Format_RGB32);
    image.setPixel(0, 0, 0xFFFFFFFF);
    image.setPixel(1, 0, 0xFF000000);
    image.setPixel(2, 0, 0xFF336699);
    BackdropBlur::tint(image, 0x000000, 0.7);
    EXPECT_NEAR(qRed(image.pixel(0, 0)), 77, 1);
    EXPECT_EQ(image.pixel(1, 0), 0xFF000000u);
    BackdropBlur::tint(image, 0xDBDBDB, 1.0);
    EXPECT_NEAR(qGreen(image.pixel(2, 0)), 0xDB, 1);
}

} // namespace
} // namespace tessaru
