/*
 * Translates Qt keys through one switch, consulting modifiers or text focus only where a key has
 * two meanings.
 */
#include "platform/DesktopKeys.h"

#include "display/DisplayEvents.h"

namespace tessaru {

int DesktopKeys::toStage(int qtKey, Qt::KeyboardModifiers modifiers, bool textFocused) {
    switch (qtKey) {
    case Qt::Key_Back:
        return KeyCode::BACK;
    case Qt::Key_PageUp:
        return KeyCode::PAGE_UP;
    case Qt::Key_Escape:
    case Qt::Key_Backspace:
        return textFocused ? qtKey : KeyCode::BACK;
    case Qt::Key_Left:
        // Only the Alt flag is tested, so Alt with further modifiers also means back.
        return modifiers.testFlag(Qt::AltModifier) ? KeyCode::BACK : qtKey;
    default:
        return qtKey;
    }
}

bool DesktopKeys::isBackButton(Qt::MouseButton button) {
    return button == Qt::BackButton;
}

} // namespace tessaru
