#pragma once

#include "display/OneShotTimer.h"
#include "ui/AttenuatedNumber.h"
#include "ui/Box.h"
#include "ui/ResizableSprite.h"
#include "ui/VerticalSlider.h"

#include <QPointF>

#include <cstdint>
#include <limits>
#include <memory>

namespace tessaru {

// A touch-scrolled viewport. The owner adds content with addChildScroll() and reports its height
// with setContentHeight(); a finger dragging past DRAG_MOVE_THRESHOLD moves the content one to
// one, a quick release flings it on for a second, and a thin indicator on the right shows where
// the viewport lies, fading out 1.6 s after it appeared. The mouse wheel over the view eases the
// content by WHEEL_STEP units per wheel step (notches in quick succession add up). A press or a
// notch over nested views scrolls the innermost one that can scroll (it claims the pointer event);
// a press on a slider's picker scrolls none. `listPosition`
// 0 shows the top of the content, 1 its bottom (tween name "listPosition").
class ScrollView : public ResizableSprite {
public:
    static constexpr double TIME_BEFORE_HIDING_SLIDER = 1.6;
    static constexpr double TIME_SHOW_SLIDER = 0.2;
    static constexpr double TIME_HIDE_SLIDER = 0.4;
    // Content travel per wheel step in density units (a desktop notch is three steps) and the
    // time the content takes to get there.
    static constexpr double WHEEL_STEP = 20.0;
    static constexpr double TIME_WHEEL_SCROLL = 0.25;
    // Finger travel (stage units) before a press becomes a drag.
    const double DRAG_MOVE_THRESHOLD;

    ScrollView();
    ~ScrollView() override;

    template <class T> std::shared_ptr<T> addChildScroll(std::shared_ptr<T> node) {
        return contentContainer->addChild(std::move(node));
    }
    DisplayObjectPtr removeChildScroll(const DisplayObject* node);

    // Stores the height (cut to a whole number) and places the content and the indicator again.
    void setContentHeight(double height);
    [[nodiscard]] int32_t contentHeight() const { return contentHeigth; }
    // Kept within [0, 1]; a change places the content and the indicator.
    [[nodiscard]] double listPosition() const { return _contentPosition; }
    void setListPosition(double value);

    [[nodiscard]] bool autoHideSlider() const { return m_autoHideSlider; }
    void setAutoHideSlider(bool value) { m_autoHideSlider = value; }
    [[nodiscard]] bool dragVertical() const { return m_dragVertical; }
    void setDragVertical(bool value) { m_dragVertical = value; }
    [[nodiscard]] bool dragHorizontal() const { return m_dragHorizontal; }
    void setDragHorizontal(bool value) { m_dragHorizontal = value; }
    [[nodiscard]] bool dragging() const { return isDragging; }
    [[nodiscard]] bool sliderHidden() const { return isSliderHidden; }
    [[nodiscard]] const std::shared_ptr<VerticalSlider>& indicator() const { return m_indicator; }

    // Whether the content is taller than the view.
    [[nodiscard]] bool canScroll() const;
    // Eases the content by `units` (positive shows what lies further down) as a wheel step does;
    // steps in quick succession add up. Nothing while a finger drags.
    void scrollBy(double units);
    // Eases the content to a position (0 top … 1 bottom).
    void scrollTo(double position);
    // Scrolls as little as shows the whole of `node` (a node of the content), or its top when it
    // is taller than the view; at once, or eased.
    void scrollIntoView(const DisplayObject& node, bool animated);

    // Stops the tweens and the hide timer, ends a drag and stops listening for presses and the wheel.
    virtual void dispose();

    [[nodiscard]] double tweenValue(const QString& name) const override;
    void setTweenValue(const QString& name, double value) override;

protected:
    void redrawWidth() override;
    void redrawHeight() override;
    // Called whenever the content has been placed again (a scroll, a new content height).
    virtual void onContentPlaced() {}

    // While true the indicator appears and disappears at once.
    bool isPreparing{false};
    std::shared_ptr<Sprite> contentContainer;

private:
    void placeContent();
    void showSlider();
    void hideSlider();
    void onPress();
    void onDragMove();
    void onDragRelease();
    void onWheel();
    // Where the wheel's own running tween is taking the content, or NaN when none is running.
    [[nodiscard]] double runningWheelTarget() const;
    void endDrag();
    [[nodiscard]] const void* dragOwner() const { return &isDragging; }

    int32_t contentHeigth{0};
    double _contentPosition{0.0};
    bool isDragging{false};
    bool isDraggingWithinThreshold{false};
    QPointF startingDragPoint;
    double startingDragPosition{0.0};
    int32_t lastDragTime{0};
    double lastDragY{0.0};
    double m_wheelTarget{std::numeric_limits<double>::quiet_NaN()};
    std::unique_ptr<AttenuatedNumber> speedMedian;
    bool isSliderHidden{true};
    bool m_autoHideSlider{true};
    bool m_dragVertical{true};
    bool m_dragHorizontal{false};
    OneShotTimer m_hideTimer;
    std::shared_ptr<Box> m_background;
    std::shared_ptr<Box> m_clip;
    std::shared_ptr<VerticalSlider> m_indicator;
};

} // namespace tessaru
