/*
 * Wraps a Slider and gives it an upright shape. The accessors pass straight through to the inner
 * slider and nothing is cached here, so a change made directly on that slider shows up in these
 * getters at once. Only the size is handled by this class, through the two redraw overrides.
 */
#pragma once

#include "ui/ResizableSprite.h"
#include "ui/Slider.h"

#include <memory>

namespace tessaru {

// A Slider turned 90° clockwise: position 0 is at the top. Its width is the bar's thickness and
// its height the bar's length. Re-dispatches the slider's EVENT_POSITION_CHANGED_BY_USER.
class VerticalSlider final : public ResizableSprite {
public:
    // The same constant as the slider's, so a listener can use either name.
    static constexpr const char* EVENT_POSITION_CHANGED_BY_USER = Slider::EVENT_POSITION_CHANGED_BY_USER;

    explicit VerticalSlider(const DisplayObject* wheelTarget = nullptr);

    using ResizableSprite::setPosition;
    [[nodiscard]] double position() const { return m_slider->position(); }
    // This overload would hide the base class's setPosition; the using declaration above keeps
    // both callable. This one moves the picker, not the sprite.
    void setPosition(double value) { m_slider->setPosition(value); }
    [[nodiscard]] double value() const { return m_slider->value(); }
    void setValue(double value) { m_slider->setValue(value); }
    [[nodiscard]] double minValue() const { return m_slider->minValue(); }
    void setMinValue(double value) { m_slider->setMinValue(value); }
    [[nodiscard]] double maxValue() const { return m_slider->maxValue(); }
    void setMaxValue(double value) { m_slider->setMaxValue(value); }
    [[nodiscard]] double wheelDeltaScale() const { return m_slider->wheelDeltaScale(); }
    void setWheelDeltaScale(double value) { m_slider->setWheelDeltaScale(value); }
    [[nodiscard]] double pickerScale() const { return m_slider->pickerScale(); }
    void setPickerScale(double value) { m_slider->setPickerScale(value); }
    // The slider's picker size is measured along its bar, which runs vertically here, hence a
    // height.
    [[nodiscard]] double minPickerHeight() const { return m_slider->minPickerSize(); }
    void setMinPickerHeight(double value) { m_slider->setMinPickerSize(value); }
    [[nodiscard]] double maxPickerHeight() const { return m_slider->maxPickerSize(); }
    void setMaxPickerHeight(double value) { m_slider->setMaxPickerSize(value); }
    [[nodiscard]] int32_t pickerColor() const { return m_slider->pickerColor(); }
    void setPickerColor(int32_t value) { m_slider->setPickerColor(value); }
    [[nodiscard]] double pickerAlpha() const { return m_slider->pickerAlpha(); }
    void setPickerAlpha(double value) { m_slider->setPickerAlpha(value); }
    [[nodiscard]] int32_t backgroundColor() const { return m_slider->backgroundColor(); }
    void setBackgroundColor(int32_t value) { m_slider->setBackgroundColor(value); }
    [[nodiscard]] double backgroundAlpha() const { return m_slider->backgroundAlpha(); }
    void setBackgroundAlpha(double value) { m_slider->setBackgroundAlpha(value); }
    [[nodiscard]] bool enabled() const { return m_slider->enabled(); }
    void setEnabled(bool value) { m_slider->setEnabled(value); }
    [[nodiscard]] bool isDragging() const { return m_slider->isDragging(); }

    // Returns a reference to the member; copy the pointer to keep the slider alive beyond this
    // object.
    [[nodiscard]] const std::shared_ptr<Slider>& slider() const { return m_slider; }

protected:
    // Because of the quarter turn, this sprite's width corresponds to the slider's thickness and
    // its height to the slider's length.
    void redrawWidth() override;
    void redrawHeight() override;

private:
    // The accessors dereference this without a check, so the constructor has to set it and it must
    // stay set.
    std::shared_ptr<Slider> m_slider;
};

} // namespace tessaru
