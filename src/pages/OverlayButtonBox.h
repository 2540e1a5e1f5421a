#pragma once

#include "pages/BoxShadow.h"
#include "pages/PageViewerOverlayElement.h"
#include "ui/FormButton.h"
#include "ui/RoundedBox.h"

#include <QRectF>
#include <QStringList>
#include <QVariant>
#include <QVariantList>

#include <cstdint>
#include <memory>
#include <vector>

namespace tessaru {

// The part that dialogs and menus share: a white rounded box under a drop shadow, holding form
// buttons that act on pointer down. A press records the button's index and its value and
// dispatches "onButtonClicked" (again for every further press). The viewer gives the element an
// area in the layer's coordinates, which does not move the node; the element lays itself out in
// it from the render queue once it is displayed.
class OverlayButtonBox : public PageViewerOverlayElement {
public:
    static constexpr const char* EVENT_BUTTON_CLICKED = "onButtonClicked";
    static constexpr uint32_t RECTANGLE_COLOR = 0xFFFFFF;

    // Values pair with the captions by index; a button without a value reports null.
    OverlayButtonBox(const QStringList& buttonCaptions, const QVariantList& buttonValues, bool autoClose);

    // The area given by the viewer; a change queues a redraw.
    void setArea(double x, double y, double width, double height);
    [[nodiscard]] double areaX() const { return _x; }
    [[nodiscard]] double areaY() const { return _y; }
    [[nodiscard]] double areaWidth() const { return _width; }
    [[nodiscard]] double areaHeight() const { return _height; }

    [[nodiscard]] bool autoClose() const { return _autoClose; }
    // Null until a button was pressed.
    [[nodiscard]] QVariant getClickedButtonValue() const { return _clickedValue; }
    [[nodiscard]] int32_t clickedButton() const { return _clickedButton; }
    [[nodiscard]] const std::vector<std::shared_ptr<FormButton>>& buttons() const { return m_buttons; }
    [[nodiscard]] const std::shared_ptr<RoundedBox>& box() const { return m_box; }

    // Removes the buttons and forgets buttons and values.
    void destroy() override;

protected:
    void onAddedToStage() override;
    void requestRedraw();
    virtual void redraw() = 0;
    // Places the box at (_x, top) with the area's width and height h.
    void placeBox(double top, double h);

    double _x{0.0};
    double _y{0.0};
    double _width{0.0};
    double _height{0.0};
    bool _autoClose{false};
    int32_t _clickedButton{-1};
    QVariant _clickedValue;
    QVariantList _buttonValues;
    std::shared_ptr<BoxShadow> m_shadow;
    std::shared_ptr<RoundedBox> m_box;
    std::shared_ptr<Sprite> m_buttonContainer;
    std::vector<std::shared_ptr<FormButton>> m_buttons;

private:
    void onButtonDown(std::size_t index);
};

} // namespace tessaru
