#pragma once

#include "ui/Box.h"
#include "ui/ResizableSprite.h"

#include <cstdint>
#include <memory>

namespace tessaru {

// A horizontal bar with a draggable picker: `position` 0…1 places the picker along the width
// (the height is the bar's thickness). Only the picker (plus a small margin) can be grabbed. With
// a wheel target the mouse wheel anywhere on the stage moves it too. Dispatches
// EVENT_POSITION_CHANGED_BY_USER when the user moves it.
class Slider final : public ResizableSprite {
public:
    static constexpr const char* EVENT_POSITION_CHANGED_BY_USER = "onPositionChangedByUser";

    // `wheelTarget` only switches the wheel input on; it is not kept.
    explicit Slider(const DisplayObject* wheelTarget = nullptr);
    ~Slider() override;

    using ResizableSprite::setPosition;
    // Clamped to [0, 1]; a change places the picker again.
    [[nodiscard]] double position() const { return _position; }
    void setPosition(double value);
    // position mapped onto [minValue, maxValue] (and back, clamped).
    [[nodiscard]] double value() const;
    void setValue(double value);
    [[nodiscard]] double minValue() const { return _minValue; }
    void setMinValue(double value) { _minValue = value; }
    [[nodiscard]] double maxValue() const { return _maxValue; }
    void setMaxValue(double value) { _maxValue = value; }
    [[nodiscard]] double wheelDeltaScale() const { return _wheelDeltaScale; }
    void setWheelDeltaScale(double value) { _wheelDeltaScale = value; }

    // The picker's length is pickerScale × width, kept within [minPickerSize, maxPickerSize] and
    // never longer than the bar.
    [[nodiscard]] double pickerScale() const { return _pickerScale; }
    void setPickerScale(double value);
    [[nodiscard]] double minPickerSize() const { return _minPickerSize; }
    void setMinPickerSize(double value);
    [[nodiscard]] double maxPickerSize() const { return _maxPickerSize; }
    void setMaxPickerSize(double value);
    [[nodiscard]] bool roundPickerPosition() const { return _roundPickerPosition; }
    void setRoundPickerPosition(bool value);

    [[nodiscard]] int32_t pickerColor() const { return _pickerColor; }
    void setPickerColor(int32_t value);
    [[nodiscard]] double pickerAlpha() const { return _pickerAlpha; }
    void setPickerAlpha(double value);
    [[nodiscard]] int32_t backgroundColor() const { return _backgroundColor; }
    void setBackgroundColor(int32_t value);
    [[nodiscard]] double backgroundAlpha() const { return _backgroundAlpha; }
    void setBackgroundAlpha(double value);

    [[nodiscard]] bool enabled() const { return _enabled; }
    void setEnabled(bool value);
    [[nodiscard]] bool isDragging() const { return _isDragging; }

    // Decorations placed on `holder` follow the picker.
    [[nodiscard]] const std::shared_ptr<Sprite>& holder() const { return m_holder; }
    [[nodiscard]] const std::shared_ptr<Box>& picker() const { return m_picker; }

protected:
    void redrawWidth() override;
    void redrawHeight() override;
    void onAddedToStage() override;
    void onRemovedFromStage() override;

    double _position{0.0};
    double _hitMargin{2.0};
    double _minPickerSize{10.0};
    double _maxPickerSize{10000.0};
    double _pickerScale{0.1};
    bool _roundPickerPosition{false};
    double _minValue{0.0};
    double _maxValue{100.0};
    double _wheelDeltaScale{0.01};
    int32_t _pickerColor{0xFFFFFF};
    double _pickerAlpha{1.0};
    int32_t _backgroundColor{0x333333};
    double _backgroundAlpha{1.0};
    bool _enabled{true};
    bool _isDragging{false};
    double draggingOffset{0.0};

private:
    void placePicker();
    [[nodiscard]] double pickerLength() const;
    void onPickerPress();
    void onDragMove();
    void onDragRelease();
    void endDrag();
    void onWheel();
    // Owner key of the drag listeners on the stage (the wheel listener is owned by `this`).
    [[nodiscard]] const void* dragOwner() const { return &_isDragging; }

    std::shared_ptr<Box> m_background;
    std::shared_ptr<Box> m_picker;
    std::shared_ptr<Sprite> m_holder;
    std::shared_ptr<Box> m_hitter;
    bool m_listensToWheel{false};
    Stage* m_wheelStage{nullptr};
};

} // namespace tessaru
