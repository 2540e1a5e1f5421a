/*
 * Checks that a progress bar's drawn value follows its amount smoothly, that invalid amounts
 * become zero, and that boxes without opacity are hidden. The bar needs a stage and passing frames
 * to ease, while setAmountImmediately skips the easing.
 */
#include "platform/HeadlessHost.h"
#include "ui/RectangleProgressBar.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <stdexcept>

namespace tessaru {
namespace {

TEST(ProgressBar, DrawnValueEasesTowardsTheAmountByAnEighthPerFrame) {
    HeadlessHost host(200, 200);
    auto bar = host.stage().addChild(std::make_shared<RectangleProgressBar>());
    bar->setAmount(0.8);
    EXPECT_EQ(bar->amount(), 0.8);
    EXPECT_EQ(bar->visibleAmount(), 0.0);
    host.advance(HeadlessHost::FRAME_MS);
    // One eighth of the gap: 0 + (0.8 - 0) / 8 = 0.1. At a width of 100 the foreground takes 10
    // and the background the remaining 90, starting at x 10.
    EXPECT_DOUBLE_EQ(bar->visibleAmount(), 0.1);
    EXPECT_DOUBLE_EQ(bar->foreground()->width(), 10.0);
    EXPECT_DOUBLE_EQ(bar->background()->x(), 10.0);
    EXPECT_DOUBLE_EQ(bar->background()->width(), 90.0);

    bar->setAmountImmediately(0.5);
    EXPECT_EQ(bar->visibleAmount(), 0.5);
    EXPECT_DOUBLE_EQ(bar->foreground()->width(), 50.0); // drawn at once while on the stage
}

TEST(ProgressBar, NotANumberReadsAsZero) {
    RectangleProgressBar bar;
    bar.setAmountImmediately(0.4);
    // Starts from 0.4 so that a NaN that was merely ignored would be noticed.
    bar.setAmount(std::numeric_limits<double>::quiet_NaN());
    EXPECT_EQ(bar.amount(), 0.0);
    bar.setAmountImmediately(std::numeric_limits<double>::quiet_NaN());
    EXPECT_EQ(bar.visibleAmount(), 0.0);
}

TEST(ProgressBar, ABoxWithoutOpacityIsHidden) {
    RectangleProgressBar plain;
    EXPECT_TRUE(plain.background()->visible());
    EXPECT_EQ(plain.background()->alpha(), 0.25);
    RectangleProgressBar noBackground(0xFFFFFF, 1.0, 0xFFFFFF, 0.0);
    EXPECT_FALSE(noBackground.background()->visible());
    EXPECT_TRUE(noBackground.foreground()->visible());
}

TEST(ProgressBar, ABarThatDoesNotDrawFailsWhenFirstDrawn) {
    HeadlessHost host(200, 200);
    // Construction succeeds; the error comes when the stage makes it draw.
    auto bar = std::make_shared<AbstractProgressBar>();
    EXPECT_THROW(host.stage().addChild(bar), std::logic_error);
}

} // namespace
} // namespace tessaru
