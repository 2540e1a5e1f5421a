/*
 * Turns presses, drags and wheel steps into a position from 0 to 1 and lays the picker out from
 * it. Changes to the position, the picker's size or the width end in placePicker(), which moves
 * the visible picker, the holder and the invisible hit box together. A press on the hit box puts
 * move and release listeners on the stage, where they stay until endDrag(). Only user input
 * dispatches the event, so an owner may set the position from its handler without a loop.
 */
#include "ui/Slider.h"

#include "display/DisplayEvents.h"
#include "display/Stage.h"
#include "foundation/MathUtils.h"

#include <algorithm>
#include <cmath>

namespace tessaru {

// The hit box goes in last, over the holder's decorations, and takes the presses at alpha 0.
Slider::Slider(const DisplayObject* wheelTarget) : m_listensToWheel(wheelTarget != nullptr) {
    _width = 20.0;
    m_background = addChild(std::make_shared<Box>(_width, _height, _backgroundColor));
    m_picker = addChild(std::make_shared<Box>(_width, _height, _pickerColor));
    m_holder = addChild(std::make_shared<Sprite>());
    m_hitter = addChild(std::make_shared<Box>(_width, _height));
    m_hitter->setAlpha(0.0);
    m_hitter->setUseHandCursor(true);
    m_hitter->addEventListener(MouseEvent::MOUSE_DOWN, this, [this](const Event&) { onPickerPress(); });
    m_background->setAlpha(_backgroundAlpha);
    m_picker->setAlpha(_pickerAlpha);
    redrawWidth();
    redrawHeight();
}

Slider::~Slider() {
    // The stage may be gone already: remove by owner from whichever stages are alive.
    Stage::removeListenersOfOwner(dragOwner());
    Stage::removeListenersOfOwner(this);
}

void Slider::setPosition(double value) {
    // NaN (from a range of no length, or a caller's division) keeps the picker where it is.
    if (value == _position || std::isnan(value))
        return;
    _position = MathUtils::clamp(value, 0.0, 1.0);
    placePicker();
}

double Slider::value() const {
    return MathUtils::map(_position, 0.0, 1.0, _minValue, _maxValue, true);
}

// With the default range 0…100, 25 gives position 0.25 and 130 is held at 1.
void Slider::setValue(double value) {
    setPosition(MathUtils::map(value, _minValue, _maxValue, 0.0, 1.0, true));
}

void Slider::setPickerScale(double value) {
    if (value == _pickerScale)
        return;
    _pickerScale = value;
    placePicker();
}

void Slider::setMinPickerSize(double value) {
    if (value == _minPickerSize)
        return;
    _minPickerSize = value;
    placePicker();
}

void Slider::setMaxPickerSize(double value) {
    if (value == _maxPickerSize)
        return;
    _maxPickerSize = value;
    placePicker();
}

void Slider::setRoundPickerPosition(bool value) {
    if (value == _roundPickerPosition)
        return;
    _roundPickerPosition = value;
    placePicker();
}

void Slider::setPickerColor(int32_t value) {
    _pickerColor = value;
    m_picker->setColor(value);
}

void Slider::setPickerAlpha(double value) {
    _pickerAlpha = value;
    m_picker->setAlpha(value);
}

void Slider::setBackgroundColor(int32_t value) {
    _backgroundColor = value;
    m_background->setColor(value);
}

void Slider::setBackgroundAlpha(double value) {
    _backgroundAlpha = value;
    m_background->setAlpha(value);
}

// The wheel is heard on the stage, not on the hit box, so onWheel() checks the flag itself.
void Slider::setEnabled(bool value) {
    _enabled = value;
    m_hitter->setMouseEnabled(value);
}

void Slider::redrawWidth() {
    m_background->setWidth(_width);
    placePicker();
}

void Slider::redrawHeight() {
    m_background->setHeight(_height);
    m_picker->setHeight(_height);
    m_hitter->setY(-_hitMargin);
    m_hitter->setHeight(_height + 2.0 * _hitMargin);
}

double Slider::pickerLength() const {
    // The bar's width is applied last and beats the minimum: by default a bar of 200 gets a picker
    // of 20, one of 50 gets 10 rather than 5, one of 8 gets 8.
    double length = std::min(MathUtils::clamp(_pickerScale * _width, _minPickerSize, _maxPickerSize), _width);
    return _roundPickerPosition ? std::round(length) : length;
}

void Slider::placePicker() {
    const double length = pickerLength();
    // The travel is the width less the picker, so position 1 ends flush with the bar: width 200,
    // length 20 and position 0.5 give x 90 and a hit box from 88 to 112.
    double x = _position * (_width - length);
    if (_roundPickerPosition)
        x = std::round(x);
    m_picker->setX(x);
    m_picker->setWidth(length);
    m_holder->setX(x);
    m_hitter->setX(x - _hitMargin);
    m_hitter->setWidth(length + 2.0 * _hitMargin);
}

void Slider::onAddedToStage() {
    ResizableSprite::onAddedToStage();
    // The stage is kept so that removal takes the listener off the one it was put on; the null
    // check prevents a second registration.
    if (m_listensToWheel && m_wheelStage == nullptr) {
        m_wheelStage = stage();
        m_wheelStage->addEventListener(MouseEvent::MOUSE_WHEEL, this, [this](const Event&) { onWheel(); });
    }
}

void Slider::onRemovedFromStage() {
    endDrag();
    if (m_wheelStage != nullptr) {
        m_wheelStage->removeEventListener(MouseEvent::MOUSE_WHEEL, this);
        m_wheelStage = nullptr;
    }
}

void Slider::onWheel() {
    if (!_enabled || m_wheelStage == nullptr)
        return;
    setPosition(_position - _wheelDeltaScale * m_wheelStage->wheelDelta());
    dispatchEvent(EVENT_POSITION_CHANGED_BY_USER);
}

void Slider::onPickerPress() {
    if (!_enabled || _isDragging || stage() == nullptr)
        return;
    // The picker's drag is the slider's: a scroll view around it does not scroll.
    stage()->claimPointerEvent(this);
    // Keeping the grab point stops the picker from jumping: at x 90, pressed at 95, the offset is
    // 5, and a move to 140 maps 135 of 180 to 0.75.
    draggingOffset = mouseX() - m_picker->x();
    _isDragging = true;
    stage()->addEventListener(MouseEvent::MOUSE_MOVE, dragOwner(), [this](const Event&) { onDragMove(); });
    stage()->addEventListener(MouseEvent::MOUSE_UP, dragOwner(), [this](const Event&) { onDragRelease(); });
}

void Slider::onDragMove() {
    const double p = MathUtils::map(mouseX() - draggingOffset, 0.0, _width - pickerLength(), 0.0, 1.0, true);
    if (p != _position) {
        setPosition(p);
        dispatchEvent(EVENT_POSITION_CHANGED_BY_USER);
    }
}

void Slider::onDragRelease() {
    // Takes in the release point, which may differ from the last move.
    onDragMove();
    endDrag();
}

void Slider::endDrag() {
    // Removal from the stage also comes here, with or without a drag. The separate owner key
    // leaves the wheel listener in place.
    if (!_isDragging)
        return;
    _isDragging = false;
    Stage::removeListenersOfOwner(dragOwner());
}

} // namespace tessaru
