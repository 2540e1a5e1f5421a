/*
 * Fits a slider into a vertical box by turning it and swapping its sides.
 */
#include "ui/VerticalSlider.h"

namespace tessaru {

VerticalSlider::VerticalSlider(const DisplayObject* wheelTarget) {
    m_slider = addChild(std::make_shared<Slider>(wheelTarget));
    m_slider->setRotation(90.0);
    m_slider->addEventListener(Slider::EVENT_POSITION_CHANGED_BY_USER, this,
                               [this](const Event&) { dispatchEvent(EVENT_POSITION_CHANGED_BY_USER); });
    redrawWidth();
    redrawHeight();
}

void VerticalSlider::redrawWidth() {
    // The turn puts the bar at x from -_width to 0; this shift moves it to 0 to _width.
    m_slider->setX(_width);
    m_slider->setHeight(_width);
}

void VerticalSlider::redrawHeight() {
    m_slider->setWidth(_height);
}

} // namespace tessaru
