/*
 * Turns pointer positions into mouse events on the display tree. The handlers that take a position
 * store it, refresh the hover, pick the node there, bubble the event up to the stage and refresh
 * the hover again, since listeners may have moved or removed nodes. Nodes are held strongly while
 * listeners run and weakly between events, so hover and press state keeps nothing alive.
 */
#include "display/PointerInput.h"

#include "display/DisplayEvents.h"
#include "display/HitTester.h"
#include "display/Stage.h"

#include <algorithm>
#include <ranges>

namespace tessaru {

namespace {
// A node kept alive while events are dispatched on it (the stage is not shared).
struct Held {
    std::shared_ptr<DisplayObject> keep;
    DisplayObject* node{nullptr};
};

Held hold(DisplayObject* node) {
    Held h{node ? node->weak_from_this().lock() : nullptr, node};
    return h;
}
} // namespace

DisplayObject* PointerInput::pick() const {
    DisplayObject* t = HitTester::pick(m_stage, m_position);
    return t ? t : &m_stage;
}

void PointerInput::refreshHover() {
    // A roll listener can lead back here; the nested call returns at once, and what it would have
    // found shows at the next refresh.
    if (m_refreshing)
        return;
    m_refreshing = true;
    std::vector<std::shared_ptr<DisplayObject>> now;
    if (m_hasPointer) {
        for (DisplayObject* n = pick(); n && n != &m_stage; n = n->parent())
            if (auto shared = n->weak_from_this().lock())
                now.push_back(std::move(shared));
    }
    std::vector<std::shared_ptr<DisplayObject>> before;
    for (const auto& w : m_hover)
        if (auto shared = w.lock())
            before.push_back(std::move(shared));
    m_hover.clear();
    bool hand = false;
    for (const auto& n : now) {
        m_hover.push_back(n);
        hand = hand || n->useHandCursor();
    }
    m_cursor = hand ? Qt::PointingHandCursor : Qt::ArrowCursor;
    auto contains = [](const std::vector<std::shared_ptr<DisplayObject>>& list, const DisplayObject* n) {
        return std::any_of(list.begin(), list.end(), [n](const auto& e) { return e.get() == n; });
    };
    // Both lists run innermost first. When the pointer goes from B to C, both children of A, B
    // gets ROLL_OUT, C gets ROLL_OVER and A gets neither.
    for (const auto& n : before) {
        if (!contains(now, n.get())) {
            m_target = n.get();
            n->dispatchEvent(MouseEvent::ROLL_OUT);
        }
    }
    // Entering goes from the outermost node inwards.
    for (const auto& node : std::views::reverse(now)) {
        if (!contains(before, node.get())) {
            m_target = node.get();
            node->dispatchEvent(MouseEvent::ROLL_OVER);
        }
    }
    m_refreshing = false;
}

void PointerInput::dispatchBubbling(DisplayObject* target, const char* type) {
    // The path is fixed before the first dispatch, so a listener that removes or reparents a node
    // does not change which nodes hear the event.
    std::vector<Held> chain;
    for (DisplayObject* n = target; n && n != &m_stage; n = n->parent())
        chain.push_back(hold(n));
    m_target = target;
    m_claimer = nullptr;
    for (const auto& h : chain) {
        if (h.keep)
            h.node->dispatchEvent(type);
    }
    // A listener may have changed m_target through a nested refresh or dispatch, so it is set
    // again for the stage.
    m_target = target;
    m_stage.dispatchEvent(type);
}

void PointerInput::down(QPointF p) {
    m_position = p;
    m_hasPointer = true;
    refreshHover();
    const Held target = hold(pick());
    m_down = true;
    m_pressTargetIsStage = target.node == &m_stage;
    m_pressTarget = target.keep;
    dispatchBubbling(target.node, MouseEvent::MOUSE_DOWN);
    refreshHover();
}

void PointerInput::move(QPointF p) {
    m_position = p;
    m_hasPointer = true;
    refreshHover();
    const Held target = hold(pick());
    dispatchBubbling(target.node, MouseEvent::MOUSE_MOVE);
    refreshHover();
}

void PointerInput::up(QPointF p) {
    m_position = p;
    m_hasPointer = true;
    refreshHover();
    const Held target = hold(pick());
    // m_down is cleared before MOUSE_UP so that its listeners see isDown() as false; the old value
    // still decides about CLICK.
    const bool wasDown = m_down;
    m_down = false;
    dispatchBubbling(target.node, MouseEvent::MOUSE_UP);
    const auto pressed = m_pressTarget.lock();
    const bool sameTarget = target.node == &m_stage ? m_pressTargetIsStage : (pressed && pressed.get() == target.node);
    m_pressTarget.reset();
    m_pressTargetIsStage = false;
    // A MOUSE_UP listener may have taken the node off the stage, and then no CLICK follows.
    if (wasDown && sameTarget && (target.node == &m_stage || target.node->stage() == &m_stage))
        dispatchBubbling(target.node, MouseEvent::CLICK);
    refreshHover();
}

// The press is kept: a release after leaving can still end in a CLICK on the pressed node.
void PointerInput::leave() {
    m_hasPointer = false;
    refreshHover();
}

void PointerInput::wheel(QPointF p, double delta) {
    m_position = p;
    m_hasPointer = true;
    refreshHover();
    m_wheelDelta = delta;
    const Held target = hold(pick());
    dispatchBubbling(target.node, MouseEvent::MOUSE_WHEEL);
    refreshHover();
}

void PointerInput::contextMenu(QPointF p) {
    m_position = p;
    m_hasPointer = true;
    refreshHover();
    const Held target = hold(pick());
    dispatchBubbling(target.node, MouseEvent::CONTEXT_MENU);
    refreshHover();
}

} // namespace tessaru
