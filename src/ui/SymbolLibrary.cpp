/*
 * Turns an icon name into a new display node over an SVG document that is parsed on first use and
 * then shared. A fixed table decides which names exist and which node class create() builds, and
 * renderer() keeps the documents in a cache that lasts for the whole run. Both give null for a
 * name outside the table, but only create() reports it.
 */
#include "ui/SymbolLibrary.h"

#include "display/SvgImage.h"
#include "foundation/Console.h"
#include "ui/AssetPaths.h"
#include "ui/SlicedSvgImage.h"

#include <QMarginsF>
#include <QSvgRenderer>

#include <map>
#include <optional>

namespace tessaru {

namespace {

struct Icon {
    const char* name;
    // Nine-part insets (document units) of the stretchable backgrounds.
    std::optional<QMarginsF> slices;
};

// A new icon needs a row here as well as its constant, since lookups and names() read this table.
// Giving it insets makes it stretchable.
const Icon kIcons[] = {
    {SymbolLibrary::ICON_PLAY, {}},
    {SymbolLibrary::ICON_PLUS, {}},
    {SymbolLibrary::ICON_INFO, {}},
    {SymbolLibrary::ICON_BRACKET_PREVIOUS, {}},
    {SymbolLibrary::ICON_BRACKET_NEXT, {}},
    {SymbolLibrary::ICON_FORM_CHECK_DESELECTED, {}},
    {SymbolLibrary::ICON_FORM_CHECK_SELECTED, {}},
    {SymbolLibrary::ICON_FORM_OPTION_DESELECTED, {}},
    {SymbolLibrary::ICON_FORM_OPTION_SELECTED, {}},
    {SymbolLibrary::ICON_FORM_BUTTON, QMarginsF(8, 8, 8, 8)},
    {SymbolLibrary::ICON_FORM_INPUTFIELD_BACKGROUND, QMarginsF(7, 7, 7, 7)},
    {SymbolLibrary::ICON_RIGHT, {}},
    {SymbolLibrary::ICON_WRONG, {}},
    {SymbolLibrary::ICON_SETTINGS, {}},
    {SymbolLibrary::ICON_CLOSE, {}},
    {SymbolLibrary::ICON_STATS, {}},
    {SymbolLibrary::ICON_WARNING, {}},
};

// Compares the text, not the pointers. The result points into the static table, so it stays valid.
const Icon* find(const QString& name) {
    for (const auto& icon : kIcons)
        if (name == QLatin1String(icon.name))
            return &icon;
    return nullptr;
}

} // namespace

std::shared_ptr<QSvgRenderer> SymbolLibrary::renderer(const QString& name) {
    // Checked before the cache is touched, because operator[] below would add an entry for any
    // name asked for.
    if (find(name) == nullptr)
        return nullptr;
    static std::map<QString, std::shared_ptr<QSvgRenderer>> renderers;
    // The reference is to the cache slot itself, so assigning to it stores the document. A load
    // that gives null leaves the slot empty, and the next request tries again.
    auto& r = renderers[name];
    if (!r)
        r = SvgImage::loadFile(AssetPaths::path(QStringLiteral("icons/%1.svg").arg(name)));
    return r;
}

std::shared_ptr<DisplayObject> SymbolLibrary::create(const QString& name) {
    const Icon* icon = find(name);
    if (icon == nullptr) {
        error("There is no icon named", name);
        return nullptr;
    }
    // "form_button" has insets of 8 and becomes a SlicedSvgImage, while "play" has none and
    // becomes a plain SvgImage.
    if (icon->slices)
        return std::make_shared<SlicedSvgImage>(renderer(name), *icon->slices);
    return std::make_shared<SvgImage>(renderer(name));
}

QStringList SymbolLibrary::names() {
    QStringList out;
    for (const auto& icon : kIcons)
        out.append(QString::fromLatin1(icon.name));
    return out;
}

} // namespace tessaru
