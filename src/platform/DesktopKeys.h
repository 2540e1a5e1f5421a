#pragma once

#include <Qt>

namespace tessaru {

// How a desktop window's keys and mouse buttons reach the stage. Back is Escape, Alt+Left, the
// phone's back key and, outside a text field, Backspace; while a text field has the focus,
// Escape and Backspace are the field's (Escape ends editing). Page Up comes as KeyCode::PAGE_UP,
// since Qt's Page Up has the back key's number. Every other key keeps Qt's code.
class DesktopKeys {
public:
    DesktopKeys() = delete;

    // The stage key code for a Qt key press or release.
    [[nodiscard]] static int toStage(int qtKey, Qt::KeyboardModifiers modifiers, bool textFocused);
    // Whether a mouse button means back (the "back" side button).
    [[nodiscard]] static bool isBackButton(Qt::MouseButton button);
};

} // namespace tessaru
