#pragma once

#include <QFont>
#include <QString>
#include <QStringList>

class QPaintDevice;

namespace tessaru {

// The embedded fonts under the names text nodes ask for. The files come with the application (in
// the assets' fonts folder) and are registered by the platform's FontRegistry; this is the
// interface kit's view of them. The constants are for reference: callers may write the names.
class FontLibrary {
public:
    FontLibrary() = delete;

    // Captions, titles and body text; the romanization on the game pieces.
    static constexpr const char* DROID_SANS = "DroidSans";
    // The same face, registered again for the editable text field.
    static constexpr const char* DROID_SANS_EDITABLE = "DroidSansEditable";
    // The main page's title.
    static constexpr const char* HELVETICA_LIGHT_CONDENSED = "HelveticaLightCondensed";
    // Packaged; no screen uses it.
    static constexpr const char* HELVETICA_BOLD_CONDENSED = "HelveticaBoldCondensed";
    // The kana on the game pieces.
    static constexpr const char* MS_MINCHO = "MSMincho";
    // The alternate kana face on the game pieces.
    static constexpr const char* DROID_SANS_JAPANESE = "DroidSansJapanese";

    // Registers the fonts of <assetsDir>/fonts (default: AssetPaths::assetsDir()); needs a
    // QGuiApplication. False when a file is missing (each failure is logged).
    static bool registerFonts(const QString& assetsDir = {});
    [[nodiscard]] static QStringList names();
    [[nodiscard]] static bool isRegistered(const QString& name);
    // The font of a registered name at a size in device pixels; lay text out on layoutDevice().
    [[nodiscard]] static QFont font(const QString& name, double pixelSize);
    [[nodiscard]] static QPaintDevice* layoutDevice();
    // The same font sized in whole pixels, for drawText straight on a QPainter (whatever the DPI of
    // the image painted on) and QFontMetricsF without a device.
    [[nodiscard]] static QFont paintFont(const QString& name, double pixelSize);
    // Lays out and draws a few characters (Latin and kana) in the font of `name`, so that the
    // first text a page sets in it pays no font look-up or glyph cache set-up. Idle-time work.
    static void warmUp(const QString& name);
};

} // namespace tessaru
