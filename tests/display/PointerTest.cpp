/*
 * Feeds simulated presses, moves, releases and wheel turns to small trees of filled boxes and
 * checks which nodes hear which events, and in what order. An event starts at the innermost box
 * under the pointer and bubbles through its parents to the stage. The tests record what arrives,
 * either in a log of "name:event" lines or in counters, and compare it after each step, so the
 * pointer's position and pressed state carry over from one step to the next.
 */
#include "display/DisplayEvents.h"
#include "display/Sprite.h"
#include "platform/HeadlessHost.h"

#include <gtest/gtest.h>

#include <QStringList>

using namespace tessaru;

namespace {
// The filled rectangle gives the node its area for hit testing. It starts at the node's own
// origin, and the position is relative to the parent: box("other", 100, 0, 100, 100) on the stage
// covers x from 100 to 200.
std::shared_ptr<Sprite> box(const char* name, double x, double y, double w, double h) {
    auto s = std::make_shared<Sprite>();
    s->setName(QString::fromLatin1(name));
    s->graphics().beginFill(0x808080);
    s->graphics().drawRect(0, 0, w, h);
    s->graphics().endFill();
    s->setPosition(x, y);
    return s;
}

// Logs "<listening node>:<event>" for every pointer event on the given nodes.
class EventLog {
public:
    // The name is copied when the listener is added, so a later rename does not show in the log.
    // The listener keeps a pointer to this log, which must therefore stay in place while the node
    // can still dispatch.
    void watch(DisplayObject& node) {
        for (const char* type : {MouseEvent::MOUSE_DOWN, MouseEvent::MOUSE_MOVE, MouseEvent::MOUSE_UP,
                                 MouseEvent::CLICK, MouseEvent::ROLL_OVER, MouseEvent::ROLL_OUT}) {
            const QString name = node.name().isEmpty() ? QStringLiteral("stage") : node.name();
            node.addEventListener(type, this, [this, name, type](const Event&) {
                lines.append(name + QLatin1Char(':') + QLatin1String(type));
            });
        }
    }
    // Empties the log as it is read, so each check sees just the events since the one before.
    QStringList take() {
        QStringList out = lines;
        lines.clear();
        return out;
    }
    QStringList lines;
};
} // namespace

TEST(Pointer, PressMoveReleaseClickEnterLeave) {
    HeadlessHost host(200, 200);
    auto button = host.stage().addChild(box("button", 0, 0, 100, 100));
    auto child = button->addChild(box("child", 0, 0, 50, 50));
    auto other = host.stage().addChild(box("other", 100, 0, 100, 100));
    EventLog log;
    log.watch(*button);
    log.watch(*child);
    log.watch(*other);

    // The pointer was nowhere before, so it first enters, from the outer node to the inner one;
    // the press then bubbles the other way, from the inner node out.
    host.press(10, 10);
    EXPECT_EQ(log.take(), (QStringList{"button:rollOver", "child:rollOver", "child:mouseDown", "button:mouseDown"}));
    EXPECT_EQ(host.stage().pointerTarget(), child.get());
    host.move(70, 10); // leaves the child, still on the button
    EXPECT_EQ(log.take(), (QStringList{"child:rollOut", "button:mouseMove"}));
    host.release(70, 10); // pressed on the child, released on the button: no click
    EXPECT_EQ(log.take(), (QStringList{"button:mouseUp"}));

    // x = 70 is past the child's right edge at 50, so press and release both land on the button
    // itself and make a click.
    host.tap(70, 20);
    EXPECT_EQ(log.take(), (QStringList{"button:mouseDown", "button:mouseUp", "button:click"}));
    // The release goes to the node under the pointer, not to the pressed one, and neither of the
    // two gets a click.
    host.press(70, 20);
    host.move(150, 20);
    host.release(150, 20);
    EXPECT_EQ(log.take(), (QStringList{"button:mouseDown", "button:rollOut", "other:rollOver", "other:mouseMove",
                                       "other:mouseUp"}));
    host.leave();
    EXPECT_EQ(log.take(), QStringList{"other:rollOut"});
}

TEST(Pointer, EventsBubbleToTheStageAndReportTheInnermostTarget) {
    HeadlessHost host(100, 100);
    auto outer = host.stage().addChild(box("outer", 0, 0, 100, 100));
    auto inner = outer->addChild(box("inner", 0, 0, 10, 10));
    QStringList seen;
    host.stage().addEventListener(MouseEvent::MOUSE_DOWN, &seen, [&](const Event& e) {
        seen.append(QStringLiteral("stage sees ") + host.stage().pointerTarget()->name());
        // Here the event's target is the node being listened on; the innermost node hit has to be
        // asked from pointerTarget().
        EXPECT_EQ(e.target, &host.stage());
    });
    host.press(5, 5);
    host.release(5, 5);
    host.press(50, 50);
    host.release(50, 50);
    host.press(5, 5);
    EXPECT_EQ(seen, (QStringList{"stage sees inner", "stage sees outer", "stage sees inner"}));
    EXPECT_DOUBLE_EQ(inner->mouseX(), 5);
    // The list is destroyed before the host, being declared after it, so the listener that writes
    // to it is taken off first.
    host.stage().removeEventListeners(&seen);
}

TEST(Pointer, SwitchingChildInputOffDuringAMoveMakesThePointerLeaveAtOnce) {
    HeadlessHost host(200, 200);
    auto content = host.stage().addChild(box("content", 0, 0, 200, 200));
    auto button = content->addChild(box("button", 50, 50, 50, 50));
    EventLog log;
    log.watch(*button);
    // As a scroll view does once a drag passes its threshold.
    host.stage().addEventListener(MouseEvent::MOUSE_MOVE, &log,
                                  [&](const Event&) { content->setMouseChildren(false); });
    host.press(60, 60);
    log.take();
    // (60, 80) is still inside the button, which spans 50 to 100 both ways, so the roll out can
    // come just from the switched-off input. The button logs its move first because the stage's
    // listener runs last in the bubbling.
    host.move(60, 80);
    EXPECT_EQ(log.take(), (QStringList{"button:mouseMove", "button:rollOut"}));
    host.release(60, 80);
    EXPECT_TRUE(log.take().isEmpty()); // the content takes the release; the button gets no click
    host.stage().removeEventListeners(&log);
}

TEST(Pointer, ListenerDestroyingTheTargetDuringDispatch) {
    HeadlessHost host(100, 100);
    auto holder = host.stage().addChild(box("holder", 0, 0, 100, 100));
    auto victim = holder->addChild(box("victim", 0, 0, 50, 50));
    int holderDowns = 0;
    int clicks = 0;
    victim->addEventListener(MouseEvent::MOUSE_DOWN, &host, [&](const Event&) { holder->removeChildren(); });
    holder->addEventListener(MouseEvent::MOUSE_DOWN, &host, [&](const Event&) { ++holderDowns; });
    holder->addEventListener(MouseEvent::CLICK, &host, [&](const Event&) { ++clicks; });
    std::weak_ptr<Sprite> weak = victim;
    // Leaves the holder as the owner of the victim, so that removing it there can destroy it.
    victim.reset();
    host.press(10, 10);
    EXPECT_TRUE(weak.expired());
    EXPECT_EQ(holderDowns, 1); // the event still bubbled along the chain it started with
    // The pressed node is gone and the release lands on the holder, so the two do not pair up as a
    // click.
    host.release(10, 10);
    EXPECT_EQ(clicks, 0);
    holder->removeEventListeners(&host);
}

TEST(Pointer, HandCursorOverNodesThatAskForIt) {
    HeadlessHost host(100, 100);
    auto button = host.stage().addChild(box("button", 0, 0, 50, 50));
    button->setUseHandCursor(true);
    button->addChild(box("icon", 0, 0, 10, 10));
    host.move(5, 5); // over a child of the button
    EXPECT_EQ(host.stage().cursorShape(), Qt::PointingHandCursor);
    host.move(80, 80);
    EXPECT_EQ(host.stage().cursorShape(), Qt::ArrowCursor);
}

TEST(Pointer, WheelReportsItsDelta) {
    HeadlessHost host(100, 100);
    double delta = 0;
    host.stage().addEventListener(MouseEvent::MOUSE_WHEEL, &delta,
                                  [&](const Event&) { delta = host.stage().wheelDelta(); });
    // No box lies under this point, so the stage itself is the target. The listener is keyed by
    // the address of the variable it fills, which also serves to remove it.
    host.stage().wheel({10, 10}, -3);
    EXPECT_DOUBLE_EQ(delta, -3);
    host.stage().removeEventListeners(&delta);
}
