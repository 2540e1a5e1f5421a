/*
 * Binds the shared button box layer to the dialog event names and wraps each request in a new
 * Dialog, which showBox() then displays.
 */
#include "pages/DialogViewer.h"

#include "pages/Dialog.h"

namespace tessaru {

DialogViewer::DialogViewer(const DisplayObject* backgroundContainer)
    : ButtonBoxViewer(backgroundContainer, EVENT_CLICKED_BUTTON, EVENT_CLOSED) {}

void DialogViewer::showDialog(const QString& title, const QString& message, const QStringList& buttonCaptions,
                              const QVariantList& buttonValues, const SymbolClass& icon, bool autoClose) {
    showBox(std::make_shared<Dialog>(title, message, buttonCaptions, buttonValues, icon, autoClose));
}

} // namespace tessaru
