#pragma once

#include <QFont>
#include <QString>
#include <QStringList>

class QPaintDevice;

namespace tessaru {

// The application's embedded fonts, registered from the asset folder under the names the interface
// asks for: "MSMincho", "DroidSansJapanese", "DroidSans", "DroidSansEditable",
// "HelveticaLightCondensed", "HelveticaBoldCondensed", and "NotoColorEmoji". Only these files are
// used: a name that is not registered falls back to "DroidSans" (with a warning), never to a system
// font, and a character a font lacks comes from the colour emoji font, then "DroidSansJapanese".
class FontRegistry {
public:
    FontRegistry() = delete;

    // Registers every font file, each from `fontsDir` (normally <assets>/fonts) or, when missing
    // there, from `locate`; needs a QGuiApplication. Returns false, logging each failure, when a
    // file is missing or unreadable.
    static bool registerFonts(const QString& fontsDir);
    // The path of font file `file`: in `fontsDir` when it is there, else where its Debian package
    // puts it under one of the system's data folders (an installed game has no copies of its own);
    // the path in `fontsDir` when it is nowhere.
    [[nodiscard]] static QString locate(const QString& fontsDir, const QString& file);
    [[nodiscard]] static bool isRegistered(const QString& name);
    [[nodiscard]] static QStringList names();

    // The font of a registered name at a size in device pixels (fractions allowed). Lay text out
    // with `layoutDevice()` as the QTextLayout's paint device so that the size is kept exactly.
    [[nodiscard]] static QFont font(const QString& name, double pixelSize);
    // A paint device at 72 DPI, on which a font's point size equals its pixel size.
    [[nodiscard]] static QPaintDevice* layoutDevice();
};

} // namespace tessaru
