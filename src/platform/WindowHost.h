#pragma once

#include "display/Stage.h"
#include "platform/DeviceOptions.h"

#include <QBackingStore>
#include <QElapsedTimer>
#include <QTimer>
#include <QWindow>

#include <memory>

class QInputMethodQueryEvent;

namespace tessaru {

// Shows a stage in a desktop (or phone) window, painted through a raster backing store. It runs
// frames only while the stage needs them (Stage::nextFrameMs): paced by the window's update
// requests, which platforms time to the display, and never faster than the screen refreshes; a
// timer wakes it for the next due OneShotTimer, and it sleeps when idle. Every event it handles,
// and the event loop before it waits, make it look again. Frames copy only the damaged area to
// the screen. It translates mouse, touch, keys (DesktopKeys: Escape, Alt+Left, the mouse's back
// button and more are KeyCode::BACK; a back key nobody takes does nothing), the input method
// (with the focused target's hints) and the application state. The stage has the emulated
// device's size (turned upright and kept phone-shaped); when that does not fit the screen, the
// view is zoomed out (input is mapped back); it is never magnified, so on a high-density screen
// one stage pixel is at most one device pixel. A phone-shaped window resizes the stage to its
// own size; any other shape shows the last stage whole and centred, with plain bars beside it,
// and a window smaller than the narrowest phone shows that phone's stage zoomed out (StageFit). A window showing the
// stage pixel for pixel has the stage paint straight into the backing store, without a frame buffer of its own. Tweens
// are timed from the latest frame; after a sleep that frame is old, so before the application handles any event the
// host brings the tween clock up to date.
class WindowHost : public QWindow {
public:
    explicit WindowHost(const DeviceOptions& options);
    ~WindowHost() override;

    [[nodiscard]] Stage& stage() { return *m_stage; }
    // Shows the window and starts the frames.
    void start();
    // Window (logical) pixels per stage pixel, and where the stage's top-left lies in the window.
    [[nodiscard]] double viewScale() const { return m_viewScale; }
    [[nodiscard]] QPointF viewOffset() const { return m_offset; }
    [[nodiscard]] bool isLetterboxed() const { return m_letterboxed; }
    // The colour of the bars beside a letterboxed stage.
    static constexpr uint32_t BAR_COLOR = 0x000000;
    // Frames run since start (for tests and diagnostics).
    [[nodiscard]] int64_t framesRun() const { return m_framesRun; }

protected:
    bool event(QEvent* e) override;
    bool eventFilter(QObject* watched, QEvent* e) override;
    void exposeEvent(QExposeEvent* e) override;
    void resizeEvent(QResizeEvent* e) override;
    void mousePressEvent(QMouseEvent* e) override;
    void mouseMoveEvent(QMouseEvent* e) override;
    void mouseReleaseEvent(QMouseEvent* e) override;
    void wheelEvent(QWheelEvent* e) override;
    void touchEvent(QTouchEvent* e) override;
    void keyPressEvent(QKeyEvent* e) override;
    void keyReleaseEvent(QKeyEvent* e) override;

private:
    // Asks for a frame when the stage needs one now, sets the wake timer when it needs one later.
    void scheduleFrame();
    void onUpdateRequest();
    void runFrame();
    void present(const QRegion& stageRegion);
    void paintDirectly();
    [[nodiscard]] bool canPaintDirectly() const;
    // Shows the phone at the window's size and a density lowered alike (a screen too small for it);
    // whether the device allowed it.
    bool drawAtWindowSize(QSize window);
    void syncPlatformState();
    bool answerInputMethodQuery(QInputMethodQueryEvent* query);
    [[nodiscard]] QPointF toStage(QPointF windowPoint) const;
    [[nodiscard]] QRectF toWindow(const QRectF& stageRect) const;
    [[nodiscard]] bool isOnStage(QPointF stagePoint) const;
    [[nodiscard]] QPointF clampToStage(QPointF stagePoint) const;
    // Pointer input in window pixels: presses outside the stage are dropped, moves there leave
    // it (or, during a press, follow its edge).
    void pointerPress(QPointF windowPoint);
    void pointerMove(QPointF windowPoint);
    void pointerRelease(QPointF windowPoint);
    [[nodiscard]] int translateKey(const QKeyEvent* e) const;

    DeviceOptions m_options;
    std::unique_ptr<Stage> m_stage;
    QBackingStore m_backingStore;
    // Holds a frame back on platforms whose update requests come sooner than the screen refreshes.
    QTimer m_paceTimer;
    // Wakes the host when the next timer is due.
    QTimer m_wakeTimer;
    QElapsedTimer m_sinceFrame;
    QMetaObject::Connection m_aboutToBlock;
    double m_frameIntervalMs{1000.0 / 60.0};
    bool m_started{false};
    // An update request or a paced frame is on its way.
    bool m_frameQueued{false};
    // The next present copies the whole stage (after an expose or a resize).
    bool m_presentAll{true};
    int64_t m_wakeDue{0};
    int64_t m_framesRun{0};
    double m_viewScale{1.0};
    // The zoom of a phone-shaped window, and the most any stage is shown at.
    double m_baseScale{1.0};
    // The stage of the phone given, as the window first shows it.
    QSize m_phone;
    QPointF m_offset;
    bool m_letterboxed{false};
    // Cleared once a backing store turned out not to be an image the stage can paint into.
    bool m_directAllowed{true};
    // Whether the backing store holds the whole stage as last painted into it: an exposure then
    // only shows it again.
    bool m_backingStoreWhole{false};
    Qt::CursorShape m_cursor{Qt::ArrowCursor};
    const void* m_focused{nullptr};
    QRectF m_inputRect;
    Qt::InputMethodHints m_inputHints;
};

} // namespace tessaru
