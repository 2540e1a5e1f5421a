#pragma once

#include "pages/ButtonBoxViewer.h"

#include <QStringList>
#include <QVariantList>

namespace tessaru {

// The menu layer: shows MenuDialog boxes (a second one replaces the first by a cross-fade).
class MenuViewer : public ButtonBoxViewer {
public:
    static constexpr const char* EVENT_CLICKED_BUTTON = "menuButtonClicked";
    static constexpr const char* EVENT_CLOSED = "menuClosed";
    [[nodiscard]] static double MENU_SIDE_MARGIN() { return SIDE_MARGIN(); }

    explicit MenuViewer(const DisplayObject* backgroundContainer);

    // With autoClose a press closes the layer.
    void showMenu(const QStringList& buttonCaptions, const QVariantList& buttonValues, bool autoClose);
};

} // namespace tessaru
