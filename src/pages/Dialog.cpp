/*
 * Builds a message box from title, text, optional icon and buttons, and lays it out whenever
 * redraw() runs. The layout goes in two passes: horizontal positions and widths first, then the
 * heights that result are summed into the box height, from which the vertical positions follow.
 */
#include "pages/Dialog.h"

#include "foundation/AppUtils.h"

#include <cmath>

namespace tessaru {

namespace {
double density() {
    return AppUtils::getScreenDensityScale();
}
} // namespace

double Dialog::ROUNDED_CORNER_RADIUS() {
    return 4 * density();
}
double Dialog::PADDING_RECTANGLE() {
    return 16 * density();
}
double Dialog::MARGIN_VERTICAL() {
    return 10 * density();
}
double Dialog::MARGIN_HORIZONTAL() {
    return 10 * density();
}
double Dialog::MARGIN_BUTTONS() {
    return 10 * density();
}

Dialog::Dialog(const QString& title, const QString& message, const QStringList& buttonCaptions,
               const QVariantList& buttonValues, const SymbolClass& icon, bool autoClose)
    : OverlayButtonBox(buttonCaptions, buttonValues, autoClose) {
    m_title = addChild(std::make_shared<StyledTextSprite>(StyledTextSprite::SCALE_TITLE));
    m_title->setText(title);
    m_message = addChild(std::make_shared<StyledTextSprite>(1));
    m_message->setText(message);
    if (icon) {
        m_icon = icon();
        if (m_icon) {
            ColorTransform darker;
            // Negative offsets take 128 off each colour channel, so 200 becomes 72.
            darker.redOffset = darker.greenOffset = darker.blueOffset = -128;
            m_icon->setColorTransform(darker);
            m_icon->setScale(1.5 * density());
            addChild(m_icon);
        }
    }
}

void Dialog::redraw() {
    // Without buttons, size() - 1 would wrap around and front() would have no element to return.
    if (m_buttons.empty())
        return;
    const double d = density();
    const double p = PADDING_RECTANGLE();
    const double columnWidth = 30 * d;
    const double textRight = _width - p;

    const double titleX = _x + p + columnWidth + MARGIN_HORIZONTAL();
    m_title->setX(titleX);
    m_title->setWidth(textRight - titleX);
    m_message->setX(_x + p);
    // Both text widths must be set before the heights are read below, as wrapping can change them.
    m_message->setWidth(textRight - (_x + p));
    if (m_icon)
        m_icon->setX(_x + p + columnWidth / 2 - m_icon->width() / 2);

    double rowWidth = 0;
    for (const auto& button : m_buttons)
        rowWidth += button->width();
    // Three buttons 100 wide with gaps of 10 make a row of 320; with _x 10 and _width 400 it
    // starts at 50.
    rowWidth += MARGIN_BUTTONS() * static_cast<double>(m_buttons.size() - 1);
    double buttonX = _x + _width / 2 - rowWidth / 2;
    for (const auto& button : m_buttons) {
        button->setX(std::round(buttonX));
        buttonX += button->width() + MARGIN_BUTTONS();
    }

    const double titleHeight = m_title->height();
    const double messageHeight = m_message->height();
    const double h = std::round(p + titleHeight + MARGIN_VERTICAL() + messageHeight + MARGIN_VERTICAL() +
                                m_buttons.front()->height() + p);
    const double top = std::round(_height / 2 - h / 2);
    placeBox(top, h);

    m_title->setY(top + p);
    // Seven tenths of the icon lie above the title's middle: an icon 30 high beside a title 20
    // high starts 11 above the title's top.
    if (m_icon)
        m_icon->setY(top + p + titleHeight * 0.5 - m_icon->height() * 0.7);
    m_message->setY(m_title->y() + titleHeight + MARGIN_VERTICAL());
    const double buttonY = std::round(m_message->y() + messageHeight + MARGIN_VERTICAL());
    for (const auto& button : m_buttons)
        button->setY(buttonY);
}

} // namespace tessaru
