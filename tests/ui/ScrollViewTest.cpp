/*
 * Drives scroll views, nested scroll views and a button list through a headless host, which
 * supplies pointer and wheel input and moves time on. The scroll tests press, move, release or
 * turn the wheel, let time pass for flings and easing, and then compare the list position, a share
 * from 0 to 1 of the content's travel, with the content's offset. The nested tests check which
 * view takes an input when several lie under the pointer. The list tests cover stacking, the
 * routing of item events to the list's hooks, and disposal.
 */
#include "EventRecorder.h"

#include "display/DisplayEvents.h"
#include "display/Stage.h"
#include "foundation/AppUtils.h"
#include "foundation/ZTween.h"
#include "platform/HeadlessHost.h"
#include "ui/EmptyMobileButton.h"
#include "ui/MobileButtonList.h"
#include "ui/RenderUtils.h"
#include "ui/Slider.h"

#include <gtest/gtest.h>

#include <cmath>

namespace tessaru {
namespace {

// A 300 × 400 view at (0, 100) on a 400 × 700 stage holding a 1000-high column with a button at
// its top, so that presses land on a button inside the content.
class ScrollViewTest : public testing::Test {
protected:
    // The content can travel 1000 - 400 = 600 units, so a list position is the distance scrolled /
    // 600. The content height is left to the tests, which choose between content that scrolls and
    // content that fits.
    ScrollViewTest() {
        view = host.stage().addChild(std::make_shared<ScrollView>());
        view->setPosition(0, 100);
        view->setWidth(300);
        view->setHeight(400);
        button = view->addChildScroll(std::make_shared<EmptyMobileButton>());
        button->setWidth(300);
        button->setHeight(1000);
    }

    // Content offset inside the view.
    [[nodiscard]] double contentY() const { return view->getChildAt(0)->y(); }

    // Declared first and so destroyed last: the host outlives the fixture's pointers to the view
    // and the button.
    HeadlessHost host{400, 700};
    std::shared_ptr<ScrollView> view;
    std::shared_ptr<EmptyMobileButton> button;
};

TEST_F(ScrollViewTest, ContentFollowsTheFingerOnceItPassesTheThreshold) {
    view->setContentHeight(1000);
    host.press(150, 400);
    host.advance(20);
    host.move(150, 391);
    EXPECT_EQ(view->listPosition(), 0.0);
    host.advance(20);
    host.move(150, 340);
    // Once dragging, the whole way from the press point counts, not just the part beyond the
    // threshold: 400 - 340 = 60 and 60 / 600 = 0.1.
    EXPECT_DOUBLE_EQ(view->listPosition(), 0.1);
    EXPECT_EQ(contentY(), -60.0);
    host.advance(20);
    host.move(150, 370);
    EXPECT_DOUBLE_EQ(view->listPosition(), 0.05);
    EXPECT_EQ(contentY(), -30.0);
    host.release(150, 370);
    EXPECT_FALSE(view->dragging());
}

TEST_F(ScrollViewTest, DraggingDownFromTheTopStaysAtTheTop) {
    view->setContentHeight(1000);
    host.press(150, 200);
    host.advance(20);
    host.move(150, 300);
    // Dragging 100 units down from the top would give a negative position; it is held at 0.
    EXPECT_EQ(view->listPosition(), 0.0);
    EXPECT_EQ(contentY(), 0.0);
    host.release(150, 300);
}

TEST_F(ScrollViewTest, SmallTravelTapsTheButtonLargeTravelScrollsWithoutTapping) {
    view->setContentHeight(1000);
    EventRecorder taps(*button, {MobileButton::EVENT_TOUCH_CLICK});
    host.press(150, 300);
    host.advance(20);
    // 5 units still count as a tap, while the 30 units further down turn into a drag, after which
    // the button must not click.
    host.move(150, 295);
    host.release(150, 295);
    EXPECT_EQ(taps.events.size(), 1);
    EXPECT_EQ(view->listPosition(), 0.0);

    host.advance(1000);
    host.press(150, 300);
    host.advance(20);
    host.move(150, 270);
    host.advance(20);
    host.release(150, 270);
    EXPECT_EQ(taps.events.size(), 1);
    EXPECT_GT(view->listPosition(), 0.0);
    // Pointer input to the content is back after the drag.
    host.advance(2000);
    host.tap(150, 300);
    EXPECT_EQ(taps.events.size(), 2);
}

TEST_F(ScrollViewTest, ContentThatFitsNeverScrollsAndHidesTheIndicator) {
    // Exactly the view's height: there are 0 units to travel, so even a drag of 200 units starts
    // nothing.
    view->setContentHeight(400);
    host.advance(100);
    EXPECT_TRUE(view->sliderHidden());
    EXPECT_EQ(view->indicator()->alpha(), 0.0);
    host.press(150, 400);
    host.advance(20);
    host.move(150, 200);
    EXPECT_FALSE(view->dragging());
    host.release(150, 200);
    host.advance(1500);
    EXPECT_EQ(view->listPosition(), 0.0);
    EXPECT_EQ(contentY(), 0.0);
}

TEST_F(ScrollViewTest, QuickReleaseFlingsOnAndAPressStopsTheFling) {
    view->setContentHeight(1000);
    host.press(150, 450);
    for (int i = 1; i <= 5; ++i) {
        host.advance(HeadlessHost::FRAME_MS);
        // Five moves of 20 units, one per frame, give the release a speed to carry on with.
        host.move(150, 450 - 20 * i);
    }
    const double atRelease = view->listPosition();
    host.release(150, 350);
    host.advance(300);
    const double flung = view->listPosition();
    EXPECT_GT(flung, atRelease);
    host.press(150, 300);
    // The pointer stays down for 700 ms, so a fling still running would show up as a changed
    // position.
    host.advance(700);
    EXPECT_EQ(view->listPosition(), flung);
    host.release(150, 300);
}

TEST_F(ScrollViewTest, SlowReleaseDoesNotFling) {
    view->setContentHeight(1000);
    host.press(150, 450);
    host.advance(20);
    host.move(150, 400);
    // The finger rests for a second before lifting, so the quick move before it no longer counts
    // as speed.
    host.advance(1000);
    const double atRelease = view->listPosition();
    host.release(150, 400);
    host.advance(1200);
    EXPECT_EQ(view->listPosition(), atRelease);
}

TEST_F(ScrollViewTest, FlingPastTheEndStopsThereAndTheNextDragComesBackAtOnce) {
    view->setContentHeight(1000);
    view->setListPosition(0.5);
    host.press(150, 480);
    for (int i = 1; i <= 6; ++i) {
        host.advance(HeadlessHost::FRAME_MS);
        host.move(150, 480 - 40 * i);
    }
    EXPECT_DOUBLE_EQ(view->listPosition(), 0.9);
    host.release(150, 240);
    host.advance(1200);
    EXPECT_EQ(view->listPosition(), 1.0);
    EXPECT_EQ(contentY(), -600.0);

    host.press(150, 300);
    host.advance(20);
    host.move(150, 312);
    // 12 units back from the end give 1 - 12 / 600 = 0.98. Overshoot kept from the fling would
    // have to be used up first and leave the position at 1.
    EXPECT_DOUBLE_EQ(view->listPosition(), 0.98);
    host.release(150, 312);
}

TEST_F(ScrollViewTest, IndicatorShowsWithTallContentAndFadesOutAfter1600Ms) {
    view->setContentHeight(1000);
    EXPECT_FALSE(view->sliderHidden());
    host.advance(100);
    EXPECT_GT(view->indicator()->alpha(), 0.0);
    host.advance(200);
    EXPECT_EQ(view->indicator()->alpha(), 1.0);
    // 100 + 200 + 1320 = 1620 ms, just past the 1600. sliderHidden() is already true while the
    // alpha is still on its way down, which the next checks follow to 0.
    host.advance(1320);
    EXPECT_TRUE(view->sliderHidden());
    EXPECT_LT(view->indicator()->alpha(), 1.0);
    host.advance(200);
    EXPECT_GT(view->indicator()->alpha(), 0.0);
    host.advance(250);
    EXPECT_EQ(view->indicator()->alpha(), 0.0);

    // The next position change shows it again.
    view->setListPosition(0.5);
    host.advance(300);
    EXPECT_EQ(view->indicator()->alpha(), 1.0);
}

TEST_F(ScrollViewTest, IndicatorGeometryFollowsTheViewAndTheContent) {
    view->setContentHeight(1000);
    view->setListPosition(0.5);
    const auto& indicator = *view->indicator();
    // The bar is 5 wide with a margin of 3: x is 300 - 5 - 3 = 292 and the height 400 - 6 = 394.
    // The picker takes the visible share of the content, 400 / 1000 = 0.4.
    EXPECT_EQ(indicator.width(), 5.0);
    EXPECT_EQ(indicator.x(), 300.0 - 5.0 - 3.0);
    EXPECT_EQ(indicator.y(), 3.0);
    EXPECT_EQ(indicator.height(), 400.0 - 6.0);
    EXPECT_DOUBLE_EQ(indicator.pickerScale(), 0.4);
    EXPECT_EQ(indicator.position(), 0.5);
    EXPECT_FALSE(indicator.mouseEnabled());
}

TEST_F(ScrollViewTest, ContentIsClippedToTheView) {
    auto content = view->addChildScroll(std::make_shared<Box>(300, 1000, 0xCC3322));
    view->setContentHeight(1000);
    host.frame();
    const QImage shot = host.grab();
    // The view covers y 100 to 500; without clipping, the 1000-high box would also colour y 550.
    EXPECT_EQ(shot.pixel(150, 300), qRgb(0xCC, 0x33, 0x22));
    EXPECT_EQ(shot.pixel(150, 550), qRgb(0, 0, 0));
    EXPECT_EQ(shot.pixel(150, 50), qRgb(0, 0, 0));
}

// Content travel of `steps` wheel steps as a list position (the fixture's content travels 600).
double wheelPositions(double steps) {
    // Density scales the wheel step, and dividing by the 600 units of travel turns the distance
    // into a list position.
    return steps * ScrollView::WHEEL_STEP * AppUtils::getScreenDensityScale() / 600.0;
}

TEST_F(ScrollViewTest, WheelEasesTheContentOneStepAtATimeWithinItsEnds) {
    view->setContentHeight(1000);
    // Turned towards the user (over the button inside the content): the content moves up, eased.
    host.wheel(150, 300, -3);
    host.advance(50);
    EXPECT_GT(view->listPosition(), 0.0);
    EXPECT_LT(view->listPosition(), wheelPositions(3));
    host.advance(300);
    EXPECT_DOUBLE_EQ(view->listPosition(), wheelPositions(3));
    // The list position stays exact, while the content itself is placed at whole units.
    EXPECT_EQ(contentY(), -std::round(wheelPositions(3) * 600.0));

    // Far past either end stops at the end.
    host.wheel(150, 300, -1000);
    host.advance(400);
    EXPECT_EQ(view->listPosition(), 1.0);
    EXPECT_EQ(contentY(), -600.0);
    host.wheel(150, 300, 3);
    host.advance(400);
    // The steps beyond the end are not remembered: 3 steps back start from 1.
    EXPECT_DOUBLE_EQ(view->listPosition(), 1.0 - wheelPositions(3));
    host.wheel(150, 300, 1000);
    host.advance(400);
    EXPECT_EQ(view->listPosition(), 0.0);
    EXPECT_EQ(contentY(), 0.0);
}

TEST_F(ScrollViewTest, QuickNotchesAddUpAndAReplacedTweenIsNotResumed) {
    view->setContentHeight(1000);
    host.wheel(150, 300, -3);
    host.advance(30);
    host.wheel(150, 300, -3);
    host.advance(30);
    host.wheel(150, 300, -3);
    host.advance(400);
    // The notches come 30 ms apart, before the easing ends. Each must add to the target of the one
    // before, not to the position reached so far, to make exactly 9 steps.
    EXPECT_DOUBLE_EQ(view->listPosition(), wheelPositions(9));

    // The owner takes the content elsewhere mid-scroll: the next notch goes on from there, not from
    // where the replaced scroll was heading.
    host.wheel(150, 300, -3);
    host.advance(30);
    // Replaces the wheel's tween on the same property with one towards 0.5, which is then read
    // partway.
    ZTween::remove(view.get(), "listPosition");
    ZTween::add(view.get(), {{"listPosition", 0.5}}, {.time = 1.0});
    host.advance(150);
    const double taken = view->listPosition();
    ASSERT_GT(taken, wheelPositions(9));
    host.wheel(150, 300, -3);
    host.advance(400);
    EXPECT_DOUBLE_EQ(view->listPosition(), taken + wheelPositions(3));
}

TEST_F(ScrollViewTest, WheelIsIgnoredOutsideTheViewWhenContentFitsAndDuringADrag) {
    view->setContentHeight(1000);
    // The view ends at y 500 and x 300: the first point is below it and the second to its right.
    host.wheel(150, 600, -3);
    host.wheel(350, 300, -3);
    host.advance(400);
    EXPECT_EQ(view->listPosition(), 0.0);

    host.press(150, 400);
    host.advance(20);
    host.move(150, 340);
    const double dragged = view->listPosition();
    host.wheel(150, 340, -3);
    host.advance(400);
    EXPECT_EQ(view->listPosition(), dragged);
    host.move(150, 370);
    // Measured from the press at 400: 30 / 600 = 0.05. The wheel turn has not shifted the point
    // the drag counts from.
    EXPECT_DOUBLE_EQ(view->listPosition(), 0.05);
    host.release(150, 370);
    host.advance(1500);

    view->setListPosition(0.0);
    view->setContentHeight(300);
    host.wheel(150, 300, -3);
    host.advance(400);
    EXPECT_EQ(view->listPosition(), 0.0);
    EXPECT_EQ(contentY(), 0.0);
}

TEST_F(ScrollViewTest, APressStopsAWheelScrollAndAButtonPressedAfterItStillTaps) {
    view->setContentHeight(1000);
    EventRecorder taps(*button, {MobileButton::EVENT_TOUCH_CLICK});
    host.wheel(150, 300, -30);
    host.advance(50);
    host.press(150, 300);
    const double held = view->listPosition();
    EXPECT_GT(held, 0.0);
    host.advance(400);
    EXPECT_EQ(view->listPosition(), held);
    host.release(150, 300);
    // Stopping the scroll does not use up the press: released at the same point, it still clicks.
    EXPECT_EQ(taps.events.size(), 1);
}

TEST_F(ScrollViewTest, WheelShowsTheFadedIndicatorAgain) {
    view->setContentHeight(1000);
    host.advance(2500);
    ASSERT_EQ(view->indicator()->alpha(), 0.0);
    host.wheel(150, 300, -3);
    EXPECT_FALSE(view->sliderHidden());
    host.advance(300);
    EXPECT_EQ(view->indicator()->alpha(), 1.0);
    EXPECT_DOUBLE_EQ(view->indicator()->position(), view->listPosition());
    host.advance(2500);
    EXPECT_EQ(view->indicator()->alpha(), 0.0);
}

TEST_F(ScrollViewTest, DisposeEndsADragAndStopsListening) {
    view->setContentHeight(1000);
    host.press(150, 400);
    host.advance(20);
    host.move(150, 350);
    ASSERT_TRUE(view->dragging());
    // Disposed with the pointer still down. The view stays on the stage, so the input that follows
    // would move it if a listener were left.
    view->dispose();
    EXPECT_FALSE(view->dragging());
    EXPECT_FALSE(ZTween::hasTween(view.get()));
    const double at = view->listPosition();
    host.move(150, 200);
    host.release(150, 200);
    host.press(150, 400);
    host.move(150, 300);
    host.release(150, 300);
    host.wheel(150, 300, -3);
    host.advance(400);
    EXPECT_EQ(view->listPosition(), at);
}

TEST_F(ScrollViewTest, ViewDestroyedMidDragLeavesNoListenerBehind) {
    view->setContentHeight(1000);
    host.press(150, 400);
    host.advance(20);
    host.move(150, 350);
    ASSERT_TRUE(host.stage().hasEventListener(MouseEvent::MOUSE_MOVE));
    button.reset();
    // The parent's reference and the fixture's are both dropped, so the view goes in mid-drag,
    // before any release could end it.
    view->removeFromParent();
    view.reset();
    EXPECT_FALSE(host.stage().hasEventListener(MouseEvent::MOUSE_MOVE));
    EXPECT_FALSE(host.stage().hasEventListener(MouseEvent::MOUSE_UP));
    host.move(150, 300);
    host.release(150, 300);
    host.advance(100);
}

// A list that records the hooks its items trigger.
// A page view filling the 400 × 700 stage with 2000-high content, holding at y 100 an inner list
// view 300 × 200 with 800-high content and, at y 400, a slider 300 × 20 with a 30-unit picker.
class NestedScrollTest : public testing::Test {
protected:
    // The page can travel 2000 - 700 = 1300 units and the list 800 - 200 = 600, so at the start
    // either has room to take a wheel turn made over the list.
    NestedScrollTest() {
        page = host.stage().addChild(std::make_shared<ScrollView>());
        page->setWidth(400);
        page->setHeight(700);
        list = page->addChildScroll(std::make_shared<ScrollView>());
        list->setY(100);
        list->setWidth(300);
        list->setHeight(200);
        list->addChildScroll(std::make_shared<EmptyMobileButton>())->setHeight(800);
        list->setContentHeight(800);
        slider = page->addChildScroll(std::make_shared<Slider>());
        slider->setPosition(0, 400);
        slider->setWidth(300);
        slider->setHeight(20);
        page->setContentHeight(2000);
    }

    HeadlessHost host{400, 700};
    std::shared_ptr<ScrollView> page;
    std::shared_ptr<ScrollView> list;
    std::shared_ptr<Slider> slider;
};

TEST_F(NestedScrollTest, WheelAndDragScrollOnlyTheInnermostViewThatCanScroll) {
    host.wheel(150, 200, -3);
    host.advance(500);
    EXPECT_GT(list->listPosition(), 0.0);
    EXPECT_EQ(page->listPosition(), 0.0);

    host.drag({150, 280}, {150, 130});
    host.advance(1500);
    const double listAfterDrag = list->listPosition();
    EXPECT_GT(listAfterDrag, 0.0);
    EXPECT_EQ(page->listPosition(), 0.0);

    // Below the list the page scrolls, and the list stays where it was.
    host.wheel(150, 600, -3);
    host.advance(500);
    EXPECT_GT(page->listPosition(), 0.0);
    EXPECT_EQ(list->listPosition(), listAfterDrag);

    // A list whose content fits leaves wheel and drag to the page.
    list->setContentHeight(100);
    page->setListPosition(0);
    host.wheel(150, 200, -3);
    host.advance(500);
    EXPECT_GT(page->listPosition(), 0.0);
}

TEST_F(NestedScrollTest, DraggingASliderPickerWithVerticalDriftNeverScrollsThePage) {
    // The pointer moves 190 units across and 60 up. That drift is enough to scroll the page unless
    // the picker claims the drag.
    host.drag({10, 410}, {200, 350}, 10, 160);
    host.advance(1500);
    EXPECT_GT(slider->position(), 0.5);
    EXPECT_EQ(page->listPosition(), 0.0);
    // The bar beside the picker is not the slider's: a drag there scrolls the page.
    host.drag({250, 410}, {250, 300}, 10, 500);
    host.advance(1500);
    EXPECT_GT(page->listPosition(), 0.0);
}

// Notes each hook call with the item's name, so that the order and number of routed events can be
// compared.
class RecordingList : public MobileButtonList {
public:
    QStringList calls;

protected:
    void onItemClick(MobileButton& button) override { calls << "click " + button.name(); }
    void onItemLongClick(MobileButton& button) override { calls << "long " + button.name(); }
    void onItemSwipeHorizontal(MobileButton& button) override { calls << "swipe " + button.name(); }
};

// Sets no width, as the list gives its own to the items. Long click and swipe are switched on so
// that an item can trigger all three hooks.
std::shared_ptr<EmptyMobileButton> item(const QString& name, double height) {
    auto b = std::make_shared<EmptyMobileButton>();
    b->setName(name);
    b->setHeight(height);
    b->setAllowLongClick(true);
    b->setAllowHorizontalSwipe(true);
    return b;
}

TEST(MobileButtonListTest, ItemsStackAtTheListWidthAndRouteTheirEvents) {
    HeadlessHost host(400, 700);
    auto list = host.stage().addChild(std::make_shared<RecordingList>());
    list->setWidth(320);
    list->setHeight(500);
    auto a = item("a", 50);
    auto b = item("b", 60);
    auto c = item("c", 70.5);
    for (const auto& i : {a, b, c})
        list->addItem(i);
    // Adding an item only queues the layout; positions and content height are checked after the
    // next frame.
    EXPECT_GT(RenderUtils::numPending(), 0u);
    host.frame();
    // 50 + 60 + 70.5 = 180.5, taken up to the next whole unit.
    EXPECT_EQ(list->contentHeight(), 181);
    EXPECT_EQ(a->y(), 0.0);
    EXPECT_EQ(b->y(), 50.0);
    EXPECT_EQ(c->y(), 110.0);
    EXPECT_EQ(c->width(), 320.0);

    // b spans y 50 to 110 and c 110 to 180.5, so the tap hits b, while the hold and the swipe both
    // start on c.
    host.tap(100, 70);
    host.press(100, 130);
    host.advance(800);
    host.release(100, 130);
    host.press(50, 150);
    host.move(150, 150);
    host.release(150, 150);
    EXPECT_EQ(list->calls, (QStringList{"click b", "long c", "swipe c"}));

    // Removing an item disposes it as well. The test's own pointer keeps the button alive, so a
    // click can be simulated afterwards to show that it no longer reaches the list.
    list->removeItem(b.get());
    EXPECT_TRUE(b->isDisposed());
    EXPECT_EQ(b->parent(), nullptr);
    EXPECT_EQ(list->getItems().size(), 2u);
    b->simulateClick();
    EXPECT_EQ(list->calls.size(), 3);

    list->dispose();
    EXPECT_TRUE(list->getItems().empty());
    EXPECT_TRUE(a->isDisposed());
    EXPECT_TRUE(c->isDisposed());
}

TEST(MobileButtonListTest, AButtonAddedAgainMovesToTheEndAndOneTakenOutByItsOwnerCanStillBeRemoved) {
    HeadlessHost host(400, 700);
    auto list = host.stage().addChild(std::make_shared<RecordingList>());
    auto a = item("a", 50);
    auto b = item("b", 60);
    list->addItem(a);
    list->addItem(b);
    // a moves behind b instead of being listed twice: b fills y 0 to 60 and a 60 to 110, so the
    // tap at y 80 meets a.
    list->addItem(a);
    host.frame();
    ASSERT_EQ(list->getItems().size(), 2u);
    EXPECT_EQ(list->getItems().back(), a);
    EXPECT_EQ(list->contentHeight(), 110);
    EXPECT_EQ(a->y(), 60.0);
    host.tap(50, 80);
    EXPECT_EQ(list->calls, QStringList{"click a"}); // one listener, not two

    // The button leaves its parent without a call to the list. removeItem must still find it among
    // the items and dispose it.
    b->removeFromParent();
    list->removeItem(b.get());
    EXPECT_TRUE(b->isDisposed());
    list->dispose();
    EXPECT_TRUE(list->getItems().empty());
}

} // namespace
} // namespace tessaru
