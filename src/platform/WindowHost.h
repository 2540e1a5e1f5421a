#pragma once

#include "display/Stage.h"
#include "platform/DeviceOptions.h"

#include <QBackingStore>
#include <QTimer>
#include <QWindow>

#include <memory>

namespace tessaru {

// Shows a stage in a desktop (or phone) window, painted through a raster backing store. It runs
// frames from a 60 Hz timer, copies only the damaged area to the screen, and translates mouse,
// touch, keys (Escape and the back key → KeyCode::BACK), the input method and the application
// state. The stage has the emulated device's size; when that does not fit the screen, the view
// is zoomed out (input is mapped back). Resizing the window resizes the stage.
class WindowHost : public QWindow {
public:
    explicit WindowHost(const DeviceOptions& options);
    ~WindowHost() override;

    [[nodiscard]] Stage& stage() { return *m_stage; }
    // Shows the window and starts the frames.
    void start();

protected:
    bool event(QEvent* e) override;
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
    void onFrame();
    void present(const QRegion& stageRegion);
    void syncPlatformState();
    [[nodiscard]] QPointF toStage(QPointF windowPoint) const;
    [[nodiscard]] int translateKey(const QKeyEvent* e) const;

    DeviceOptions m_options;
    std::unique_ptr<Stage> m_stage;
    QBackingStore m_backingStore;
    QTimer m_timer;
    double m_viewScale{1.0};
    Qt::CursorShape m_cursor{Qt::ArrowCursor};
    const void* m_focused{nullptr};
    QRectF m_inputRect;
};

} // namespace tessaru
