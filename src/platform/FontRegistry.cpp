/*
 * Loads the interface's font files into Qt and hands out QFont objects by the names in a fixed
 * table. registerFonts() finds each file through locate(), adds it to QFontDatabase and stores the
 * resulting family and weight in a map shared by the whole process. font(), isRegistered() and
 * names() only read that map, so registerFonts() has to run first. Text from font() is meant to be
 * laid out on layoutDevice(), whose resolution makes points and pixels the same.
 */
#include "platform/FontRegistry.h"

#include "foundation/Console.h"

#include <QDir>
#include <QFileInfo>
#include <QFontDatabase>
#include <QImage>
#include <QStandardPaths>

#include <map>

namespace tessaru {

namespace {
struct FontSpec {
    const char* name;
    const char* file;
    QFont::Weight weight;
};

// Several names may share one file: DroidSans and DroidSansEditable both use Roboto-Regular.ttf,
// which is then loaded once.
constexpr FontSpec kFonts[] = {
    {"MSMincho", "ipaexm.ttf", QFont::Normal},
    {"DroidSansJapanese", "DroidSansFallback.ttf", QFont::Normal},
    {"DroidSans", "Roboto-Regular.ttf", QFont::Normal},
    {"DroidSansEditable", "Roboto-Regular.ttf", QFont::Normal},
    {"HelveticaLightCondensed", "RobotoCondensed-Light.ttf", QFont::Light},
    {"HelveticaBoldCondensed", "RobotoCondensed-Bold.ttf", QFont::Bold},
    {"NotoColorEmoji", "NotoColorEmoji.ttf", QFont::Normal},
};

constexpr const char* kDefaultName = "DroidSans";
// Characters a font lacks come from these, in order: emoji in colour, then everything else.
constexpr const char* kFallbackNames[] = {"NotoColorEmoji", "DroidSansJapanese"};

struct Registered {
    QString family;
    QFont::Weight weight{QFont::Normal};
};

// Built on first use, so it does not depend on the order in which static objects are constructed.
std::map<QString, Registered>& registry() {
    static std::map<QString, Registered> r;
    return r;
}

// Where the font packages put each file, relative to a system data folder ("fonts/truetype/...").
QStringList systemFonts() {
    return QString::fromUtf8(TESSARU_SYSTEM_FONTS).split(QLatin1Char('|'), Qt::SkipEmptyParts);
}
} // namespace

QString FontRegistry::locate(const QString& fontsDir, const QString& file) {
    QString own = QDir(fontsDir).filePath(file);
    if (QFileInfo(own).isFile())
        return own;
    QStringList roots = QStandardPaths::standardLocations(QStandardPaths::GenericDataLocation);
    // XDG_DATA_DIRS may leave out the folder the packages install into.
    roots.append(QStringLiteral("/usr/share"));
    // Each entry is a path relative to a data folder, matched by its bare file name and then tried
    // under every root in turn.
    for (const QString& relative : systemFonts()) {
        if (QFileInfo(relative).fileName() != file)
            continue;
        for (const QString& root : roots)
            if (QString path = QDir(root).filePath(relative); QFileInfo(path).isFile())
                return path;
    }
    // Returned although nothing is there, so that the error registerFonts() logs names the place
    // where the file was expected.
    return own;
}

bool FontRegistry::registerFonts(const QString& fontsDir) {
    bool ok = true;
    std::map<QString, QString> familyOfFile;
    for (const auto& spec : kFonts) {
        const QString file = QString::fromLatin1(spec.file);
        auto known = familyOfFile.find(file);
        if (known == familyOfFile.end()) {
            const QString path = locate(fontsDir, file);
            const int id = QFontDatabase::addApplicationFont(path);
            const QStringList families = id >= 0 ? QFontDatabase::applicationFontFamilies(id) : QStringList();
            if (families.isEmpty()) {
                error("Cannot register the font file", path, "for", spec.name);
                ok = false;
                // The other fonts are still registered. The failed file is not remembered, so a
                // second name that uses it tries and logs again.
                continue;
            }
            known = familyOfFile.emplace(file, families.first()).first;
        }
        registry()[QString::fromLatin1(spec.name)] = {known->second, spec.weight};
    }
    return ok;
}

bool FontRegistry::isRegistered(const QString& name) {
    return registry().count(name) > 0;
}

// Sorted by name, since the map is ordered, not in table order.
QStringList FontRegistry::names() {
    QStringList out;
    for (const auto& [name, reg] : registry())
        out.append(name);
    return out;
}

QFont FontRegistry::font(const QString& name, double pixelSize) {
    auto it = registry().find(name);
    if (it == registry().end()) {
        // Kept for the life of the process, so a missing name is logged once and not at each text
        // drawn with it.
        static QStringList warned;
        if (!warned.contains(name)) {
            warned.append(name);
            warn("Font", name, "is not registered; using", kDefaultName);
        }
        it = registry().find(QString::fromLatin1(kDefaultName));
    }
    QFont f;
    if (it != registry().end()) {
        QStringList families{it->second.family};
        // Characters missing from a font come from the embedded fallbacks, never from the system's.
        for (const char* name : kFallbackNames) {
            const auto fallback = registry().find(QString::fromLatin1(name));
            // A font that is itself a fallback is not listed twice: DroidSansJapanese gets its own
            // family, then the emoji family, and nothing more.
            if (fallback != registry().end() && !families.contains(fallback->second.family))
                families.append(fallback->second.family);
        }
        f.setFamilies(families);
        f.setWeight(it->second.weight);
    }
    // The size goes in as points, which equal pixels only at 72 DPI. Zero, negative and NaN sizes
    // become 1, as Qt rejects point sizes that are not positive.
    f.setPointSizeF(pixelSize > 0 ? pixelSize : 1.0);
    f.setHintingPreference(QFont::PreferVerticalHinting);
    f.setStyleStrategy(QFont::PreferAntialias);
    f.setKerning(true);
    return f;
}

QPaintDevice* FontRegistry::layoutDevice() {
    static QImage device = [] {
        QImage image(1, 1, QImage::Format_ARGB32_Premultiplied);
        // 72 dots per inch: one point is one pixel.
        image.setDotsPerMeterX(2835);
        // The resolution is set in whole dots per metre: 2835 × 0.0254 = 72.009, which Qt rounds
        // to 72 DPI.
        image.setDotsPerMeterY(2835);
        return image;
    }();
    return &device;
}

} // namespace tessaru
