#include "ui/ScrollView.h"

#include "display/DisplayEvents.h"
#include "display/Stage.h"
#include "foundation/AppUtils.h"
#include "foundation/Clock.h"
#include "foundation/Equations.h"
#include "foundation/MathUtils.h"
#include "foundation/ZTween.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace tessaru {

namespace {
const QString LIST_POSITION = QStringLiteral("listPosition");
const QString ALPHA = QStringLiteral("alpha");
// A fling carries the content as far as the smoothed speed goes in this many milliseconds.
constexpr double FLING_WINDOW_MS = 100.0;

int32_t clockMs() {
    return MathUtils::toInt32(static_cast<double>(Clock::msSinceStart()));
}
double indicatorThickness() {
    return std::round(5.0 * AppUtils::getScreenDensityScale());
}
double indicatorMargin() {
    return std::round(3.0 * AppUtils::getScreenDensityScale());
}
} // namespace

ScrollView::ScrollView() : DRAG_MOVE_THRESHOLD(10.0 * AppUtils::getScreenDensityScale()) {
    contentContainer = addChild(std::make_shared<Sprite>());
    m_background = contentContainer->addChild(std::make_shared<Box>(_width, _height));
    m_background->setAlpha(0.0);
    m_clip = addChild(std::make_shared<Box>(_width, _height));
    contentContainer->setMask(m_clip);
    m_indicator = addChild(std::make_shared<VerticalSlider>());
    m_indicator->setMouseEnabled(false);
    m_indicator->setMouseChildren(false);
    m_indicator->setPickerColor(0x000000);
    m_indicator->setPickerAlpha(0.5);
    m_indicator->setBackgroundAlpha(0.0);
    m_indicator->setAlpha(0.0);
    addEventListener(MouseEvent::MOUSE_DOWN, this, [this](const Event&) { onPress(); });
    addEventListener(MouseEvent::MOUSE_WHEEL, this, [this](const Event&) { onWheel(); });
}

ScrollView::~ScrollView() {
    Stage::removeListenersOfOwner(dragOwner());
}

DisplayObjectPtr ScrollView::removeChildScroll(const DisplayObject* node) {
    return contentContainer->removeChild(node);
}

void ScrollView::setContentHeight(double height) {
    contentHeigth = MathUtils::toInt32(height);
    placeContent();
}

void ScrollView::setListPosition(double value) {
    value = MathUtils::clamp(value, 0.0, 1.0);
    if (value == _contentPosition || std::isnan(value))
        return;
    _contentPosition = value;
    placeContent();
}

double ScrollView::tweenValue(const QString& name) const {
    if (name == LIST_POSITION)
        return _contentPosition;
    return ResizableSprite::tweenValue(name);
}

void ScrollView::setTweenValue(const QString& name, double value) {
    if (name == LIST_POSITION)
        setListPosition(value);
    else
        ResizableSprite::setTweenValue(name, value);
}

void ScrollView::dispose() {
    ZTween::remove(this);
    ZTween::remove(m_indicator.get());
    m_hideTimer.stop();
    endDrag();
    removeEventListener(MouseEvent::MOUSE_DOWN, this);
    removeEventListener(MouseEvent::MOUSE_WHEEL, this);
}

void ScrollView::redrawWidth() {
    m_background->setWidth(_width);
    m_clip->setWidth(_width);
    m_indicator->setWidth(indicatorThickness());
    m_indicator->setX(_width - indicatorThickness() - indicatorMargin());
}

void ScrollView::redrawHeight() {
    m_background->setHeight(std::max(_height, static_cast<double>(contentHeigth)));
    m_clip->setHeight(_height);
    m_indicator->setY(indicatorMargin());
    m_indicator->setHeight(_height - 2.0 * indicatorMargin());
}

void ScrollView::placeContent() {
    const double content = contentHeigth;
    contentContainer->setY(std::round(MathUtils::map(_contentPosition, 0.0, 1.0, 0.0, _height - content, true)));
    m_indicator->setPosition(_contentPosition);
    m_indicator->setPickerScale(_height / content);
    m_background->setHeight(std::max(_height, content));
    if (content > _height && isSliderHidden)
        showSlider();
    else if (content <= _height && !isSliderHidden)
        hideSlider();
    onContentPlaced();
}

void ScrollView::showSlider() {
    ZTween::remove(m_indicator.get());
    if (isPreparing)
        m_indicator->setAlpha(1.0);
    else
        ZTween::add(m_indicator.get(), {{ALPHA, 1.0}}, {.time = TIME_SHOW_SLIDER});
    isSliderHidden = false;
    if (m_autoHideSlider)
        m_hideTimer.start(TIME_BEFORE_HIDING_SLIDER * 1000.0, [this] { hideSlider(); });
}

void ScrollView::hideSlider() {
    ZTween::remove(m_indicator.get());
    if (isPreparing)
        m_indicator->setAlpha(0.0);
    else
        ZTween::add(m_indicator.get(), {{ALPHA, 0.0}}, {.time = TIME_HIDE_SLIDER});
    isSliderHidden = true;
    m_hideTimer.stop();
}

void ScrollView::onPress() {
    ZTween::remove(this, LIST_POSITION);
    // An inner view that scrolls, or a slider being grabbed, has the press.
    if (isDragging || contentHeigth <= _height || stage() == nullptr || stage()->pointerEventClaimer() != nullptr)
        return;
    stage()->claimPointerEvent(this);
    startingDragPoint = QPointF(mouseX(), mouseY());
    isDragging = true;
    isDraggingWithinThreshold = true;
    stage()->addEventListener(MouseEvent::MOUSE_MOVE, dragOwner(), [this](const Event&) { onDragMove(); });
    stage()->addEventListener(MouseEvent::MOUSE_UP, dragOwner(), [this](const Event&) { onDragRelease(); });
    lastDragTime = clockMs();
    lastDragY = mouseY();
}

void ScrollView::onDragMove() {
    const double y = mouseY();
    if (isDraggingWithinThreshold) {
        // Travel either way counts: a finger moving up scrolls as well as one moving down.
        const double dx = std::trunc(mouseX() - startingDragPoint.x());
        const double dy = std::trunc(y - startingDragPoint.y());
        if ((m_dragHorizontal && std::abs(dx) > DRAG_MOVE_THRESHOLD) ||
            (m_dragVertical && std::abs(dy) > DRAG_MOVE_THRESHOLD)) {
            isDraggingWithinThreshold = false;
            startingDragPosition = _contentPosition;
            contentContainer->setMouseChildren(false);
            speedMedian = std::make_unique<AttenuatedNumber>(2.0, 0.0, 0.0);
        }
    }
    if (isDraggingWithinThreshold)
        return;
    setListPosition(startingDragPosition - (y - startingDragPoint.y()) / (contentHeigth - _height));
    const int32_t now = clockMs();
    // A move in the same millisecond as the last one leaves the speed as it is; its travel counts
    // towards the next move's speed.
    if (now == lastDragTime)
        return;
    if (speedMedian)
        speedMedian->setTarget((y - lastDragY) / (now - lastDragTime));
    lastDragTime = now;
    lastDragY = y;
}

void ScrollView::onDragRelease() {
    // The speed is only sampled on moves; a finger that rested longer than the fling's own window
    // before lifting has no speed left, so it does not fling.
    const bool rested = clockMs() - lastDragTime > FLING_WINDOW_MS;
    double speed = 0.0;
    const bool fling = speedMedian && !rested && std::abs(speedMedian->current()) > 0.1;
    if (fling)
        speed = speedMedian->current();
    const double travel = contentHeigth - _height;
    endDrag();
    if (fling && travel > 0.0) {
        ZTween::add(this, {{LIST_POSITION, _contentPosition - (speed * FLING_WINDOW_MS) / travel}},
                    {.time = 1.0, .transition = Equations::cubicOut});
    }
}

void ScrollView::onWheel() {
    // A held finger owns the content; content that fits does not scroll.
    const double travel = contentHeigth - _height;
    if (isDragging || travel <= 0.0 || stage() == nullptr || stage()->pointerEventClaimer() != nullptr)
        return;
    // The innermost view that can scroll takes the notch, also at its end.
    stage()->claimPointerEvent(this);
    const double delta = stage()->wheelDelta();
    if (!std::isfinite(delta) || delta == 0.0)
        return;
    // Positive steps turn the wheel away from the user, which shows what lies above.
    scrollBy(-delta * WHEEL_STEP * AppUtils::getScreenDensityScale());
}

bool ScrollView::canScroll() const {
    return contentHeigth > _height;
}

void ScrollView::scrollBy(double units) {
    const double travel = contentHeigth - _height;
    if (isDragging || travel <= 0.0 || !std::isfinite(units))
        return;
    // A step while the last one is still easing goes on from where that one was heading, so a
    // quick spin adds up; one during a fling starts from where the content is.
    const double wheelTarget = runningWheelTarget();
    const double from = std::isnan(wheelTarget) ? _contentPosition : wheelTarget;
    scrollTo(from + units / travel);
}

void ScrollView::scrollTo(double position) {
    if (isDragging || !canScroll() || std::isnan(position))
        return;
    const double target = MathUtils::clamp(position, 0.0, 1.0);
    ZTween::remove(this, LIST_POSITION);
    m_wheelTarget = target;
    if (target == _contentPosition)
        return;
    // Shown at once, as a drag's first move shows it, though the tween moves the content next frame.
    if (isSliderHidden)
        showSlider();
    ZTween::add(this, {{LIST_POSITION, target}}, {.time = TIME_WHEEL_SCROLL, .transition = Equations::cubicOut});
}

void ScrollView::scrollIntoView(const DisplayObject& node, bool animated) {
    const double travel = contentHeigth - _height;
    if (travel <= 0.0 || !contentContainer->contains(&node))
        return;
    // The node's box in content coordinates, against the part of the content in view.
    const QRectF box = node.getRect(contentContainer.get());
    const double top = _contentPosition * travel;
    double wanted = top;
    if (box.height() >= _height || box.top() < top)
        wanted = box.top();
    else if (box.bottom() > top + _height)
        wanted = box.bottom() - _height;
    if (wanted == top && std::isnan(runningWheelTarget()))
        return;
    if (animated) {
        scrollTo(wanted / travel);
    } else {
        ZTween::remove(this, LIST_POSITION);
        m_wheelTarget = std::numeric_limits<double>::quiet_NaN();
        setListPosition(wanted / travel);
    }
}

double ScrollView::runningWheelTarget() const {
    if (std::isnan(m_wheelTarget))
        return m_wheelTarget;
    // Only a tween that is still heading for the wheel's target counts; a fling or the owner's own
    // tween may have replaced it.
    for (const ZTween* tween : ZTween::getTweens(this, LIST_POSITION)) {
        for (const ZTweenProperty& property : tween->properties()) {
            if (property.name == LIST_POSITION && property.valueComplete == m_wheelTarget)
                return m_wheelTarget;
        }
    }
    return std::numeric_limits<double>::quiet_NaN();
}

void ScrollView::endDrag() {
    Stage::removeListenersOfOwner(dragOwner());
    isDragging = false;
    isDraggingWithinThreshold = false;
    contentContainer->setMouseChildren(true);
    speedMedian.reset();
    lastDragTime = 0;
    lastDragY = 0.0;
}

} // namespace tessaru
