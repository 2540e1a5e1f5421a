#pragma once

#include "display/DisplayObject.h"

#include <QString>
#include <QStringList>

#include <memory>

class QSvgRenderer;

namespace tessaru {

// The vector icons of the interface by name, drawn from the SVG files in the assets' icons folder.
// Every create() makes a new node at the icon's natural size (its view box, in units) that its
// user scales: an SvgImage, or for the two stretchable backgrounds a SlicedSvgImage whose corners
// keep their shape when width and height are set. Documents are parsed once and shared.
class SymbolLibrary {
public:
    SymbolLibrary() = delete;

    static constexpr const char* ICON_PLAY = "play";
    static constexpr const char* ICON_PLUS = "plus";
    static constexpr const char* ICON_INFO = "info";
    static constexpr const char* ICON_BRACKET_PREVIOUS = "bracket_previous";
    static constexpr const char* ICON_BRACKET_NEXT = "bracket_next";
    static constexpr const char* ICON_FORM_CHECK_DESELECTED = "form_check_deselected";
    static constexpr const char* ICON_FORM_CHECK_SELECTED = "form_check_selected";
    static constexpr const char* ICON_FORM_OPTION_DESELECTED = "form_option_deselected";
    static constexpr const char* ICON_FORM_OPTION_SELECTED = "form_option_selected";
    // Stretched to a form button's size.
    static constexpr const char* ICON_FORM_BUTTON = "form_button";
    // Stretched to a text input field's size.
    static constexpr const char* ICON_FORM_INPUTFIELD_BACKGROUND = "form_inputfield_background";
    // White marks, tinted by their users.
    static constexpr const char* ICON_RIGHT = "right";
    static constexpr const char* ICON_WRONG = "wrong";
    static constexpr const char* ICON_SETTINGS = "settings";
    static constexpr const char* ICON_CLOSE = "close";
    static constexpr const char* ICON_STATS = "stats";
    // The page viewer's dialog warning sign.
    static constexpr const char* ICON_WARNING = "warning";

    // A new node of the named icon; null (and an error line) for a name the library lacks.
    [[nodiscard]] static std::shared_ptr<DisplayObject> create(const QString& name);
    [[nodiscard]] static QStringList names();
    // The shared parsed document of an icon (null for an unknown name).
    [[nodiscard]] static std::shared_ptr<QSvgRenderer> renderer(const QString& name);
};

} // namespace tessaru
