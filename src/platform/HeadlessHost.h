#pragma once

#include "display/Stage.h"

#include <QImage>
#include <QPointF>
#include <QStringList>

#include <memory>

namespace tessaru {

// A stage without a window, for tests, screenshots and benchmarks (QT_QPA_PLATFORM=offscreen; a
// QGuiApplication must exist). It switches the clocks to manual time: nothing moves until
// advance(), which runs frames at 60 Hz. Input is injected; links are recorded, not opened.
class HeadlessHost {
public:
    static constexpr double FRAME_MS = 1000.0 / 60.0;

    explicit HeadlessHost(int width = 1080, int height = 2340);
    HeadlessHost(const HeadlessHost&) = delete;
    HeadlessHost& operator=(const HeadlessHost&) = delete;
    ~HeadlessHost();

    [[nodiscard]] Stage& stage() { return *m_stage; }

    // Moves the clock by `ms`, running a frame at every 60 Hz step on the way; returns the number of
    // frames run. advance(0) runs none.
    int advance(double ms);
    // One frame at the current time (tick, render, paint); returns whether it painted.
    bool frame();

    // Pointer input in stage pixels. tap = press and release at one point.
    void press(double x, double y);
    void move(double x, double y);
    void release(double x, double y);
    void tap(double x, double y);
    // Press at `from`, move in `steps` equal steps to `to` over `ms` (frames run between moves), release.
    void drag(QPointF from, QPointF to, int steps = 10, double ms = 160);
    void leave();
    // The mouse wheel at a point: `delta` wheel steps, positive turned away from the user (a
    // desktop notch is three steps).
    void wheel(double x, double y, double delta);
    // A click of the mouse's secondary button at a point.
    void rightClick(double x, double y);

    // The back key; returns whether the application consumed it.
    bool back();
    // A key press and release as the stage takes them; returns whether the press was consumed.
    bool key(int keyCode, const QString& text = {}, Qt::KeyboardModifiers modifiers = {});
    // A Qt key pressed and released in a desktop window: translated as the window host does
    // (DesktopKeys), so Escape is back and Page Up is KeyCode::PAGE_UP.
    bool desktopKey(int qtKey, Qt::KeyboardModifiers modifiers = {}, const QString& text = {});
    // Types text into the focused field one character (code point) at a time, as input-method commits (key
    // presses with that text when nothing is focused).
    void type(const QString& text);
    void deactivate();
    void activate();

    // A copy of what is on screen.
    [[nodiscard]] QImage grab() const;
    [[nodiscard]] const QStringList& openedLinks() const { return *m_links; }

private:
    std::unique_ptr<Stage> m_stage;
    std::shared_ptr<QStringList> m_links;
    double m_time{0.0};
    double m_nextFrame{0.0};
};

} // namespace tessaru
