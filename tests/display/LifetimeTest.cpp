/*
 * Runs small stages under a HeadlessHost to check how long timers, tweens and stage listeners live
 * and how often stage events arrive. A test sets up nodes or timers, moves time with advance() or
 * frame(), and then reads a counter or a log that the callbacks have written to. Those callbacks
 * capture locals or the widget itself, so a callback that outlived its owner would show up as a
 * wrong count. The listeners keyed by a local's address are removed by that same address before
 * the test ends.
 */
#include "display/DisplayEvents.h"
#include "display/OneShotTimer.h"
#include "display/Sprite.h"
#include "foundation/Clock.h"
#include "foundation/ZTween.h"
#include "platform/HeadlessHost.h"

#include <gtest/gtest.h>

#include <QStringList>

using namespace tessaru;

namespace {
// A node with a long-tap style timer and a listener on the stage, like the kit's buttons.
class Widget : public Sprite {
public:
    explicit Widget(int* fired) : m_fired(fired) {}
    void arm(double ms) {
        // The callback reaches the counter through the widget, so the timer must not fire once the
        // widget is gone.
        m_timer.start(ms, [this] { ++*m_fired; });
    }
    void listenToStage() {
        // The stage outlives the widget, so this listener has to go when the widget does.
        stage()->addEventListener(MouseEvent::MOUSE_UP, this, [this](const Event&) { ++*m_fired; });
    }
    OneShotTimer m_timer;

private:
    // Belongs to the test, which can still read it after the widget has been destroyed.
    int* m_fired;
};
} // namespace

TEST(Lifetime, NodeDestroyedMidTweenAndMidTimer) {
    HeadlessHost host(100, 100);
    int fired = 0;
    auto w = host.stage().addChild(std::make_shared<Widget>(&fired));
    ZTween::add(w.get(), {{QStringLiteral("x"), 100.0}, {QStringLiteral("alpha"), 0.0}}, {.time = 1.0});
    w->arm(500);
    w->listenToStage();
    host.advance(250);
    // A quarter of the one-second tween has run, while the timer still has 250 ms to go.
    EXPECT_GT(w->x(), 0);
    EXPECT_TRUE(ZTween::hasTween(w.get()));
    host.stage().removeChild(w.get());
    w.reset(); // tween, timer and stage listener must all be gone
    // Runs well past the timer's due time at 500 ms and the tween's end at 1000 ms.
    host.advance(1000);
    host.tap(10, 10);
    EXPECT_EQ(fired, 0);
    EXPECT_EQ(OneShotTimer::runningCount(), 0);
}

TEST(Lifetime, TimerCallbackMayDestroyItsOwner) {
    HeadlessHost host(100, 100);
    auto holder = host.stage().addChild(std::make_shared<Sprite>());
    int fired = 0;
    auto w = holder->addChild(std::make_shared<Widget>(&fired));
    w->m_timer.start(100, [&] {
        ++fired;
        holder->removeChildren(); // the last owner: the widget and its timer die here
    });
    // w must let go before the timer fires, or the callback would not release the last owner.
    std::weak_ptr<Widget> weak = w;
    w.reset();
    host.advance(200);
    EXPECT_EQ(fired, 1);
    EXPECT_TRUE(weak.expired());
}

TEST(Timers, FireOnceAtTheirDueTimeInOrderAndCanRestart) {
    HeadlessHost host(10, 10);
    QStringList log;
    OneShotTimer late, early, again;
    late.start(750, [&] { log.append(QStringLiteral("late@%1").arg(Clock::msSinceStart())); });
    early.start(100, [&] {
        log.append(QStringLiteral("early"));
        early.restart(100); // a callback may restart its own timer
    });
    again.start(300, [&] { log.append(QStringLiteral("stopped")); });
    again.stop();
    // The check of dueMs() below needs the clock to stand still between late.start() and this
    // reading.
    const int64_t start = Clock::msSinceStart();
    host.advance(740);
    EXPECT_TRUE(late.isRunning());
    EXPECT_EQ(late.dueMs(), start + 750);
    host.advance(20);
    early.stop();
    EXPECT_FALSE(late.isRunning());
    // Stops the test here on an empty log, since last() needs an entry.
    ASSERT_FALSE(log.isEmpty());
    EXPECT_TRUE(log.last().startsWith(QStringLiteral("late@")));
    // Due at 100, 200 … 700 within the 760 ms advanced; the next would come at 800.
    EXPECT_EQ(log.count(QStringLiteral("early")), 7);
    EXPECT_FALSE(log.contains(QStringLiteral("stopped")));
}

TEST(Render, NotificationComesOnceBeforePaintingAndItsChangesShowInTheSameFrame) {
    HeadlessHost host(50, 50);
    Stage& stage = host.stage();
    auto square = stage.addChild(std::make_shared<Sprite>());
    int renders = 0;
    stage.addEventListener(StageEvent::RENDER, &renders, [&](const Event&) {
        ++renders;
        square->graphics().clear();
        square->graphics().beginFill(0xFFFFFF);
        square->graphics().drawRect(0, 0, 10, 10);
        square->graphics().endFill();
        if (renders == 1)
            stage.invalidate(); // asked during the notification: comes at the next frame
    });
    host.frame();
    EXPECT_EQ(renders, 0);
    // Two requests before one frame merge into a single notification.
    stage.invalidate();
    stage.invalidate();
    EXPECT_TRUE(host.frame());
    EXPECT_EQ(renders, 1);
    EXPECT_EQ(stage.frameBuffer().pixel(5, 5), 0xFFFFFFFFu);
    // Serves the request made inside the first notification; the second makes none, so the count
    // then stays at 2.
    host.frame();
    EXPECT_EQ(renders, 2);
    host.frame();
    EXPECT_EQ(renders, 2);
    stage.removeEventListeners(&renders);
}

TEST(Stage, KeysActivationAndListenersOfDyingNodes) {
    HeadlessHost host(50, 50);
    Stage& stage = host.stage();
    QStringList log;
    stage.addEventListener(StageEvent::KEY_DOWN, &log, [&](const Event&) {
        log.append(QString::number(stage.keyCode()));
        if (stage.keyCode() == KeyCode::BACK)
            stage.preventDefault();
    });
    stage.addEventListener(StageEvent::DEACTIVATE, &log, [&](const Event&) { log.append("off"); });
    stage.addEventListener(StageEvent::ACTIVATE, &log, [&](const Event&) { log.append("on"); });
    EXPECT_TRUE(host.back());
    EXPECT_FALSE(host.key(Qt::Key_A, "a"));
    host.deactivate();
    // Already inactive, so this adds no second "off" to the log.
    host.deactivate();
    host.activate();
    EXPECT_EQ(log, (QStringList{"16777238", QString::number(Qt::Key_A), "off", "on"}));
    stage.removeEventListeners(&log);
    // With the listener gone nobody calls preventDefault(), and back() reports the key as not
    // handled.
    EXPECT_FALSE(host.back());
}
