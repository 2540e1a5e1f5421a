/*
 * Checks a bitmap node that sizes a picture together with a border, first through its setters and
 * then through pixels. The sizing test needs no stage. The drawing test changes the border
 * settings step by step and grabs the headless stage after a new frame each time. The last test
 * disposes the node and goes on calling it.
 */
#include "ui/SmartBitmap.h"
#include "platform/HeadlessHost.h"

#include <gtest/gtest.h>

namespace tessaru {
namespace {

std::shared_ptr<Picture> picture(int w, int h, uint32_t argb = 0xFFFFFFFF) {
    return std::make_shared<Picture>(std::make_shared<BitmapData>(w, h, false, argb), QSizeF(w, h));
}

TEST(SmartBitmapTest, KeepsTheAspectRatio) {
    const struct {
        const char* name;
        bool inside;
        bool setWidth;
        double value;
        double width, height;
    } cases[] = {
        {"width, border inside", true, true, 100, 100, 50},
        {"height, border inside", true, false, 30, 60, 30},
        // Outside, the picture keeps its proportions inside the border: (100 − 2) / 2 + 2.
        {"width, border outside", false, true, 100, 100, 51},
        {"height, border outside", false, false, 52, 102, 52},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        SmartBitmap bitmap(picture(200, 100));
        EXPECT_EQ(bitmap.width(), 200);
        EXPECT_EQ(bitmap.height(), 100);
        bitmap.setBorderInside(c.inside);
        if (c.setWidth)
            bitmap.setWidth(c.value);
        else
            bitmap.setHeight(c.value);
        // Outside with a height of 52: (52 − 2) × 2 + 2 = 102, so the border not set here takes
        // one unit on each side.
        EXPECT_DOUBLE_EQ(bitmap.width(), c.width);
        EXPECT_DOUBLE_EQ(bitmap.height(), c.height);
    }

    SmartBitmap free(picture(200, 100));
    free.setMaintainAspectRatio(false);
    free.setWidth(50);
    EXPECT_EQ(free.height(), 100);
    // Switching the ratio back on keeps the width and works out the height again: 50 × 100 / 200 =
    // 25.
    free.setMaintainAspectRatio(true);
    EXPECT_EQ(free.height(), 25);
}

TEST(SmartBitmapTest, DrawsThePictureUnderAFrame) {
    HeadlessHost host(100, 100);
    host.stage().setColor(0x0000FF);
    auto bitmap = host.stage().addChild(std::make_shared<SmartBitmap>(picture(40, 20)));
    EXPECT_TRUE(bitmap->picture()->smoothing());
    bitmap->setBorder(2);
    bitmap->setBorderAlpha(1);
    bitmap->setBorderColor(0xFF0000);
    bitmap->setWidth(60.4);
    host.frame();
    QImage shot = host.grab();
    EXPECT_EQ(shot.pixel(0, 0), qRgb(255, 0, 0));
    // The height follows the width, 60.4 / 2 = 30.2, and is drawn as 30, so this is the frame's
    // last pixel.
    EXPECT_EQ(shot.pixel(59, 29), qRgb(255, 0, 0));
    EXPECT_EQ(shot.pixel(30, 15), qRgb(255, 255, 255));
    // Rounded to whole units: 60 × 30.
    EXPECT_EQ(shot.pixel(60, 15), qRgb(0, 0, 255));
    EXPECT_EQ(shot.pixel(30, 30), qRgb(0, 0, 255));

    // Outside: the picture moves in by the border and the frame no longer covers it.
    bitmap->setBorderInside(false);
    bitmap->setBorderColor(0x00FF00);
    host.frame();
    shot = host.grab();
    EXPECT_EQ(shot.pixel(1, 1), qRgb(0, 255, 0));
    EXPECT_EQ(shot.pixel(2, 2), qRgb(255, 255, 255));

    bitmap->setBorderAlpha(0);
    host.frame();
    // The picture still starts at (2, 2), so a transparent border lets the blue stage show
    // through.
    EXPECT_EQ(host.grab().pixel(1, 1), qRgb(0, 0, 255));
}

TEST(SmartBitmapTest, DisposeReleasesThePicture) {
    auto pic = picture(20, 20);
    SmartBitmap bitmap(pic);
    bitmap.dispose();
    EXPECT_EQ(bitmap.picture(), nullptr);
    EXPECT_EQ(pic->parent(), nullptr);
    EXPECT_TRUE(pic->isDisposed());
    // With no picture left, the setter must still store the width, and a second dispose must do no
    // harm.
    bitmap.setWidth(40);
    bitmap.dispose();
    EXPECT_EQ(bitmap.width(), 40);
}

} // namespace
} // namespace tessaru
