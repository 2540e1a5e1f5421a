/*
 * Draws boxes, rounded boxes and triangles on a small headless stage and checks single pixels of
 * the result, along with how the setters treat excess colour bits and NaN. Pixels are chosen just
 * inside and just outside an edge, so an error of one unit shows. Reading a pixel renders a frame
 * first, so a changed property is checked simply by reading again.
 */
#include "foundation/Random.h"
#include "platform/HeadlessHost.h"
#include "ui/Box.h"
#include "ui/RoundedBox.h"
#include "ui/Triangle.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <set>

namespace tessaru {
namespace {

class ShapesTest : public testing::Test {
protected:
    HeadlessHost host{100, 100};

    // Renders before grabbing, as the picture would otherwise still show the state before the
    // latest setter calls.
    QRgb pixel(int x, int y) {
        host.frame();
        return host.grab().pixel(x, y);
    }
};

// The colour read wherever no shape covers the stage, with the alpha byte set because grabbed
// pixels are opaque.
constexpr QRgb kBlack = 0xFF000000;

TEST_F(ShapesTest, BoxFillsItsRectangle) {
    auto box = host.stage().addChild(std::make_shared<Box>(20, 10, 0xFF8000));
    box->setPosition(10, 10);
    EXPECT_EQ(pixel(10, 10), qRgb(0xFF, 0x80, 0x00));
    // The last covered pixel is 10 + 20 - 1 = 29 across and 10 + 10 - 1 = 19 down; the next two
    // checks step one pixel over each edge.
    EXPECT_EQ(pixel(29, 19), qRgb(0xFF, 0x80, 0x00));
    EXPECT_EQ(pixel(30, 19), kBlack);
    EXPECT_EQ(pixel(29, 20), kBlack);

    // Bits above the low 24 are dropped, so the leading 0x12 does not end up in the colour or its
    // alpha.
    box->setColor(0x12345678);
    EXPECT_EQ(box->color(), 0x345678);
    box->setWidth(40);
    EXPECT_EQ(box->width(), 40.0);
    EXPECT_EQ(pixel(45, 15), qRgb(0x34, 0x56, 0x78));
}

TEST_F(ShapesTest, OutlineLeavesATransparentCentre) {
    // A blue stage tells a transparent centre apart from one painted black.
    host.stage().setColor(0x0000FF);
    auto box = host.stage().addChild(std::make_shared<Box>(10, 10, 0xFFFFFF, 2));
    auto rounded = host.stage().addChild(std::make_shared<RoundedBox>(10, 10, 0xFFFFFF, 0, 2));
    box->setPosition(10, 10);
    rounded->setPosition(40, 10);
    for (int origin : {10, 40}) {
        SCOPED_TRACE(origin);
        for (int i = 0; i < 10; ++i) {
            // The outline of 2 lies inside the 10-unit bounds, so indices 0, 1, 8 and 9 are white
            // on both the row and the column through the shape.
            const bool frame = i < 2 || i >= 8;
            EXPECT_EQ(pixel(origin + i, 15), frame ? qRgb(255, 255, 255) : qRgb(0, 0, 255)) << i;
            EXPECT_EQ(pixel(origin + 5, 10 + i), frame ? qRgb(255, 255, 255) : qRgb(0, 0, 255)) << i;
        }
    }
}

TEST_F(ShapesTest, BoxWithoutColourIsRandomAndNaNSizeIsZero) {
    // A fixed seed makes the five colours the same on every run, so the check for distinct colours
    // cannot fail by chance.
    Random::seed(7);
    std::set<int32_t> colors;
    for (int i = 0; i < 5; ++i) {
        Box box;
        EXPECT_GE(box.color(), 0);
        EXPECT_LE(box.color(), 0xFFFFFF);
        colors.insert(box.color());
    }
    EXPECT_EQ(colors.size(), 5u);

    Box box(10, 10, 0);
    box.setWidth(std::numeric_limits<double>::quiet_NaN());
    box.setOutlineWidth(std::numeric_limits<double>::quiet_NaN());
    EXPECT_EQ(box.width(), 0.0);
    EXPECT_EQ(box.outlineWidth(), 0.0);
    EXPECT_EQ(box.height(), 10.0);
}

TEST_F(ShapesTest, RoundedCornersAndRadiusOverwritesCorners) {
    auto box = host.stage().addChild(std::make_shared<RoundedBox>(60, 60, 0xFFFFFF, 0));
    box->setPosition(20, 20);
    EXPECT_EQ(pixel(20, 20), qRgb(255, 255, 255));
    box->setTopLeftRadius(20);
    box->setBottomRightRadius(20);
    // With radius 20 the corner circle is centred at (40, 40), and this pixel is about 26 units
    // away, so it lies outside the shape.
    EXPECT_EQ(pixel(21, 21), kBlack);
    EXPECT_EQ(pixel(78, 78), kBlack);
    EXPECT_EQ(pixel(78, 21), qRgb(255, 255, 255));
    EXPECT_EQ(box->radius(), 0.0);

    // The common radius already reads 0, yet setting it to 0 must still reset the single corners;
    // skipping the call as unchanged would leave them round.
    box->setRadius(0);
    EXPECT_EQ(box->topLeftRadius(), 0.0);
    EXPECT_EQ(box->bottomRightRadius(), 0.0);
    EXPECT_EQ(pixel(20, 20), qRgb(255, 255, 255));

    // An outline thicker than a corner's radius gives a square inner corner, not a broken path.
    box->setRadius(2);
    box->setBorderSize(6);
    EXPECT_EQ(pixel(50, 50), kBlack);
    EXPECT_EQ(pixel(24, 50), qRgb(255, 255, 255));
    // The border covers 20 to 25 on each axis, so (26, 26) is the first pixel of the opening. It
    // is clear only if the inner corner is square.
    EXPECT_EQ(pixel(26, 26), kBlack);
}

TEST_F(ShapesTest, TrianglePointsAlongItsRotation) {
    // Apex up: base on y = 60 from x = 40 to 60, apex at (50, 30).
    auto up = host.stage().addChild(std::make_shared<Triangle>(30, 20, 0x00FF00, -90));
    up->setPosition(50, 60);
    EXPECT_EQ(up->rotation(), -90.0);
    EXPECT_EQ(pixel(50, 35), qRgb(0, 255, 0));
    EXPECT_EQ(pixel(50, 58), qRgb(0, 255, 0));
    EXPECT_EQ(pixel(42, 58), qRgb(0, 255, 0));
    EXPECT_EQ(pixel(42, 35), kBlack);
    EXPECT_EQ(pixel(50, 64), kBlack);

    // Unrotated it points right, from a base at x 50 to an apex at (80, 60).
    up->setRotation(0);
    up->setColor(0x1FF0000);
    EXPECT_EQ(up->color(), 0xFF0000u);
    EXPECT_EQ(pixel(75, 60), qRgb(255, 0, 0));
    EXPECT_EQ(pixel(50, 35), kBlack);
}

TEST_F(ShapesTest, TransparentBoxIsAHitArea) {
    auto box = host.stage().addChild(std::make_shared<Box>(50, 50));
    // Zero alpha hides the box but must not take it out of hit testing; the second tap misses its
    // 50 × 50 area.
    box->setAlpha(0);
    int clicks = 0;
    box->addEventListener("click", this, [&](const Event&) { ++clicks; });
    host.tap(25, 25);
    host.tap(75, 75);
    EXPECT_EQ(clicks, 1);
}

} // namespace
} // namespace tessaru
