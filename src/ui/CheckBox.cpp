/*
 * Gives the base button its two mark icons and, on a tap, flips the selection first, so the event
 * is chosen from the resulting state.
 */
#include "ui/CheckBox.h"

#include "ui/SymbolLibrary.h"

namespace tessaru {

CheckBox::CheckBox(const QString& caption, const QString& value)
    : MarkCaptionButton(caption, value, SymbolLibrary::ICON_FORM_CHECK_SELECTED,
                        SymbolLibrary::ICON_FORM_CHECK_DESELECTED) {}

void CheckBox::onTap() {
    setSelected(!_selected);
    dispatchEvent(_selected ? EVENT_SELECTED : EVENT_DESELECTED);
}

} // namespace tessaru
