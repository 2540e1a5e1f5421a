#include "ui/CharacterFormat.h"

#include "ui/FontLibrary.h"

#include <QColor>
#include <QGuiApplication>
#include <QScreen>

#include <algorithm>
#include <cmath>

namespace tessaru {

namespace {
constexpr const char* kDefaultFont = "DroidSans";

// Text is laid out without a paint device, at the application's default resolution: Qt drops a
// font's letter spacing when the layout's device has another resolution. A font's point size is
// therefore derived from the pixel size at that resolution (the one QFont itself assumes).
double defaultDpi() {
    if (QCoreApplication::testAttribute(Qt::AA_Use96Dpi))
        return 96.0;
    if (const QScreen* screen = QGuiApplication::primaryScreen())
        return std::round(screen->logicalDotsPerInchY());
    return 100.0;
}
} // namespace

QFont CharacterFormat::font() const {
    const double px = fontSize > 0 && std::isfinite(fontSize) ? fontSize : 1.0;
    QFont f = FontLibrary::font(fontName.isEmpty() ? QString::fromLatin1(kDefaultFont) : fontName, px);
    f.setPointSizeF(px * 72.0 / defaultDpi());
    const double spacing = trackingLeft + trackingRight;
    f.setLetterSpacing(QFont::AbsoluteSpacing, std::isfinite(spacing) ? spacing : 0.0);
    if (cffHinting == QLatin1String("none"))
        f.setHintingPreference(QFont::PreferNoHinting);
    return f;
}

QTextCharFormat CharacterFormat::charFormat() const {
    QTextCharFormat format;
    format.setFont(font(), QTextCharFormat::FontPropertiesAll);
    QColor c = QColor::fromRgb(color & 0xFFFFFFu);
    c.setAlphaF(static_cast<float>(std::isfinite(alpha) ? std::clamp(alpha, 0.0, 1.0) : 1.0));
    format.setForeground(c);
    return format;
}

} // namespace tessaru
