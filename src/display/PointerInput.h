#pragma once

#include <QPointF>

#include <memory>
#include <vector>

namespace tessaru {

class DisplayObject;
class Stage;

// The stage's pointer state machine. A press first moves the pointer there (so the nodes under it
// get ROLL_OVER, as a touch that starts counts as the pointer entering), then dispatches MOUSE_DOWN
// on the node under it; a move dispatches MOUSE_MOVE; a release MOUSE_UP and, when it ends on the
// node that was pressed, CLICK. Pointer events bubble to the stage. After every event the hover is
// evaluated again, so a listener that switches pointer input off (mouseEnabled, mouseChildren,
// visibility, removal) makes the nodes under the pointer get ROLL_OUT at once.
class PointerInput {
public:
    explicit PointerInput(Stage& stage) : m_stage(stage) {}

    void down(QPointF p);
    void move(QPointF p);
    void up(QPointF p);
    void leave();
    void wheel(QPointF p, double delta);
    void contextMenu(QPointF p);
    void refreshHover();

    [[nodiscard]] QPointF position() const { return m_position; }
    [[nodiscard]] bool hasPointer() const { return m_hasPointer; }
    [[nodiscard]] bool isDown() const { return m_down; }
    [[nodiscard]] DisplayObject* target() const { return m_target; }
    [[nodiscard]] double wheelDelta() const { return m_wheelDelta; }
    [[nodiscard]] Qt::CursorShape cursorShape() const { return m_cursor; }
    // The first node on the bubbling path that handles the event being dispatched (a scroll view
    // that scrolls, a slider that drags) claims it, so that nodes further out leave it alone.
    // Every dispatch starts unclaimed.
    void claim(const void* owner) {
        if (!m_claimer)
            m_claimer = owner;
    }
    [[nodiscard]] const void* claimer() const { return m_claimer; }

private:
    void dispatchBubbling(DisplayObject* target, const char* type);
    DisplayObject* pick() const;

    Stage& m_stage;
    QPointF m_position;
    bool m_hasPointer{false};
    bool m_down{false};
    DisplayObject* m_target{nullptr};
    double m_wheelDelta{0.0};
    const void* m_claimer{nullptr};
    Qt::CursorShape m_cursor{Qt::ArrowCursor};
    std::weak_ptr<DisplayObject> m_pressTarget;
    bool m_pressTargetIsStage{false};
    // Nodes the pointer is over, innermost first (the stage itself is not listed).
    std::vector<std::weak_ptr<DisplayObject>> m_hover;
    bool m_refreshing{false};
};

} // namespace tessaru
