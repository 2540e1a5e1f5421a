#pragma once

#include "pages/ButtonBoxViewer.h"
#include "pages/Dialog.h"

#include <QStringList>
#include <QVariantList>

namespace tessaru {

// The dialog layer: shows Dialog boxes (a second one replaces the first by a cross-fade).
class DialogViewer : public ButtonBoxViewer {
public:
    static constexpr const char* EVENT_CLICKED_BUTTON = "dialogButtonClicked";
    static constexpr const char* EVENT_CLOSED = "dialogClosed";
    [[nodiscard]] static double DIALOG_SIDE_MARGIN() { return SIDE_MARGIN(); }

    explicit DialogViewer(const DisplayObject* backgroundContainer);

    // `icon` makes the dialog's icon (empty for none). With autoClose a press closes the layer.
    void showDialog(const QString& title, const QString& message, const QStringList& buttonCaptions,
                    const QVariantList& buttonValues, const SymbolClass& icon, bool autoClose);
};

} // namespace tessaru
