/*
 * Passes font registration and look-up on to FontRegistry, adding a default assets folder,
 * whole-pixel sizing for direct painting and a warm-up drawing. It keeps no state: names() lists
 * constants whether or not registerFonts has run, while isRegistered asks the registry.
 */
#include "ui/FontLibrary.h"

#include "platform/FontRegistry.h"
#include "ui/AssetPaths.h"

#include <QDir>
#include <QImage>
#include <QPainter>
#include <QTextLayout>

#include <algorithm>

namespace tessaru {

bool FontLibrary::registerFonts(const QString& assetsDir) {
    const QString dir = assetsDir.isEmpty() ? AssetPaths::assetsDir() : assetsDir;
    return FontRegistry::registerFonts(QDir(dir).filePath(QStringLiteral("fonts")));
}

QStringList FontLibrary::names() {
    return {QString::fromLatin1(DROID_SANS),
            QString::fromLatin1(DROID_SANS_EDITABLE),
            QString::fromLatin1(HELVETICA_LIGHT_CONDENSED),
            QString::fromLatin1(HELVETICA_BOLD_CONDENSED),
            QString::fromLatin1(MS_MINCHO),
            QString::fromLatin1(DROID_SANS_JAPANESE)};
}

bool FontLibrary::isRegistered(const QString& name) {
    return FontRegistry::isRegistered(name);
}

QFont FontLibrary::font(const QString& name, double pixelSize) {
    return FontRegistry::font(name, pixelSize);
}

QFont FontLibrary::paintFont(const QString& name, double pixelSize) {
    QFont f = font(name, pixelSize);
    // Rounds to the nearest pixel, so 10.6 becomes 11. The floor of 1 is there because QFont
    // rejects a pixel size of zero, which 0.3 would round to.
    f.setPixelSize(std::max(1, qRound(pixelSize)));
    return f;
}

QPaintDevice* FontLibrary::layoutDevice() {
    return FontRegistry::layoutDevice();
}

void FontLibrary::warmUp(const QString& name) {
    QTextLayout layout(QStringLiteral("Ag 1 \u3042\u30A2"), font(name, 40), layoutDevice());
    layout.beginLayout();
    layout.createLine();
    layout.endLayout();
    QImage image(8, 8, QImage::Format_ARGB32_Premultiplied);
    QPainter painter(&image);
    // Layout alone rasterises no glyphs, hence the drawing into a scratch image that is then
    // dropped.
    layout.draw(&painter, QPointF(0, 0));
}

} // namespace tessaru
