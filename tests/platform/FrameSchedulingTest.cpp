#include "display/InputFocusTarget.h"
#include "display/OneShotTimer.h"
#include "display/Sprite.h"
#include "foundation/Clock.h"
#include "foundation/FrameTicker.h"
#include "foundation/ZTween.h"
#include "platform/DeviceOptions.h"
#include "platform/HeadlessHost.h"
#include "platform/WindowHost.h"

#include <QEventLoop>
#include <QGuiApplication>
#include <QInputMethodQueryEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QScreen>
#include <QTimer>

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>

using namespace tessaru;

namespace {

std::shared_ptr<Sprite> addBox(DisplayObjectContainer& parent, QRectF r, uint32_t color) {
    auto box = parent.addChild(std::make_shared<Sprite>());
    box->graphics().beginFill(color);
    box->graphics().drawRect(0, 0, r.width(), r.height());
    box->graphics().endFill();
    box->setPosition(r.x(), r.y());
    return box;
}

// Runs the Qt event loop (which sleeps between events) for `ms` of real time.
void runEventLoop(int ms) {
    QEventLoop loop;
    QTimer::singleShot(ms, &loop, &QEventLoop::quit);
    loop.exec();
}

struct Target : InputFocusTarget {
    void inputMethodCommit(const QString&, const QString&, int, int) override {}
    bool inputKeyPress(int, const QString&, Qt::KeyboardModifiers) override { return false; }
    QRectF inputRectangle() const override { return QRectF(0, 0, 10, 10); }
    QString surroundingText() const override { return {}; }
    int cursorPosition() const override { return 0; }
};

struct CapitalisingTarget : Target {
    Qt::InputMethodHints inputMethodHints() const override { return Qt::ImhNoPredictiveText; }
};

} // namespace

TEST(FrameScheduling, TheStageAsksForFramesOnlyWhileSomethingIsPending) {
    HeadlessHost host(200, 200);
    Stage& stage = host.stage();
    auto box = addBox(stage, QRectF(10, 10, 50, 50), 0xFF0000);
    EXPECT_EQ(stage.nextFrameMs(), FrameTicker::NOW); // the first paint
    host.advance(100);
    EXPECT_EQ(stage.nextFrameMs(), FrameTicker::NEVER);

    // A listener that only counts frames does not keep the host awake.
    int counted = 0;
    FrameTicker::add(&counted, [&] { ++counted; });
    EXPECT_EQ(stage.nextFrameMs(), FrameTicker::NEVER);

    struct Case {
        const char* what;
        std::function<void()> start;
        bool lasts; // still pending after a few frames
    } const cases[] = {
        {"a render request", [&] { stage.invalidate(); }, false},
        {"a moved node", [&] { box->setX(box->x() + 5); }, false},
        {"a pointer held down", [&] { host.press(150, 150); }, true},
        {"a running tween",
         [&] {
             ZTween::add(box.get(), {{QStringLiteral("alpha"), 0.5}}, {.time = 0.2});
         },
         true},
    };
    for (const Case& c : cases) {
        c.start();
        EXPECT_EQ(stage.nextFrameMs(), FrameTicker::NOW) << c.what;
        host.advance(50);
        EXPECT_EQ(stage.nextFrameMs(), c.lasts ? FrameTicker::NOW : FrameTicker::NEVER) << c.what << " after 50 ms";
        if (stage.isPointerDown())
            host.release(150, 150);
        host.advance(300);
        EXPECT_EQ(stage.nextFrameMs(), FrameTicker::NEVER) << c.what << " is over";
    }
    EXPECT_GT(counted, 0);
    FrameTicker::remove(&counted);

    // A paused tween waits for its resume.
    ZTween::add(box.get(), {{QStringLiteral("x"), 100.0}}, {.time = 1.0});
    ZTween::pause(box.get());
    host.advance(20);
    EXPECT_EQ(stage.nextFrameMs(), FrameTicker::NEVER);
    ZTween::resume(box.get());
    EXPECT_EQ(stage.nextFrameMs(), FrameTicker::NOW);
    ZTween::remove(box.get());
    host.advance(20);

    // A timer asks for the frame at which it is due, the earlier of two first.
    OneShotTimer late;
    OneShotTimer early;
    int fired = 0;
    late.start(900, [&] { ++fired; });
    early.start(400, [&] { ++fired; });
    EXPECT_EQ(stage.nextFrameMs(), early.dueMs());
    early.stop();
    EXPECT_EQ(stage.nextFrameMs(), late.dueMs());
    host.advance(1000);
    EXPECT_EQ(fired, 1);
    EXPECT_EQ(stage.nextFrameMs(), FrameTicker::NEVER);
}

// Runs the event loop until the window has run one more frame (at most a second of real time).
bool waitForFrame(const WindowHost& window) {
    const int64_t before = window.framesRun();
    for (int i = 0; i < 200 && window.framesRun() == before; ++i)
        runEventLoop(5);
    return window.framesRun() > before;
}

// The window host runs frames only while the stage needs them. On the manual clock nothing is due
// unless the test moves the clock, so every frame beyond those the work asks for is a wake-up
// without work, whatever real time the event loop is given.
TEST(FrameScheduling, TheWindowSleepsWhenIdleAndWakesForWork) {
    Clock::useManual();
    ZTween::updateTime();
    WindowHost window(DeviceOptions::parse({"--size", "200x300", "--os", "desktop"}));
    auto box = addBox(window.stage(), QRectF(10, 10, 40, 40), 0x00FF00);
    window.start();
    ASSERT_TRUE(waitForFrame(window)); // the first paint
    runEventLoop(50);
    const int64_t settled = window.framesRun();
    runEventLoop(150);
    EXPECT_EQ(window.framesRun(), settled) << "idle frames ran";

    // Started from outside any frame or input event: the host sees it before the loop sleeps. The
    // tween asks for a frame as long as it runs: one per step of the clock, then none.
    QTimer::singleShot(10, [&] { ZTween::add(box.get(), {{QStringLiteral("x"), 150.0}}, {.time = 0.15}); });
    ASSERT_TRUE(waitForFrame(window));
    for (int step = 0; step < 10 && box->x() != 150.0; ++step) {
        Clock::advance(20);
        ASSERT_TRUE(waitForFrame(window)) << "step " << step;
    }
    EXPECT_DOUBLE_EQ(box->x(), 150.0);
    runEventLoop(50);
    const int64_t afterTween = window.framesRun();
    runEventLoop(150);
    EXPECT_EQ(window.framesRun(), afterTween) << "frames went on after the tween";

    // A timer wakes the host at its time, and not before: the clock stands at 99 ms of its 100.
    OneShotTimer timer;
    bool fired = false;
    timer.start(100, [&] { fired = true; });
    Clock::advance(99);
    runEventLoop(150);
    EXPECT_FALSE(fired);
    EXPECT_EQ(window.framesRun(), afterTween) << "the host woke before the timer was due";
    Clock::advance(1);
    ASSERT_TRUE(waitForFrame(window));
    EXPECT_TRUE(fired);
    runEventLoop(50);
    const int64_t afterTimer = window.framesRun();
    EXPECT_LE(afterTimer, afterTween + 2);
    runEventLoop(150);
    EXPECT_EQ(window.framesRun(), afterTimer);

    // A tween started by a timer runs its course from the timer's time instead of jumping to its end.
    timer.start(50, [&] { ZTween::add(box.get(), {{QStringLiteral("x"), 20.0}}, {.time = 0.15}); });
    Clock::advance(50);
    ASSERT_TRUE(waitForFrame(window));
    Clock::advance(20);
    ASSERT_TRUE(waitForFrame(window));
    EXPECT_GT(box->x(), 20.0);
    Clock::advance(200);
    ASSERT_TRUE(waitForFrame(window));
    EXPECT_DOUBLE_EQ(box->x(), 20.0);

    // A press keeps frames running until the release; then the host sleeps again.
    const QPointF at(5, 5);
    QMouseEvent press(QEvent::MouseButtonPress, at, at, Qt::LeftButton, Qt::LeftButton, {});
    QCoreApplication::sendEvent(&window, &press);
    ASSERT_TRUE(waitForFrame(window));
    EXPECT_TRUE(waitForFrame(window)) << "a held press lets the host sleep";
    QMouseEvent release(QEvent::MouseButtonRelease, at, at, Qt::LeftButton, Qt::NoButton, {});
    QCoreApplication::sendEvent(&window, &release);
    runEventLoop(100);
    const int64_t released = window.framesRun();
    runEventLoop(150);
    EXPECT_EQ(window.framesRun(), released);
    Clock::useReal();
}

// What reaches the window after many small updates of a zoomed-out view is what one full
// redraw of the stage gives.
TEST(FrameScheduling, PartialUpdatesOfAZoomedViewMatchAFullRedraw) {
    Clock::useReal();
    WindowHost window(DeviceOptions::parse({"--size", "400x800", "--os", "desktop"}));
    ASSERT_LT(window.viewScale(), 0.99) << "the offscreen screen is expected to be smaller than the stage";
    Stage& stage = window.stage();
    stage.setColor(0x203040);
    addBox(stage, QRectF(0, 0, 400, 120), 0xF3E2C3);
    auto mover = addBox(stage, QRectF(30, 200, 37, 53), 0xD04020);
    auto other = addBox(stage, QRectF(250, 500, 61, 29), 0x40C0A0);
    window.start();
    runEventLoop(100);
    for (int i = 0; i < 12; ++i) {
        mover->setPosition(mover->x() + 17.3, mover->y() + 23.1);
        if (i % 3 == 0)
            other->setX(other->x() - 31);
        runEventLoop(40);
    }
    const QImage shown = window.screen()->grabWindow(window.winId()).toImage().convertToFormat(QImage::Format_RGB32);
    ASSERT_FALSE(shown.isNull());

    QImage expected(window.size() * window.devicePixelRatio(), QImage::Format_RGB32);
    expected.setDevicePixelRatio(window.devicePixelRatio());
    {
        QPainter painter(&expected);
        painter.setRenderHint(QPainter::SmoothPixmapTransform);
        painter.scale(window.viewScale(), window.viewScale());
        painter.drawImage(QPointF(0, 0), stage.frameBuffer());
    }
    ASSERT_EQ(shown.size(), expected.size());
    int worst = 0;
    QPoint where;
    for (int y = 0; y < shown.height(); ++y) {
        for (int x = 0; x < shown.width(); ++x) {
            const QRgb a = shown.pixel(x, y);
            const QRgb b = expected.pixel(x, y);
            const int d =
                std::max({std::abs(qRed(a) - qRed(b)), std::abs(qGreen(a) - qGreen(b)), std::abs(qBlue(a) - qBlue(b))});
            if (d > worst) {
                worst = d;
                where = QPoint(x, y);
            }
        }
    }
    EXPECT_LE(worst, 3) << "at " << where.x() << "," << where.y();
}

TEST(FrameScheduling, TheInputMethodGetsTheFocusedTargetsHints) {
    WindowHost window(DeviceOptions::parse({"--size", "100x100", "--os", "desktop"}));
    auto hints = [&] {
        QInputMethodQueryEvent query(Qt::ImHints);
        QCoreApplication::sendEvent(&window, &query);
        return Qt::InputMethodHints(query.value(Qt::ImHints).toInt());
    };
    EXPECT_EQ(hints(), Qt::ImhNone);
    Target plain;
    window.stage().setFocus(&plain);
    EXPECT_EQ(hints(), Qt::ImhNoPredictiveText | Qt::ImhNoAutoUppercase);
    CapitalisingTarget names;
    window.stage().setFocus(&names);
    EXPECT_EQ(hints(), Qt::ImhNoPredictiveText);
    window.stage().clearFocus(&names);
}
