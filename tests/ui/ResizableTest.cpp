/*
 * Checks the base classes for resizable nodes: setters store a value and call a redraw hook when
 * it changes, and joining a stage calls the hooks in a fixed order. A probe button records its
 * hooks and draws itself, which makes both the calls and the resulting pixels testable. The same
 * setters are reached directly, by property name and through tweens. Further tests cover pointer
 * focus, input on the button as a whole, queued redraws and the error for hooks that were not
 * overridden.
 */
#include "display/DisplayEvents.h"
#include "foundation/ZTween.h"
#include "platform/HeadlessHost.h"
#include "ui/RenderUtils.h"
#include "ui/ResizableButton.h"

#include <gtest/gtest.h>

#include <QStringList>

#include <stdexcept>

namespace tessaru {
namespace {

// A button that records its hooks and draws a filled rectangle of its size.
class ProbeButton : public ResizableButton {
public:
    QStringList calls;
    // Counts every redraw, also those that the width and height hooks run directly, so a test
    // resets it before queueing.
    int queuedRedraws{0};

    // Queues the same pair of object and function each time, so several requests before a frame
    // end in one redraw.
    void requestRedraw() { RenderUtils::addFunction(this, &ProbeButton::redraw); }

protected:
    void redrawWidth() override {
        calls << "width";
        redraw();
    }
    void redrawHeight() override {
        calls << "height";
        redraw();
    }
    // Does not call the base version, which throws. The visibility hook below does pass the call
    // on.
    void redrawState() override { calls << "state"; }
    void redrawVisibility() override {
        calls << "visibility";
        ResizableButton::redrawVisibility();
    }

private:
    void redraw() {
        ++queuedRedraws;
        // Clearing first keeps the outlines of earlier sizes from piling up.
        graphics().clear();
        graphics().beginFill(0x336699);
        graphics().drawRect(0, 0, _width, _height);
        graphics().endFill();
    }
};

class BareSprite : public ResizableSprite {};
// Leaves redrawState() unimplemented, so a change of state ends in the base class error.
class BareButton : public ResizableButton {
protected:
    void redrawWidth() override {}
    void redrawHeight() override {}
};

class ResizableTest : public testing::Test {
protected:
    HeadlessHost host{400, 400};
};

TEST_F(ResizableTest, AddingToTheStageRunsTheHooksInOrderEachTime) {
    auto button = std::make_shared<ProbeButton>();
    EXPECT_TRUE(button->calls.isEmpty());
    host.stage().addChild(button);
    EXPECT_EQ(button->calls, (QStringList{"width", "height", "state", "visibility"}));
    button->calls.clear();
    // Removing and adding again must run the full sequence a second time, even though no value has
    // changed.
    button->removeFromParent();
    host.stage().addChild(button);
    EXPECT_EQ(button->calls, (QStringList{"width", "height", "state", "visibility"}));
}

TEST_F(ResizableTest, SizeIsTheStoredValueAndAnEqualValueCallsNoHook) {
    auto button = std::make_shared<ProbeButton>();
    EXPECT_EQ(button->width(), 100.0);
    EXPECT_EQ(button->height(), 100.0);
    // 100 is already the default size, so these two calls change nothing. The next two do, and
    // they reach the hooks although the button is on no stage.
    button->setWidth(100);
    button->setHeight(100);
    EXPECT_TRUE(button->calls.isEmpty());
    button->setWidth(40);
    button->setHeight(30);
    EXPECT_EQ(button->calls, (QStringList{"width", "height"}));

    // Drawings outside the logical size do not feed back into it, nor does scaling.
    button->graphics().beginFill(0);
    button->graphics().drawRect(-50, -50, 500, 500);
    // Scale 2 and a drawing 500 wide leave the width at 40: it is the stored number, not a
    // measured extent.
    button->setScale(2.0);
    EXPECT_EQ(button->width(), 40.0);
    EXPECT_EQ(button->height(), 30.0);

    // Tweens of the size go through the setters.
    button->calls.clear();
    button->setTweenValue("width", 60);
    EXPECT_EQ(button->width(), 60.0);
    EXPECT_EQ(button->calls, QStringList{"width"});
}

TEST_F(ResizableTest, StateSettersIgnoreEqualValuesAndAreTweenable) {
    auto button = std::make_shared<ProbeButton>();
    struct Case {
        const char* name;
        double initial;
        const char* hook;
    };
    const Case cases[] = {
        {"mouseFocus", 0.0, "state"},
        {"enabled", 1.0, "state"},
        {"pressed", 0.0, "state"},
        {"visibility", 1.0, "visibility"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        button->calls.clear();
        EXPECT_EQ(button->tweenValue(c.name), c.initial);
        // Writing the initial value back must stay silent; 0.5 differs from each initial value in
        // the table, so it must call exactly one hook.
        button->setTweenValue(c.name, c.initial);
        EXPECT_TRUE(button->calls.isEmpty());
        button->setTweenValue(c.name, 0.5);
        EXPECT_EQ(button->tweenValue(c.name), 0.5);
        EXPECT_EQ(button->calls, QStringList{c.hook});
    }
}

TEST_F(ResizableTest, PointerFocusFollowsEnabled) {
    auto button = std::make_shared<ProbeButton>();
    button->setPosition(100, 100);
    host.stage().addChild(button);
    // The button covers 100 to 200 in both directions, so (150, 150) is on it and (350, 350) is
    // off it.
    host.move(150, 150);
    EXPECT_EQ(button->mouseFocus(), 1.0);
    host.move(350, 350);
    EXPECT_EQ(button->mouseFocus(), 0.0);

    button->setEnabled(0.99);
    // 0.99 is not fully enabled, so entering the button gives no focus.
    host.move(150, 150);
    EXPECT_EQ(button->mouseFocus(), 0.0);

    // Focus gained while enabled is lost on leaving even when disabled meanwhile.
    host.move(350, 350);
    button->setEnabled(1.0);
    host.move(150, 150);
    EXPECT_EQ(button->mouseFocus(), 1.0);
    // Disabled while the pointer is on it. If leaving were ignored for a disabled button, the
    // focus would stay at 1 for good.
    button->setEnabled(0.0);
    host.move(350, 350);
    EXPECT_EQ(button->mouseFocus(), 0.0);
}

TEST_F(ResizableTest, ButtonTakesInputAsAWhole) {
    auto button = std::make_shared<ProbeButton>();
    auto child = button->addChild(std::make_shared<Sprite>());
    child->graphics().beginFill(0xFFFFFF);
    child->graphics().drawRect(0, 0, 20, 20);
    child->graphics().endFill();
    host.stage().addChild(button);
    EXPECT_FALSE(button->mouseChildren());
    EXPECT_TRUE(button->useHandCursor());
    int clicks = 0;
    button->addEventListener(MouseEvent::CLICK, this, [&](const Event&) {
        ++clicks;
        EXPECT_EQ(host.stage().pointerTarget(), button.get());
    });
    // The point lies on the child, which covers 0 to 20, but mouseChildren is off and so the
    // button itself is the pointer target.
    host.tap(10, 10);
    EXPECT_EQ(clicks, 1);
}

TEST_F(ResizableTest, VisibilityIsOpacityAndZeroHidesAndStopsInput) {
    auto button = std::make_shared<ProbeButton>();
    host.stage().addChild(button);
    int clicks = 0;
    button->addEventListener(MouseEvent::CLICK, this, [&](const Event&) { ++clicks; });

    button->setVisibility(0.5);
    EXPECT_EQ(button->alpha(), 0.5);
    EXPECT_TRUE(button->visible());
    host.frame();
    const QRgb half = host.grab().pixel(50, 50);
    // The fill's blue is 0x99 = 153; at half opacity over black about 76 (0x4C) remains. The range
    // leaves room for rounding.
    EXPECT_GT(qBlue(half), 0x40);
    EXPECT_LT(qBlue(half), 0x70);
    host.tap(50, 50);
    EXPECT_EQ(clicks, 1);

    button->setVisibility(0.0);
    EXPECT_FALSE(button->visible());
    host.frame();
    EXPECT_EQ(host.grab().pixel(50, 50), qRgb(0, 0, 0));
    // The count stays at 1 because an invisible button receives no click.
    host.tap(50, 50);
    EXPECT_EQ(clicks, 1);
}

TEST_F(ResizableTest, TweenedVisibilityRedrawsEveryStep) {
    auto button = std::make_shared<ProbeButton>();
    host.stage().addChild(button);
    button->calls.clear();
    ZTween::add(button.get(), {{"visibility", 0.0}}, {.time = 0.1});
    // Half of the 0.1 s tween, so the value is on its way; the next advance ends at 150 ms, past
    // its end.
    host.advance(50);
    EXPECT_GT(button->visibility(), 0.0);
    EXPECT_LT(button->visibility(), 1.0);
    host.advance(100);
    EXPECT_EQ(button->visibility(), 0.0);
    EXPECT_FALSE(button->visible());
    // A tween that set only the final value would call the hook once.
    EXPECT_GE(button->calls.count("visibility"), 2);
}

TEST_F(ResizableTest, QueuedRedrawRunsOnceAndDiesWithTheNode) {
    auto button = std::make_shared<ProbeButton>();
    host.stage().addChild(button);
    // Joining the stage has already redrawn through the width and height hooks.
    button->queuedRedraws = 0;
    button->requestRedraw();
    button->requestRedraw();
    host.frame();
    EXPECT_EQ(button->queuedRedraws, 1);

    button->requestRedraw();
    button->removeFromParent();
    // The stage gave up its reference on the line before, so this destroys the node with a redraw
    // still pending. The entry must go with it, or the next frame would call into a destroyed
    // object.
    button.reset();
    EXPECT_EQ(RenderUtils::numPending(), 0u);
    host.frame();
}

TEST_F(ResizableTest, UnimplementedHooksThrow) {
    BareSprite sprite;
    try {
        // 5 differs from the default of 100; an equal value would return without calling the hook.
        // FAIL leaves the test, so it is reached only when nothing was thrown.
        sprite.setWidth(5);
        FAIL() << "expected an error";
    } catch (const std::logic_error& e) {
        EXPECT_STREQ(e.what(), "Error: the method redrawWidth() of ResizableSprite has to be overridden.");
    }
    EXPECT_THROW(sprite.setHeight(5), std::logic_error);
    BareButton button;
    try {
        // Pressed starts at 0, so 1 is a change and reaches redrawState().
        button.setPressed(1);
        FAIL() << "expected an error";
    } catch (const std::logic_error& e) {
        EXPECT_STREQ(e.what(), "Error: the method redrawState() of ResizableButton has to be overridden.");
    }
}

} // namespace
} // namespace tessaru
