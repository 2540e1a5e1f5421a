/*
 * Runs each press through a small state machine. onPress sets isMousePressed and may start the
 * long-tap timer; the press then ends in a release, a swipe, a roll-out or cancelPress, each of
 * which clears the flag, so later events of that press find nothing to do. hasDispatchedLongClick
 * carries the long tap from the timer to the release, which then gives no tap. The highlight is a
 * tween of "pressed" that redrawState turns into the frame's opacity.
 */
#include "ui/MobileButton.h"

#include "display/DisplayEvents.h"
#include "display/DisplayObjectContainer.h"
#include "display/Stage.h"
#include "foundation/AppUtils.h"
#include "foundation/Console.h"
#include "foundation/Equations.h"
#include "foundation/ZTween.h"

#include <cmath>

namespace tessaru {

namespace {
const QString PRESSED = QStringLiteral("pressed");
} // namespace

MobileButton::MobileButton() : DISTANCE_SWIPE_HORIZONTAL(50.0 * AppUtils::getScreenDensityScale()) {
    logOff();
    const double d = AppUtils::getScreenDensityScale();
    border = addChild(std::make_shared<RoundedBox>(_width, _height, 0xFF9933, 6.0 * d, 2.0 * d));
    border->setAlpha(0.0);
    border->setVisible(false);

    addEventListener(MouseEvent::MOUSE_DOWN, inputOwner(), [this](const Event&) { onPress(); });
    addEventListener(MouseEvent::MOUSE_MOVE, inputOwner(), [this](const Event&) { onMove(); });
    addEventListener(MouseEvent::MOUSE_UP, inputOwner(), [this](const Event&) { onRelease(true); });
    addEventListener(MouseEvent::CONTEXT_MENU, inputOwner(), [this](const Event&) { onContextMenu(); });
    addEventListener(MouseEvent::ROLL_OVER, inputOwner(), [this](const Event&) { isMouseInside = true; });
    addEventListener(MouseEvent::ROLL_OUT, inputOwner(), [this](const Event&) {
        isMouseInside = false;
        // Leaving the button ends the press without a tap; a MOUSE_UP after that returns at once.
        if (isMousePressed)
            onRelease(false);
    });
}

MobileButton::~MobileButton() = default;

void MobileButton::simulateClick() {
    onPress();
    onRelease(true);
}

void MobileButton::cancelPress() {
    if (isMousePressed && _allowHorizontalSwipe)
        followSwipe(0.0);
    isMousePressed = false;
    hasDispatchedLongClick = false;
    longClickTimer.stop();
    // The tween is removed before the highlight is cleared, or it would go on raising it.
    ZTween::remove(this, PRESSED);
    setPressed(0.0);
}

void MobileButton::dispose() {
    m_disposed = true;
    isMousePressed = false;
    ZTween::remove(this);
    longClickTimer.stop();
}

void MobileButton::redrawState() {
    border->setAlpha(_pressed);
    border->setVisible(_pressed > 0.0);
    setMouseEnabled(_enabled == 1.0);
}

void MobileButton::redrawWidth() {
    border->setX(borderPaddingH);
    // A padding of 4 on a 100 wide button puts the frame at 4, 92 wide; a negative one lets it
    // stand out.
    border->setWidth(_width - 2.0 * borderPaddingH);
}

void MobileButton::redrawHeight() {
    border->setY(borderPaddingV);
    border->setHeight(_height - 2.0 * borderPaddingV);
}

void MobileButton::onPress() {
    if (m_disposed)
        return;
    isMousePressed = true;
    // A long tap of an earlier press that ended in a swipe must not swallow this press's tap.
    hasDispatchedLongClick = false;
    ZTween::remove(this, PRESSED);
    ZTween::add(this, {{PRESSED, 1.0}}, {.time = 0.05, .transition = Equations::quintOut});
    mousePressStarted = QPointF(mouseX(), mouseY());
    if (_allowLongClick)
        longClickTimer.start(TIME_LONG_PRESS, [this] { onLongClickTimer(); });
}

void MobileButton::onMove() {
    if (!isMousePressed || !_allowHorizontalSwipe || m_disposed)
        return;
    // At density 2, travel beyond 20 stops the long-tap timer, and beyond the default 100 it is a
    // swipe.
    const double dx = mouseX() - mousePressStarted.x();
    // A finger on its way sideways that rests is still swiping, not holding.
    if (std::abs(dx) > 10.0 * AppUtils::getScreenDensityScale())
        longClickTimer.stop();
    if (std::abs(dx) > DISTANCE_SWIPE_HORIZONTAL) {
        // What the swipe opens covers the button: no highlight stays behind it.
        cancelPress();
        dispatchEvent(EVENT_TOUCH_SWIPE_HORIZONTAL);
        return;
    }
    followSwipe(dx);
}

void MobileButton::onContextMenu() {
    if (m_disposed || !_allowLongClick || !takesPointerInput() || !stage() || stage()->pointerEventClaimer())
        return;
    // Claiming before the dispatch makes another MobileButton that gets the same event return at
    // the check above.
    stage()->claimPointerEvent(inputOwner());
    if (isMousePressed)
        cancelPress();
    dispatchEvent(EVENT_TOUCH_LONG_CLICK);
}

void MobileButton::onRelease(bool mayClick) {
    if (!isMousePressed)
        return;
    isMousePressed = false;
    if (_allowHorizontalSwipe)
        followSwipe(0.0);
    // A listener may drop the last reference to the button; keep it alive to finish the release.
    const std::shared_ptr<DisplayObject> self = weak_from_this().lock();
    if (!hasDispatchedLongClick) {
        longClickTimer.stop();
        if (mayClick)
            dispatchEvent(EVENT_TOUCH_CLICK);
    } else {
        hasDispatchedLongClick = false;
    }
    // A listener of the tap may have disposed the button, which must then start no new tween.
    if (m_disposed)
        return;
    ZTween::remove(this, PRESSED);
    // A tap shorter than the 0.05 s press tween still fades from full highlight.
    setPressed(1.0);
    ZTween::add(this, {{PRESSED, 0.0}}, {.time = 0.8, .transition = Equations::quintOut});
}

void MobileButton::onLongClickTimer() {
    longClickTimer.stop();
    // Set even when input has been blocked since the press, so that the release gives no tap
    // either.
    hasDispatchedLongClick = true;
    if (takesPointerInput())
        dispatchEvent(EVENT_TOUCH_LONG_CLICK);
}

bool MobileButton::takesPointerInput() const {
    if (!mouseEnabled())
        return false;
    // One ancestor with mouseChildren off is enough to block the button.
    for (const DisplayObjectContainer* p = parent(); p != nullptr; p = p->parent()) {
        if (!p->mouseChildren())
            return false;
    }
    return true;
}

} // namespace tessaru
