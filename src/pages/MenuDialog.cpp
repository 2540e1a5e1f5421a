/*
 * Stacks the buttons in a padded column: the first loop of redraw() sets widths and sums heights,
 * the second places the buttons once the box's top is known.
 */
#include "pages/MenuDialog.h"

#include "foundation/AppUtils.h"

#include <cmath>

namespace tessaru {

double MenuDialog::PADDING_RECTANGLE() {
    return 16 * AppUtils::getScreenDensityScale();
}

MenuDialog::MenuDialog(const QStringList& buttonCaptions, const QVariantList& buttonValues, bool autoClose)
    : OverlayButtonBox(buttonCaptions, buttonValues, autoClose) {}

void MenuDialog::redraw() {
    const double p = PADDING_RECTANGLE();
    const double buttonX = std::round(_x + p);
    const double buttonWidth = std::round(_width - 2 * p);
    double h = 2 * p;
    for (const auto& button : m_buttons) {
        button->setX(buttonX);
        button->setWidth(buttonWidth);
        h += button->height();
    }
    const double top = std::round(_height / 2 - h / 2);
    placeBox(top, h);
    // With padding 16 and three buttons 40 high in an area 600 high, the box is 152 high, its top
    // 224, and the buttons sit at 240, 280 and 320.
    double y = top + p;
    for (const auto& button : m_buttons) {
        button->setY(std::round(y));
        y += button->height();
    }
}

} // namespace tessaru
