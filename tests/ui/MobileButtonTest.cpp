/*
 * Drives a button with a simulated pointer and stepped time, and checks which events it sends and
 * how its highlight runs. The fixture's recorder listens for tap, long tap, swipe and the display
 * tree's click, so after a press, some moves and a release a test compares one ordered list.
 * pressed() is the state of the highlight, from 0 at rest to 1 when fully lit, and host.advance()
 * gives timers and tweens the time they need between the steps.
 */
#include "ScopedDevice.h"

#include "EventRecorder.h"

#include "display/DisplayEvents.h"
#include "display/OneShotTimer.h"
#include "foundation/AppUtils.h"
#include "foundation/ZTween.h"
#include "platform/HeadlessHost.h"
#include "ui/EmptyMobileButton.h"

#include <gtest/gtest.h>

namespace tessaru {
namespace {

const char* const TAP = MobileButton::EVENT_TOUCH_CLICK;
const char* const LONG = MobileButton::EVENT_TOUCH_LONG_CLICK;
const char* const SWIPE = MobileButton::EVENT_TOUCH_SWIPE_HORIZONTAL;
const char* const CLICK = MouseEvent::CLICK;

// The highlight frame is the button's first child.
const DisplayObject& highlight(const MobileButton& button) {
    // The reference is good only while the button keeps this child.
    return *button.getChildAt(0);
}

// A 200 × 60 button at (50, 50) inside a plain container on a 400 × 400 stage.
class MobileButtonTest : public testing::Test {
protected:
    MobileButtonTest() {
        // The container gives the button an ancestor other than the stage, whose children a test
        // can switch off.
        parent = host.stage().addChild(std::make_shared<Sprite>());
        button = parent->addChild(std::make_shared<EmptyMobileButton>());
        button->setPosition(50, 50);
        button->setWidth(200);
        button->setHeight(60);
        recorder =
            std::make_unique<EventRecorder>(*button, std::initializer_list<const char*>{TAP, LONG, SWIPE, CLICK});
    }

    HeadlessHost host{400, 400};
    std::shared_ptr<Sprite> parent;
    std::shared_ptr<EmptyMobileButton> button;
    // Declared last and so destroyed first, while the button it must stop listening to still
    // exists.
    std::unique_ptr<EventRecorder> recorder;
};

TEST_F(MobileButtonTest, TapSendsOneTouchClickAndTheTreeClickThenTheHighlightFades) {
    host.press(100, 80);
    host.advance(100);
    EXPECT_EQ(button->pressed(), 1.0);
    EXPECT_TRUE(highlight(*button).visible());
    host.release(100, 80);
    // The button's own tap comes before the tree's click.
    EXPECT_EQ(recorder->events, (QStringList{TAP, CLICK}));
    EXPECT_EQ(highlight(*button).alpha(), 1.0);

    // The fade is still under way 400 ms after the release and over by 850 ms.
    host.advance(400);
    EXPECT_GT(button->pressed(), 0.0);
    EXPECT_LT(button->pressed(), 1.0);
    host.advance(450);
    EXPECT_EQ(button->pressed(), 0.0);
    EXPECT_FALSE(highlight(*button).visible());
}

TEST_F(MobileButtonTest, HighlightSnapsOnWithinAFrameOrThree) {
    host.press(100, 80);
    host.advance(17);
    EXPECT_GT(button->pressed(), 0.5);
    host.advance(50);
    EXPECT_EQ(button->pressed(), 1.0);
}

TEST_F(MobileButtonTest, PressHeldFor750MsIsALongTapAndItsReleaseSendsNothing) {
    button->setAllowLongClick(true);
    host.press(100, 80);
    // 740 and then 760 ms lie on either side of the 750 ms limit.
    host.advance(740);
    EXPECT_TRUE(recorder->events.isEmpty());
    host.advance(20);
    EXPECT_EQ(recorder->events, QStringList{LONG});
    host.advance(500);
    host.release(100, 80);
    // The tree's click still comes (press and release on the same node); no tap.
    EXPECT_EQ(recorder->events, (QStringList{LONG, CLICK}));
    EXPECT_EQ(button->pressed(), 1.0);
}

TEST_F(MobileButtonTest, LongTapsAreOffByDefault) {
    host.press(100, 80);
    host.advance(2000);
    host.release(100, 80);
    EXPECT_EQ(recorder->events, (QStringList{TAP, CLICK}));
}

TEST_F(MobileButtonTest, LongTapIsDroppedWhenAnAncestorSwitchesOffItsChildren) {
    button->setAllowLongClick(true);
    host.press(100, 80);
    host.advance(300);
    // Switched off from a timer, not from a pointer event: the finger stays still.
    OneShotTimer timer;
    // Fires 400 ms into the press, before the long tap is due at 750 ms. The advance below runs on
    // to 900 ms, when it would long have come.
    timer.start(100, [this] { parent->setMouseChildren(false); });
    host.advance(600);
    EXPECT_EQ(recorder->count(LONG), 0);
    host.release(100, 80);
    EXPECT_EQ(recorder->count(LONG), 0);
    EXPECT_EQ(recorder->count(TAP), 0);
}

TEST_F(MobileButtonTest, HorizontalTravelPastTheSwipeDistanceIsASwipe) {
    struct Case {
        double dx;
        double dy;
        bool swipe;
    };
    // Travel must pass 50, not just reach it, and counts in both directions. The cases that move
    // down by 25 stay taps.
    const Case cases[] = {
        {50, 0, false}, {51, 0, true}, {-51, 0, true}, {0, 25, false}, {30, 25, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "dx " << c.dx << " dy " << c.dy);
        button->setAllowHorizontalSwipe(true);
        recorder->events.clear();
        // From here each case ends on the button, x between 99 and 201 and y at most 85, so none
        // of them turns into sliding off.
        host.press(150, 60);
        host.advance(100);
        host.move(150 + c.dx, 60 + c.dy);
        host.release(150 + c.dx, 60 + c.dy);
        if (c.swipe) {
            EXPECT_EQ(recorder->events, (QStringList{SWIPE, CLICK}));
            // A swipe ends the press at once: what it opens finds no highlight left behind.
            EXPECT_EQ(button->pressed(), 0.0);
            host.advance(1000);
            EXPECT_EQ(button->pressed(), 0.0);
        } else {
            EXPECT_EQ(recorder->events, (QStringList{TAP, CLICK}));
        }
        // Lets the fade of a tap run out, so the next case starts with a button at rest.
        host.advance(1000);
    }
}

TEST(MobileButtonDensityTest, SwipeDistanceIsFiftyUnitsAtTheScreenDensity) {
    // Set before the button is made, and restored only after the inner block has destroyed host,
    // button and recorder.
    const testing_support::ScopedDevice phone{testing_support::phoneDevice(2)};
    {
        HeadlessHost host(600, 200);
        auto button = host.stage().addChild(std::make_shared<EmptyMobileButton>());
        button->setWidth(600);
        button->setAllowHorizontalSwipe(true);
        EventRecorder recorder(*button, {SWIPE});
        host.press(100, 50);
        // 50 units × 2 is 100 pixels, so a travel of exactly 100 is not yet a swipe and 101 is. It
        // is sent during the move, before the release.
        host.move(200, 50);
        EXPECT_EQ(recorder.events.size(), 0);
        host.move(201, 50);
        EXPECT_EQ(recorder.events.size(), 1);
        host.release(201, 50);
    }
}

TEST_F(MobileButtonTest, SwipesAreOffByDefault) {
    host.press(100, 80);
    // 100 pixels is twice the swipe distance, yet the release still counts as a tap.
    host.move(200, 80);
    host.release(200, 80);
    EXPECT_EQ(recorder->events, (QStringList{TAP, CLICK}));
}

TEST_F(MobileButtonTest, SlidingOffTheButtonSendsNothingAndTheHighlightFades) {
    host.press(100, 80);
    host.advance(100);
    host.move(100, 300);
    // Leaving the button does not start the fade; the release does.
    EXPECT_EQ(button->pressed(), 1.0);
    host.release(100, 300);
    EXPECT_TRUE(recorder->events.isEmpty());
    host.advance(850);
    EXPECT_EQ(button->pressed(), 0.0);
    // Sliding back on after leaving does not resume the press.
    host.press(100, 300);
    host.move(100, 80);
    host.release(100, 80);
    EXPECT_TRUE(recorder->events.isEmpty());
}

TEST_F(MobileButtonTest, ButtonNotFullyEnabledTakesNoInput) {
    // Enabled is a fraction, and even 0.999 must block input: only a full 1 lets a tap through.
    for (double enabled : {0.0, 0.5, 0.999}) {
        SCOPED_TRACE(enabled);
        button->setEnabled(enabled);
        host.tap(100, 80);
        host.advance(100);
        EXPECT_TRUE(recorder->events.isEmpty());
        EXPECT_EQ(button->pressed(), 0.0);
    }
    button->setEnabled(1.0);
    host.tap(100, 80);
    EXPECT_EQ(recorder->events, (QStringList{TAP, CLICK}));
}

TEST_F(MobileButtonTest, SimulateClickRunsTheTapOnceWithoutTheTreeClick) {
    int taps = 0;
    button->addEventListener(TAP, this, [&](const Event& e) {
        ++taps;
        EXPECT_EQ(e.target, button.get());
    });
    button->simulateClick();
    EXPECT_EQ(taps, 1);
    // The recorder also listens for CLICK, so this shows that the tree took no part.
    EXPECT_EQ(recorder->events, QStringList{TAP});
    // Full at once, with no time passed, and then it fades as after a finger's tap.
    EXPECT_EQ(button->pressed(), 1.0);
    host.advance(900);
    EXPECT_EQ(button->pressed(), 0.0);
}

TEST_F(MobileButtonTest, ALongTapThatEndedInASwipeDoesNotSwallowTheNextTap) {
    button->setAllowLongClick(true);
    button->setAllowHorizontalSwipe(true);
    host.press(100, 80);
    // Past the 750 ms limit, so the long tap is sent first and the travel of 100 then adds a swipe
    // to the same press.
    host.advance(800);
    host.move(200, 80);
    host.release(200, 80);
    EXPECT_EQ(recorder->events, (QStringList{LONG, SWIPE, CLICK}));
    recorder->events.clear();
    host.tap(100, 80);
    EXPECT_EQ(recorder->events, (QStringList{TAP, CLICK}));
}

TEST_F(MobileButtonTest, DisposeStopsTheTweensAndTheLongTapTimer) {
    button->setAllowLongClick(true);
    // Counted against the timers already running, so those of other owners do not matter.
    const int timersBefore = OneShotTimer::runningCount();
    host.press(100, 80);
    EXPECT_TRUE(ZTween::hasTween(button.get(), "pressed"));
    EXPECT_EQ(OneShotTimer::runningCount(), timersBefore + 1);
    button->dispose();
    EXPECT_FALSE(ZTween::hasTween(button.get()));
    EXPECT_EQ(OneShotTimer::runningCount(), timersBefore);
    host.advance(1000);
    host.release(100, 80);
    EXPECT_EQ(recorder->count(LONG), 0);
    EXPECT_EQ(recorder->count(TAP), 0);
    // The release came after dispose() and must not have started a fade.
    EXPECT_FALSE(ZTween::hasTween(button.get()));
}

TEST_F(MobileButtonTest, ButtonDroppedByItsTapListenerDiesCleanly) {
    // Lets go of the button while it is still sending the event. The recorder holds a plain
    // pointer, so without detach() its destructor would call into a dead button.
    button->addEventListener(TAP, this, [this](const Event&) {
        button->dispose();
        button->removeFromParent();
        recorder->detach();
        button.reset();
    });
    host.press(100, 80);
    host.advance(20);
    host.release(100, 80);
    EXPECT_EQ(button, nullptr);
    // Gives any timer or tween left behind the time to fire.
    host.advance(1000);
}

TEST_F(MobileButtonTest, ButtonDestroyedMidHighlightStopsItsTweens) {
    host.tap(100, 80);
    host.advance(100);
    ASSERT_TRUE(ZTween::hasTween(button.get(), "pressed"));
    // Only the address is kept, to ask for tweens by it once the button is gone.
    const TweenTarget* target = button.get();
    // The recorder goes first, because its destructor still calls the button.
    recorder.reset();
    button->removeFromParent();
    button.reset();
    EXPECT_FALSE(ZTween::hasTween(target));
    host.advance(1000);
}

} // namespace
} // namespace tessaru
