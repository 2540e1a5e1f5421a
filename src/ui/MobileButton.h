#pragma once

#include "display/OneShotTimer.h"
#include "ui/ResizableButton.h"
#include "ui/RoundedBox.h"

#include <QPointF>

#include <memory>

namespace tessaru {

// The base of every tappable control. Turns pointer input into tap, long-tap and horizontal-swipe
// events and shows the pressed highlight: an orange rounded frame that snaps on at the press
// (0.05 s) and fades out after the release (0.8 s). The display tree's CLICK is delivered as
// well. Where long taps are allowed, a right-click is one too. A press that has moved sideways
// past the scroll threshold no longer becomes a long tap, however long it rests. Owners call
// dispose() when they discard a button.
class MobileButton : public ResizableButton {
public:
    static constexpr const char* EVENT_TOUCH_CLICK = "onTouchClick";
    static constexpr const char* EVENT_TOUCH_LONG_CLICK = "onTouchLongClick";
    static constexpr const char* EVENT_TOUCH_SWIPE_HORIZONTAL = "onSwipeHorizontal";

    MobileButton();
    ~MobileButton() override;

    // Milliseconds a press must last to become a long tap.
    double TIME_LONG_PRESS{750.0};
    // Horizontal travel (stage units) that turns a press into a swipe.
    double DISTANCE_SWIPE_HORIZONTAL;

    [[nodiscard]] bool allowLongClick() const { return _allowLongClick; }
    void setAllowLongClick(bool allow) { _allowLongClick = allow; }
    [[nodiscard]] bool allowHorizontalSwipe() const { return _allowHorizontalSwipe; }
    void setAllowHorizontalSwipe(bool allow) { _allowHorizontalSwipe = allow; }

    // A press and a release on the button itself, with the same steps and events as a real tap
    // (but no CLICK of the display tree).
    void simulateClick();
    // Ends a press without a tap, as when what the press opened covers the button: the highlight
    // goes at once and the release that follows does nothing.
    void cancelPress();
    // Stops the button's tweens and the long-tap timer; the button then ignores input.
    virtual void dispose();
    [[nodiscard]] bool isDisposed() const { return m_disposed; }

protected:
    // While a press that may swipe moves, the pointer's sideways travel since the press (0 once the
    // press has ended, however it ended). The base does nothing; a button may move its content.
    virtual void followSwipe(double dx) { (void)dx; }
    // The highlight shows at opacity `pressed`; pointer input only while `enabled` is exactly 1.
    // Subclasses call these first, then draw their own state and layout.
    void redrawState() override;
    void redrawWidth() override;
    void redrawHeight() override;

    double borderPaddingH{0.0};
    double borderPaddingV{0.0};
    std::shared_ptr<RoundedBox> border;
    bool isMousePressed{false};
    bool isMouseInside{false};
    bool hasDispatchedLongClick{false};
    bool _allowLongClick{false};
    bool _allowHorizontalSwipe{false};
    OneShotTimer longClickTimer;
    QPointF mousePressStarted;

private:
    void onPress();
    void onMove();
    // Ends the press; dispatches the tap when `mayClick` and the press was not a long tap.
    void onRelease(bool mayClick);
    void onLongClickTimer();
    void onContextMenu();
    // Whether the button and every ancestor let the pointer reach it.
    [[nodiscard]] bool takesPointerInput() const;
    // Owner key of the button's own pointer listeners (ResizableButton listens under `this`).
    [[nodiscard]] const void* inputOwner() const { return &isMousePressed; }

    bool m_disposed{false};
};

} // namespace tessaru
