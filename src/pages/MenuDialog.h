#pragma once

#include "pages/OverlayButtonBox.h"

namespace tessaru {

// A menu: a column of buttons as wide as the box, stacked without gaps, the box centred
// vertically in the area the viewer gives it.
class MenuDialog : public OverlayButtonBox {
public:
    [[nodiscard]] static double PADDING_RECTANGLE();
    static constexpr double MARGIN_BUTTONS = 0.0;

    MenuDialog(const QStringList& buttonCaptions, const QVariantList& buttonValues, bool autoClose);

protected:
    void redraw() override;
};

} // namespace tessaru
