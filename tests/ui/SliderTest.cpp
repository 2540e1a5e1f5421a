/*
 * Checks sliders, horizontal and vertical, and a number that eases towards a target. Slider tests
 * set a position, value, drag or wheel turn and compare the resulting position between 0 and 1,
 * the picker's geometry and the events for changes made by the user. The easing tests advance the
 * number by frame ticks or by the host's clock, and also check when it asks for its next frame,
 * since a sleeping host relies on that answer.
 */
#include "EventRecorder.h"

#include "foundation/Clock.h"
#include "foundation/FrameTicker.h"
#include "platform/HeadlessHost.h"
#include "ui/AttenuatedNumber.h"
#include "ui/Slider.h"
#include "ui/VerticalSlider.h"

#include <gtest/gtest.h>

#include <cmath>

namespace tessaru {
namespace {

const char* const CHANGED_BY_USER = Slider::EVENT_POSITION_CHANGED_BY_USER;

TEST(SliderTest, ValueMapsThePositionOntoTheRangeAndBackClamped) {
    Slider slider;
    slider.setPosition(0.25);
    // The default range is 0 to 100, so values outside it, such as 150 and -5 below, end at
    // positions 1 and 0.
    EXPECT_EQ(slider.value(), 25.0);
    slider.setValue(150);
    EXPECT_EQ(slider.position(), 1.0);
    slider.setValue(-5);
    EXPECT_EQ(slider.position(), 0.0);
    slider.setMinValue(10);
    slider.setMaxValue(20);
    // With the range 10 to 20 the position is (12.5 - 10) / (20 - 10) = 0.25.
    slider.setValue(12.5);
    EXPECT_DOUBLE_EQ(slider.position(), 0.25);
    slider.setPosition(7);
    EXPECT_EQ(slider.position(), 1.0);
    EXPECT_EQ(slider.value(), 20.0);
    // NaN does not get into the position, which stays at the 1.0 it had.
    slider.setPosition(std::nan(""));
    EXPECT_EQ(slider.position(), 1.0);
}

TEST(SliderTest, PickerLengthIsAShareOfTheWidthWithinItsLimits) {
    Slider slider;
    slider.setWidth(400);
    slider.setHeight(8);
    struct Case {
        double scale;
        double minSize;
        double maxSize;
        double length;
    };
    // On a width of 400 the shares come to 40, 4, 200 and 800. The second is raised to the minimum
    // of 10, the third cut to the maximum of 150, and the last cut to the slider's own width
    // although its maximum would allow more.
    const Case cases[] = {
        {0.1, 10, 10000, 40},
        {0.01, 10, 10000, 10},
        {0.5, 10, 150, 150},
        {2.0, 10, 10000, 400},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.scale);
        slider.setPickerScale(c.scale);
        slider.setMinPickerSize(c.minSize);
        slider.setMaxPickerSize(c.maxSize);
        slider.setPosition(1.0);
        EXPECT_DOUBLE_EQ(slider.picker()->width(), c.length);
        // At position 1 the picker's far edge meets the end of the bar, so its start is the width
        // less its length, and the holder moves with it.
        EXPECT_DOUBLE_EQ(slider.picker()->x(), 400 - c.length);
        EXPECT_DOUBLE_EQ(slider.holder()->x(), 400 - c.length);
    }
}

// A 400 × 20 slider at (0, 100) with a 40-unit picker.
class SliderDragTest : public testing::Test {
protected:
    SliderDragTest() {
        slider = host.stage().addChild(std::make_shared<Slider>());
        slider->setPosition(0, 100);
        slider->setWidth(400);
        slider->setHeight(20);
    }

    HeadlessHost host{500, 300};
    std::shared_ptr<Slider> slider;
};

TEST_F(SliderDragTest, DraggingThePickerMovesItAndReportsEachChange) {
    EventRecorder changes(*slider, {CHANGED_BY_USER});
    // The picker is grabbed 10 units from its left edge, and that distance is kept: at x 190 the
    // edge is at 180, and 180 of the 400 - 40 = 360 travel is 0.5.
    host.press(10, 110);
    EXPECT_TRUE(slider->isDragging());
    host.move(190, 110);
    EXPECT_DOUBLE_EQ(slider->position(), 0.5);
    // Moves continue off the bar, anywhere on the stage.
    host.move(600, 250);
    EXPECT_EQ(slider->position(), 1.0);
    // The position is already at its limit, so this move changes nothing and must not be reported;
    // that leaves two events for three moves.
    host.move(650, 250);
    host.release(650, 250);
    EXPECT_FALSE(slider->isDragging());
    EXPECT_EQ(changes.events.size(), 2);
    host.move(10, 110);
    EXPECT_EQ(slider->position(), 1.0);
}

TEST_F(SliderDragTest, OnlyThePickerCanBeGrabbedAndOnlyWhileEnabled) {
    // The picker covers x 0 to 40 at position 0, so this press hits the bare bar, which neither
    // starts a drag nor jumps the picker there.
    host.press(200, 110);
    EXPECT_FALSE(slider->isDragging());
    host.release(200, 110);
    slider->setEnabled(false);
    host.press(10, 110);
    EXPECT_FALSE(slider->isDragging());
    host.release(10, 110);
}

TEST(SliderWheelTest, WheelAnywhereMovesASliderWithAWheelTarget) {
    HeadlessHost host(500, 300);
    // The sprite is only handed over as the wheel target and never put on the stage, yet the
    // slider reacts to a wheel turn at any point.
    auto target = std::make_shared<Sprite>();
    auto slider = host.stage().addChild(std::make_shared<Slider>(target.get()));
    auto plain = host.stage().addChild(std::make_shared<Slider>());
    slider->setPosition(0.5);
    plain->setPosition(0.5);
    EventRecorder changes(*slider, {CHANGED_BY_USER});
    host.stage().wheel(QPointF(450, 250), 10);
    // A turn of 10 lowers the position by 0.1, so each unit is worth 0.01; a positive turn goes
    // towards 0.
    EXPECT_DOUBLE_EQ(slider->position(), 0.4);
    EXPECT_EQ(plain->position(), 0.5);
    slider->setPosition(0.0);
    host.stage().wheel(QPointF(450, 250), 3);
    EXPECT_EQ(slider->position(), 0.0);
    EXPECT_EQ(changes.events.size(), 2);
    slider->setEnabled(false);
    // Turned the other way, so an enabled slider would move to 0.1; at 0 a positive turn would
    // prove nothing.
    host.stage().wheel(QPointF(450, 250), -10);
    EXPECT_EQ(slider->position(), 0.0);
}

TEST(VerticalSliderTest, RunsDownwardsFromTheTop) {
    HeadlessHost host(300, 500);
    auto slider = host.stage().addChild(std::make_shared<VerticalSlider>());
    // Two arguments place the slider on the stage, while the call with one argument further down
    // sets the slider's position between 0 and 1.
    slider->setPosition(100, 50);
    slider->setWidth(10);
    slider->setHeight(400);
    slider->setPickerColor(0xFF0000);
    slider->setBackgroundColor(0x0000FF);
    slider->setPosition(1.0);
    EventRecorder changes(*slider, {CHANGED_BY_USER});
    host.frame();
    const QImage shot = host.grab();
    EXPECT_EQ(shot.pixel(105, 60), qRgb(0, 0, 0xFF));
    // At position 1 the 40-unit picker covers the bottom end, stage y 410 to 450, and the
    // background shows above it.
    EXPECT_EQ(shot.pixel(105, 440), qRgb(0xFF, 0, 0));
    EXPECT_EQ(shot.pixel(95, 440), qRgb(0, 0, 0));

    host.press(105, 440);
    // Moves up by 180 of the 360 units of travel, from position 1 to 0.5, with a single event for
    // the single move.
    host.move(105, 260);
    host.release(105, 260);
    EXPECT_DOUBLE_EQ(slider->position(), 0.5);
    EXPECT_EQ(changes.events.size(), 1);
}

TEST(AttenuatedNumberTest, EachFrameMovesHalfTheWayByDefault) {
    HeadlessHost host(10, 10);
    // The arguments are the divisor, the target and the starting value: each tick covers the
    // remaining distance divided by 2, so 0 goes to 5, then 7.5, then 8.75.
    AttenuatedNumber number(2, 10, 0);
    EventRecorder events(number, {AttenuatedNumber::EVENT_TICK, AttenuatedNumber::EVENT_CHANGED});
    const double expected[] = {5, 7.5, 8.75};
    for (double e : expected) {
        FrameTicker::tick();
        EXPECT_DOUBLE_EQ(number.current(), e);
    }
    EXPECT_EQ(events.count(AttenuatedNumber::EVENT_TICK), 3);
    EXPECT_EQ(events.count(AttenuatedNumber::EVENT_CHANGED), 3);

    // The next step would be 1.25 / 2 = 0.625, below the minimum, so the tick is still reported
    // but no change is.
    number.setMinimumChange(1.0);
    FrameTicker::tick();
    EXPECT_EQ(events.count(AttenuatedNumber::EVENT_CHANGED), 3);
    number.stop();
    FrameTicker::tick();
    EXPECT_EQ(events.count(AttenuatedNumber::EVENT_TICK), 4);
}

TEST(AttenuatedNumberTest, DefaultsStartAtTheTargetAndPausedWaitsForStart) {
    // Without a starting value the number begins at its target and still counts as running.
    AttenuatedNumber atTarget(4, 3);
    EXPECT_EQ(atTarget.current(), 3.0);
    EXPECT_TRUE(atTarget.isRunning());
    // The last argument creates it paused: the first tick leaves it at 0, and only the tick after
    // start moves it halfway to 1.
    AttenuatedNumber paused(2, 1, 0, true);
    FrameTicker::tick();
    EXPECT_EQ(paused.current(), 0.0);
    paused.start();
    FrameTicker::tick();
    EXPECT_EQ(paused.current(), 0.5);
}

TEST(AttenuatedNumberTest, FixedRateTicksOnTheClockDroppingTheFractionOfEachInterval) {
    HeadlessHost host(10, 10);
    struct Case {
        double rate;
        double ms;
        int ticks;
    };
    // 10/s: every 100 ms, due strictly after the interval. 3/s: intervals of 333.3 ms kept as
    // 333 ms, so the third tick comes at 1000 ms. Above 1000/s the interval is taken as one
    // millisecond, so the loop always ends.
    const Case cases[] = {{10, 1000, 9}, {3, 1000, 3}, {5000, 100, 100}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.rate);
        // Made anew for each case, so its interval starts at the current clock time and no ticks
        // carry over from the case before.
        AttenuatedNumber number(2, 1, 0, false, c.rate);
        EventRecorder ticks(number, {AttenuatedNumber::EVENT_TICK});
        host.advance(c.ms);
        EXPECT_EQ(ticks.events.size(), c.ticks);
    }
}

TEST(AttenuatedNumberTest, AskASleepingHostForFramesOnlyWhileItStillMoves) {
    HeadlessHost host(10, 10);
    AttenuatedNumber number(2, 1, 0);
    EXPECT_EQ(number.nextTickMs(), FrameTicker::NOW);
    EXPECT_EQ(FrameTicker::nextWakeMs(), FrameTicker::NOW);
    // Halving the distance ends on the target (or one step short of it, where a tick changes
    // nothing): from then on the number needs no frames of its own.
    int ticks = 0;
    // The cap turns an easing that never comes to rest into a failed check instead of an endless
    // loop.
    while (number.nextTickMs() != FrameTicker::NEVER && ticks < 5000) {
        number.tick();
        ++ticks;
    }
    EXPECT_LT(ticks, 5000);
    EXPECT_NEAR(number.current(), 1.0, 1e-15);
    // A new target must wake a number that had come to rest, or it would wait for a frame that
    // nobody asks for.
    number.setTarget(2);
    EXPECT_EQ(number.nextTickMs(), FrameTicker::NOW);
    number.stop();

    // At a fixed rate it asks for the frame at which the next tick is due.
    AttenuatedNumber rated(2, 1, 0, false, 10);
    const int64_t started = Clock::msSinceStart();
    // A tick is due strictly after the 100 ms interval, hence 101.
    EXPECT_EQ(rated.nextTickMs(), started + 101);
    host.advance(120);
    EXPECT_DOUBLE_EQ(rated.current(), 0.5);
    // The tick at 101 ms counts from the 100 ms mark, not from the frame that ran it, so the next
    // is due at 201 and late frames do not add up to a drift.
    EXPECT_EQ(rated.nextTickMs(), started + 201);
    // Starts on its target, so it needs no frames even though it has a fixed rate and is not
    // paused.
    AttenuatedNumber resting(2, 1, 1, false, 10);
    EXPECT_EQ(resting.nextTickMs(), FrameTicker::NEVER);
}

// The listener destroys the number from inside its own tick while many more ticks are due. The
// tick loop must notice this and stop without touching the object again, so the count stays at 3.
TEST(AttenuatedNumberTest, ListenerMayDestroyTheNumberDuringAFixedRateBurst) {
    HeadlessHost host(10, 10);
    auto number = std::make_unique<AttenuatedNumber>(2, 1, 0, false, 1000);
    int ticks = 0;
    number->addEventListener(AttenuatedNumber::EVENT_TICK, &ticks, [&](const Event&) {
        if (++ticks == 3)
            number.reset();
    });
    host.advance(100);
    EXPECT_EQ(ticks, 3);
    EXPECT_EQ(number, nullptr);
}

} // namespace
} // namespace tessaru
