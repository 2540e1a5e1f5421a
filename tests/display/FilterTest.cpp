#include "display/Bitmap.h"
#include "display/Sprite.h"
#include "platform/HeadlessHost.h"

#include <gtest/gtest.h>

using namespace tessaru;

namespace {
std::shared_ptr<Sprite> square(uint32_t rgb, double x, double y, double size) {
    auto s = std::make_shared<Sprite>();
    s->graphics().beginFill(rgb);
    s->graphics().drawRect(0, 0, size, size);
    s->graphics().endFill();
    s->setPosition(x, y);
    return s;
}

QRgb at(HeadlessHost& host, int x, int y) {
    return host.stage().frameBuffer().pixel(x, y);
}
} // namespace

TEST(Filters, BlurAndGlowReachBeyondTheShape) {
    HeadlessHost host(300, 100);
    auto blurred = host.stage().addChild(square(0xFFFFFF, 20, 20, 40));
    blurred->setFilters({BlurFilter{10, 10, 2}});
    auto glowing = host.stage().addChild(square(0x000000, 120, 20, 40));
    glowing->setFilters({GlowFilter{0xFF0000, 1.0, 8, 8, 2}});
    auto inner = host.stage().addChild(square(0x0000FF, 220, 20, 40));
    inner->setFilters({GlowFilter{0xFF0000, 1.0, 8, 8, 2, 1, true}});
    host.frame();
    EXPECT_GT(qRed(at(host, 17, 40)), 30);     // blur spills outside
    EXPECT_LT(qRed(at(host, 22, 40)), 250);    // and softens the edge
    EXPECT_EQ(at(host, 40, 40), 0xFFFFFFFFu);  // the middle stays
    EXPECT_GT(qRed(at(host, 117, 40)), 100);   // outer glow around the black square
    EXPECT_EQ(at(host, 140, 40), 0xFF000000u); // not over it
    EXPECT_EQ(qRed(at(host, 217, 40)), 0);     // inner glow stays inside
    EXPECT_GT(qRed(at(host, 221, 40)), 100);
    EXPECT_EQ(at(host, 240, 40), 0xFF0000FFu);
    // The damaged area of a filtered node includes the filter's reach: moving it leaves no glow behind.
    glowing->setX(150);
    host.frame();
    EXPECT_EQ(qRed(at(host, 117, 40)), 0);
}

TEST(Filters, DropShadowFallsAtItsAngle) {
    HeadlessHost host(100, 100);
    host.stage().setColor(0xFFFFFF);
    auto card = host.stage().addChild(square(0xFFFFFF, 30, 30, 30));
    card->setFilters({DropShadowFilter{6, 90, 0x000000, 1.0, 2, 2}}); // straight down
    host.frame();
    EXPECT_LT(qRed(at(host, 45, 63)), 100);   // below
    EXPECT_EQ(at(host, 45, 27), 0xFFFFFFFFu); // not above
    EXPECT_GT(qRed(at(host, 27, 45)), 200);   // hardly left
}

TEST(Filters, OuterBevelLightsOneSideAndShadesTheOther) {
    HeadlessHost host(100, 100);
    auto caption = host.stage().addChild(square(0x808080, 30, 30, 40));
    // Highlight red toward the light (top left), shadow green on the side the angle points to.
    caption->setFilters({BevelFilter{2, 45, 0xFF0000, 1.0, 0x00FF00, 1.0, 2, 2, 1, 1, BevelType::Outer}});
    host.frame();
    const QRgb topLeft = at(host, 28, 28);
    const QRgb bottomRight = at(host, 71, 71);
    EXPECT_GT(qRed(topLeft), qGreen(topLeft));
    EXPECT_GT(qGreen(bottomRight), qRed(bottomRight));
    EXPECT_EQ(at(host, 50, 50), 0xFF808080u); // an outer bevel leaves the shape itself alone
}

// A black shadow (the colour planes all zero, only its alpha to blur) softens its edge and keeps
// its middle, on a white stage.
TEST(Filters, ATranslucentBlackShapeBlursItsEdgeOnly) {
    HeadlessHost host(200, 100);
    host.stage().setColor(0xFFFFFF);
    auto shadow = host.stage().addChild(square(0x000000, 50, 20, 60));
    shadow->setAlpha(0.5);
    shadow->setFilters({BlurFilter{12, 12, 2}});
    host.frame();
    const int middle = qRed(at(host, 80, 50));
    EXPECT_NEAR(middle, 128, 3);
    EXPECT_EQ(qRed(at(host, 80, 50)), qBlue(at(host, 80, 50))); // grey: no colour from the blur
    EXPECT_LT(qRed(at(host, 46, 50)), 255);                     // spills outside
    EXPECT_GT(qRed(at(host, 52, 50)), middle + 10);             // and softens the edge
    EXPECT_EQ(at(host, 10, 50), 0xFFFFFFFFu);                   // far away nothing
}

TEST(Filters, BitmapBlurInPlaceAtReducedResolution) {
    // Large enough for the reduced-resolution path.
    BitmapData data(800, 800, false, 0xFF000000);
    data.fillRect(QRect(400, 0, 400, 800), 0xFFFFFFFF);
    data.applyFilter(BlurFilter{40, 40, 2});
    const QImage& img = data.image();
    EXPECT_LT(qRed(img.pixel(100, 400)), 5);
    EXPECT_GT(qRed(img.pixel(700, 400)), 250);
    const int edge = qRed(img.pixel(400, 400));
    EXPECT_GT(edge, 90);
    EXPECT_LT(edge, 165);
    EXPECT_EQ(qAlpha(img.pixel(0, 0)), 255);
    EXPECT_FALSE(data.transparent());
}
