/*
 * Turns key presses on a stage into focus moves, taps and scrolling. onKey() tries the action for
 * the key and prevents the default only if something was done. The focus lives in two places: a
 * text box being edited is the stage's own focus, while a button is remembered in m_focused and
 * marked by a ring added to it as a child. Which controls can be reached is worked out afresh from
 * the display tree and hit tests each time, so there is no list to keep up to date when pages
 * change.
 */
#include "ui/KeyboardNavigator.h"

#include "display/DisplayEvents.h"
#include "display/HitTester.h"
#include "display/Stage.h"
#include "foundation/AppUtils.h"
#include "ui/EditableTextFieldSprite.h"
#include "ui/MobileButton.h"
#include "ui/ScrollView.h"

#include <algorithm>
#include <cmath>

namespace tessaru {

namespace {

bool isControl(const DisplayObject& node) {
    return dynamic_cast<const MobileButton*>(&node) || dynamic_cast<const EditableTextFieldSprite*>(&node);
}

QPointF centreOf(const DisplayObject& node) {
    return node.localToGlobal(QPointF(node.width() / 2, node.height() / 2));
}

// The innermost scroll view around a node (not the node itself), or null.
ScrollView* scrollViewAround(const DisplayObject& node) {
    for (DisplayObjectContainer* p = node.parent(); p; p = p->parent()) {
        if (auto* view = dynamic_cast<ScrollView*>(p))
            return view;
    }
    return nullptr;
}

// Whether the pointer at a stage point would reach `node` (itself or a node inside it).
bool pickLandsIn(const Stage& stage, const DisplayObject& node, QPointF point) {
    // The right and bottom edges are outside: on a stage 800 wide, x = 799.5 counts and x = 800
    // does not.
    if (point.x() < 0 || point.y() < 0 || point.x() >= stage.stageWidth() || point.y() >= stage.stageHeight())
        return false;
    const DisplayObject* hit = HitTester::pick(stage, point);
    if (hit == &node)
        return true;
    const auto* container = dynamic_cast<const DisplayObjectContainer*>(&node);
    return hit && container && container->contains(hit);
}

// Shown and open to the pointer: every node up to the stage visible, every ancestor passing the
// pointer on to its children.
bool isShownAndOpen(const DisplayObject& node) {
    // Only the node itself needs mouseEnabled; its ancestors are asked for mouseChildren instead.
    if (!node.mouseEnabled())
        return false;
    for (const DisplayObject* n = &node; n; n = n->parent()) {
        if (!n->visible() || n->alpha() <= 0)
            return false;
        if (n != &node && !static_cast<const DisplayObjectContainer*>(n)->mouseChildren())
            return false;
    }
    return true;
}

// Visits a node before its children, in display order. A visitor returning false skips everything
// below that node. Children are read by index during the walk, so a visitor must not add or remove
// any.
template <class F> void walk(DisplayObject& node, const F& visit) {
    if (!visit(node))
        return;
    if (auto* container = dynamic_cast<DisplayObjectContainer*>(&node)) {
        for (int i = 0; i < container->numChildren(); ++i)
            walk(*container->getChildAt(i), visit);
    }
}

} // namespace

KeyboardNavigator::KeyboardNavigator(Stage& stage) : m_stage(&stage) {
    stage.addEventListener(StageEvent::KEY_DOWN, this, [this](const Event&) { onKey(); });
    // tap() sends a pointer press of its own, which must not clear the keyboard focus; m_tapping
    // tells it from a real one.
    stage.addEventListener(MouseEvent::MOUSE_DOWN, this, [this](const Event&) {
        if (!m_tapping)
            clear();
    });
}

// The ring is a child of the control and would stay on it after the navigator is gone. The
// listeners capture this, so they have to go too.
KeyboardNavigator::~KeyboardNavigator() {
    hideRing();
    Stage::removeListenersOfOwner(this);
}

DisplayObject* KeyboardNavigator::focused() const {
    // A text box being edited comes before the remembered button. A button that was destroyed or
    // has left this stage counts as no focus.
    if (auto* field = dynamic_cast<EditableTextFieldSprite*>(m_stage->focus()))
        return field;
    auto node = m_focused.lock();
    return node && node->stage() == m_stage ? node.get() : nullptr;
}

// Tests one point, the centre: a control whose centre is covered is out of reach even if its edges
// show.
bool KeyboardNavigator::isReachable(const DisplayObject& node) const {
    if (node.stage() != m_stage || !isShownAndOpen(node))
        return false;
    // In a scroll view a control may lie out of view: the view itself must be reachable.
    if (ScrollView* view = scrollViewAround(node))
        return isShownAndOpen(*view) && pickLandsIn(*m_stage, *view, centreOf(*view));
    return pickLandsIn(*m_stage, node, centreOf(node));
}

std::vector<DisplayObject*> KeyboardNavigator::reachableControls() const {
    std::vector<DisplayObject*> controls;
    walk(*m_stage, [&](DisplayObject& node) {
        if (&node == m_ring.get() || !node.visible())
            return false;
        if (isControl(node)) {
            if (isReachable(node))
                controls.push_back(&node);
            return false; // a control's parts are not controls of their own
        }
        return true;
    });
    if (m_isLast) {
        const auto insideLast = [this](const DisplayObject* node) {
            for (const DisplayObject* above = node->parent(); above != nullptr; above = above->parent())
                if (m_isLast(*above))
                    return true;
            return false;
        };
        // Both groups keep their display order: Back, A, Next, B with Back and Next inside a last
        // node becomes A, B, Back, Next. The test starts at the parent, so a control that is
        // itself such a node does not count as inside it.
        std::stable_partition(controls.begin(), controls.end(),
                              [&](const DisplayObject* node) { return !insideLast(node); });
    }
    return controls;
}

bool KeyboardNavigator::moveFocus(bool backwards) {
    const std::vector<DisplayObject*> controls = reachableControls();
    DisplayObject* current = focused();
    if (controls.empty()) {
        clear();
        return false;
    }
    // Not found when nothing has the focus or the focused control is out of reach now; Tab then
    // starts at the first control and Shift+Tab at the last.
    const auto at = std::find(controls.begin(), controls.end(), current);
    const auto count = static_cast<std::ptrdiff_t>(controls.size());
    std::ptrdiff_t index = 0;
    if (at == controls.end())
        index = backwards ? count - 1 : 0;
    else
        index = ((at - controls.begin()) + (backwards ? count - 1 : 1)) % count;
    DisplayObject* next = controls[static_cast<std::size_t>(index)];
    // Reached when a text box is the one control in the list and the step wraps round to it.
    if (next == current && dynamic_cast<EditableTextFieldSprite*>(current)) {
        // The only control: Tab still ends the editing.
        clear();
        m_stage->setFocus(nullptr);
        return true;
    }
    setFocused(next);
    return true;
}

void KeyboardNavigator::setFocused(DisplayObject* node) {
    hideRing();
    // A weak pointer, so the focus does not keep a removed control alive.
    m_focused = node->weak_from_this();
    // Works outwards through nested scroll views, since the inner view may itself be out of sight
    // in the outer one.
    for (ScrollView* view = scrollViewAround(*node); view; view = scrollViewAround(*view))
        view->scrollIntoView(*node, true);
    if (auto* field = dynamic_cast<EditableTextFieldSprite*>(node)) {
        field->focus();
        field->selectAll();
        return;
    }
    // Leaving a text box ends its editing.
    m_stage->setFocus(nullptr);
    showRing(*node);
}

void KeyboardNavigator::showRing(DisplayObject& node) {
    // The ring is added to the control itself, so it moves and scrolls with it; a control that
    // cannot hold children gets none.
    auto* container = dynamic_cast<DisplayObjectContainer*>(&node);
    if (!container)
        return;
    const double d = AppUtils::getScreenDensityScale();
    const double outset = std::round(4 * d);
    const double thickness = std::max(1.0, std::round(2 * d));
    // Around the control, but drawn inside it where the control meets the stage's edge.
    const QPointF topLeft = node.localToGlobal(QPointF(0, 0));
    const QPointF bottomRight = node.localToGlobal(QPointF(node.width(), node.height()));
    // At density 1 the ring stands 4 out and is 2 thick. A side with 10 free gets 4, one with 1.5
    // gets 1, and one reaching 5 past the edge gets -2, which draws the line just inside the
    // control.
    auto room = [&](double space) { return std::clamp(std::floor(space), -thickness, outset); };
    const double left = room(topLeft.x());
    const double top = room(topLeft.y());
    const double right = room(m_stage->stageWidth() - bottomRight.x());
    const double bottom = room(m_stage->stageHeight() - bottomRight.y());
    m_ring = std::make_shared<RoundedBox>(node.width() + left + right, node.height() + top + bottom, RING_COLOR,
                                          std::round(7 * d), thickness);
    m_ring->setPosition(-left, -top);
    m_ring->setMouseEnabled(false);
    container->addChild(m_ring);
}

void KeyboardNavigator::hideRing() {
    if (m_ring && m_ring->parent())
        m_ring->parent()->removeChild(m_ring.get());
    m_ring.reset();
}

// Leaves the stage's own focus alone; a caller that also wants to end text editing has to do that
// itself, as moveFocus() does.
void KeyboardNavigator::clear() {
    hideRing();
    m_focused.reset();
}

bool KeyboardNavigator::activate() {
    if (dynamic_cast<EditableTextFieldSprite*>(m_stage->focus()))
        return false;
    const auto node = m_focused.lock();
    // When the focused button cannot be tapped, for example because something covers it, the
    // default control gets its turn.
    if (node && !dynamic_cast<EditableTextFieldSprite*>(node.get()) && tap(*node))
        return true;
    DisplayObject* fallback = m_defaultControl ? m_defaultControl() : nullptr;
    return fallback && tap(*fallback);
}

bool KeyboardNavigator::tap(DisplayObject& node) {
    if (!isReachable(node))
        return false;
    // The tap may end what holds the node (a tip's button closes its balloon).
    const auto held = node.weak_from_this().lock();
    for (ScrollView* view = scrollViewAround(node); view; view = scrollViewAround(*view))
        view->scrollIntoView(node, false);
    // A tap at the centre, as a finger gives it: the control reacts as it does to a touch (some
    // act on the press, some on the click).
    const QPointF at = centreOf(node);
    // The pointer's place is kept and given back after the tap, so the made-up press does not
    // leave it on the control, where scrollTarget() would then look for a view.
    const bool hadPointer = m_stage->hasPointer();
    const QPointF was = m_stage->pointerPosition();
    m_tapping = true;
    m_stage->pointerDown(at);
    m_stage->pointerUp(at);
    m_tapping = false;
    if (hadPointer)
        m_stage->pointerMove(was);
    else
        m_stage->pointerLeave();
    return true;
}

ScrollView* KeyboardNavigator::scrollTarget() const {
    auto scrollableAround = [](DisplayObject* node) -> ScrollView* {
        for (DisplayObject* n = node; n; n = n->parent()) {
            // A view with nothing to scroll is passed over, so the keys reach the one around it.
            if (auto* view = dynamic_cast<ScrollView*>(n); view && view->canScroll())
                return view;
        }
        return nullptr;
    };
    if (m_stage->hasPointer()) {
        if (ScrollView* view = scrollableAround(HitTester::pick(*m_stage, m_stage->pointerPosition())))
            return view;
    }
    if (DisplayObject* node = focused()) {
        if (ScrollView* view = scrollableAround(node))
            return view;
    }
    ScrollView* largest = nullptr;
    // Compares areas: 300 x 400 (120000) wins over 500 x 200 (100000), and on a tie the first in
    // display order stays. The walk also goes inside scroll views, so nested ones are considered.
    walk(*m_stage, [&](DisplayObject& node) {
        if (!node.visible())
            return false;
        auto* view = dynamic_cast<ScrollView*>(&node);
        if (view && view->canScroll() && isShownAndOpen(*view) && pickLandsIn(*m_stage, *view, centreOf(*view)) &&
            (!largest || view->width() * view->height() > largest->width() * largest->height()))
            largest = view;
        return true;
    });
    return largest;
}

bool KeyboardNavigator::scroll(int key, Qt::KeyboardModifiers modifiers) {
    const bool space = key == Qt::Key_Space;
    const bool known = space || key == Qt::Key_Up || key == Qt::Key_Down || key == KeyCode::PAGE_UP ||
                       key == Qt::Key_PageDown || key == Qt::Key_Home || key == Qt::Key_End;
    // Checked before scrollTarget(), so other keys cost no hit test or tree walk.
    if (!known)
        return false;
    ScrollView* view = scrollTarget();
    if (!view)
        return false;
    // At density 2 an arrow moves 80 pixels. A page in a view 500 high moves 450, which keeps 50
    // of the old content in sight.
    const double step = ARROW_STEP * AppUtils::getScreenDensityScale();
    const double page = PAGE_SHARE * view->height();
    switch (key) {
    case Qt::Key_Up:
        view->scrollBy(-step);
        break;
    case Qt::Key_Down:
        view->scrollBy(step);
        break;
    case KeyCode::PAGE_UP:
        view->scrollBy(-page);
        break;
    case Qt::Key_PageDown:
        view->scrollBy(page);
        break;
    case Qt::Key_Home:
        view->scrollTo(0);
        break;
    case Qt::Key_End:
        view->scrollTo(1);
        break;
    default: // Space: a page down, with Shift a page up
        view->scrollBy(modifiers.testFlag(Qt::ShiftModifier) ? -page : page);
        break;
    }
    return true;
}

void KeyboardNavigator::onKey() {
    if (m_stage->isDefaultPrevented())
        return;
    const int key = m_stage->keyCode();
    const Qt::KeyboardModifiers modifiers = m_stage->keyModifiers();
    bool used = false;
    // Shift+Tab can arrive as Backtab or as Tab with the Shift modifier; both go backwards.
    if (key == Qt::Key_Tab || key == Qt::Key_Backtab) {
        used = moveFocus(key == Qt::Key_Backtab || modifiers.testFlag(Qt::ShiftModifier));
    } else if (key == Qt::Key_Return || key == Qt::Key_Enter) {
        used = activate();
    } else if (key == Qt::Key_Space) {
        // The order matters: Space scrolls only when neither the focused button nor the default
        // control could be tapped.
        used = activate() || scroll(key, modifiers);
    } else {
        used = scroll(key, modifiers);
    }
    if (used)
        m_stage->preventDefault();
}

} // namespace tessaru
