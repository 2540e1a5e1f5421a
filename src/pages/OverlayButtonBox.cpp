/*
 * Builds the parts that button overlays share and turns a press into an event. Layout is deferred:
 * setArea and onAddedToStage queue redraw, which the subclass implements, and placeBox is there
 * for it to position the box and its shadow together. A press runs through onButtonDown, which
 * stores the index and value and then dispatches.
 */
#include "pages/OverlayButtonBox.h"

#include "display/DisplayEvents.h"
#include "foundation/AppUtils.h"
#include "ui/RenderUtils.h"

namespace tessaru {

OverlayButtonBox::OverlayButtonBox(const QStringList& buttonCaptions, const QVariantList& buttonValues, bool autoClose)
    : _autoClose(autoClose), _buttonValues(buttonValues) {
    const double d = AppUtils::getScreenDensityScale();
    // The box's drop shadow: 1 × d straight down, black at 50 %, blur 6 × d.
    m_shadow = addChild(std::make_shared<BoxShadow>(4 * d, 6 * d, 1 * d, 0x000000, 0.5));
    m_box = addChild(std::make_shared<RoundedBox>(100, 100, RECTANGLE_COLOR, 4 * d));
    m_buttonContainer = addChild(std::make_shared<Sprite>());
    for (qsizetype i = 0; i < buttonCaptions.size(); ++i) {
        auto button = m_buttonContainer->addChild(std::make_shared<FormButton>(buttonCaptions[i]));
        const auto index = static_cast<std::size_t>(i);
        button->addEventListener(MouseEvent::MOUSE_DOWN, this, [this, index](const Event&) { onButtonDown(index); });
        m_buttons.push_back(std::move(button));
    }
}

void OverlayButtonBox::setArea(double x, double y, double width, double height) {
    // The fields start at 0, so a first area of all zeros queues nothing here; onAddedToStage
    // queues a layout in any case.
    if (x == _x && y == _y && width == _width && height == _height)
        return;
    _x = x;
    _y = y;
    _width = width;
    _height = height;
    requestRedraw();
}

void OverlayButtonBox::onAddedToStage() {
    requestRedraw();
}

void OverlayButtonBox::requestRedraw() {
    RenderUtils::addFunction(this, &OverlayButtonBox::redraw);
}

void OverlayButtonBox::placeBox(double top, double h) {
    m_box->setX(_x);
    m_box->setY(top);
    m_box->setWidth(_width);
    m_box->setHeight(h);
    m_shadow->setBox(QRectF(_x, top, _width, h));
}

void OverlayButtonBox::onButtonDown(std::size_t index) {
    _clickedButton = static_cast<int32_t>(index);
    // With three captions and two values, a press on index 2 is past the end and stores a null
    // QVariant. Both fields are set before the dispatch, so a listener can read them through the
    // getters.
    _clickedValue = index < static_cast<std::size_t>(_buttonValues.size())
                        ? _buttonValues[static_cast<qsizetype>(index)]
                        : QVariant();
    dispatchEvent(QString::fromLatin1(EVENT_BUTTON_CLICKED));
}

// The clicked index and value are kept and can still be read afterwards.
void OverlayButtonBox::destroy() {
    for (const auto& button : m_buttons) {
        button->removeEventListeners(this);
        button->dispose();
        button->removeFromParent();
    }
    m_buttons.clear();
    _buttonValues.clear();
}

} // namespace tessaru
