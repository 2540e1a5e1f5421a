/*
 * Binds the shared button box layer to the menu event names and wraps each request in a new
 * MenuDialog for showBox().
 */
#include "pages/MenuViewer.h"

#include "pages/MenuDialog.h"

namespace tessaru {

MenuViewer::MenuViewer(const DisplayObject* backgroundContainer)
    : ButtonBoxViewer(backgroundContainer, EVENT_CLICKED_BUTTON, EVENT_CLOSED) {}

void MenuViewer::showMenu(const QStringList& buttonCaptions, const QVariantList& buttonValues, bool autoClose) {
    showBox(std::make_shared<MenuDialog>(buttonCaptions, buttonValues, autoClose));
}

} // namespace tessaru
