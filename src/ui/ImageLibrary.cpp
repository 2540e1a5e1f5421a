#include "ui/ImageLibrary.h"

#include "display/IdleWorker.h"
#include "display/Stage.h"
#include "foundation/AppUtils.h"
#include "foundation/Console.h"
#include "ui/AssetPaths.h"
#include "ui/TexturePainter.h"
#include "ui/ThumbnailPainter.h"

#include <QPainter>
#include <QSvgRenderer>

#include <algorithm>
#include <cmath>
#include <future>
#include <map>

namespace tessaru {

namespace {

enum class Source {
    SvgAtDensity, // sharp on every screen: rendered at natural size × density
    SvgStretched, // always stretched: rendered at twice its natural size
    Wood,
    Paper,
    Game,
    Method,
};

struct Asset {
    const char* name;
    Source source;
    QSize natural;
    // The method a Method picture shows.
    ThumbnailPainter::Method method{ThumbnailPainter::Method::Read};
};

constexpr Asset kAssets[] = {
    {ImageLibrary::BACKGROUND_WOOD, Source::Wood, {540, 960}},
    {ImageLibrary::BACKGROUND_HEADER, Source::SvgStretched, {640, 100}},
    {ImageLibrary::BACKGROUND_FOOTER, Source::SvgStretched, {640, 100}},
    {ImageLibrary::BACKGROUND_DIRTY_PAPER, Source::Paper, {540, 960}},
    {ImageLibrary::BACKGROUND_GAME, Source::Game, {540, 960}},
    {ImageLibrary::BACKGROUND_PIECE_BIG, Source::SvgAtDensity, {148, 148}},
    {ImageLibrary::BACKGROUND_PIECE_SMALL_A, Source::SvgAtDensity, {98, 98}},
    {ImageLibrary::BACKGROUND_PIECE_SMALL_B, Source::SvgAtDensity, {98, 98}},
    {ImageLibrary::BACKGROUND_PIECE_SMALL_C, Source::SvgAtDensity, {98, 98}},
    {ImageLibrary::THUMB_METHOD_READ, Source::Method, {200, 150}, ThumbnailPainter::Method::Read},
    {ImageLibrary::THUMB_METHOD_WRITE, Source::Method, {200, 150}, ThumbnailPainter::Method::Write},
    {ImageLibrary::THUMB_METHOD_TYPE, Source::Method, {200, 150}, ThumbnailPainter::Method::Type},
    {ImageLibrary::THUMB_METHOD_DRAW, Source::Method, {200, 150}, ThumbnailPainter::Method::Draw},
};

const Asset* find(const QString& name) {
    for (const auto& a : kAssets)
        if (name == QLatin1String(a.name))
            return &a;
    return nullptr;
}

// Pixels per unit of natural size for the pictures drawn at the screen's density.
double densityScale() {
    // A density of 0.75 still gives 1 and a density of 5 gives 4, which bounds the memory a
    // picture can take.
    return std::clamp(AppUtils::getScreenDensityScale(), 1.0, 4.0);
}

// The wizard shows a method's picture at most 0.4 of the screen's width across: made for that
// width (drawn at identity scale, a fifth of the pixels of one at the density), and never at more
// than the density.
constexpr double kMethodShownWidth = 0.4;

double methodScale(const Asset& a) {
    const Stage* stage = Stage::current();
    if (stage == nullptr || stage->stageWidth() <= 0 || stage->stageHeight() <= 0)
        return densityScale();
    const double shown = kMethodShownWidth * std::min(stage->stageWidth(), stage->stageHeight());
    return std::clamp(std::ceil(shown) / a.natural.width(), 1.0, densityScale());
}

double pixelScale(const Asset& a) {
    switch (a.source) {
    case Source::Method:
        return methodScale(a);
    case Source::SvgAtDensity:
        return densityScale();
    case Source::SvgStretched:
        return 2.0;
    default:
        return 1.0;
    }
}

QSize pixelSize(const Asset& a) {
    const double s = pixelScale(a);
    // Rounds up, so 98 at density 1.25 (122.5) becomes 123. The small subtraction keeps a product
    // that floating point leaves just above a whole number from gaining an extra pixel.
    return {static_cast<int>(std::ceil(a.natural.width() * s - 1e-6)),
            static_cast<int>(std::ceil(a.natural.height() * s - 1e-6))};
}

std::map<QString, QImage>& cache() {
    static std::map<QString, QImage> images;
    return images;
}

// Parses each file once and keeps the renderer for the life of the process; the map owns it and
// callers only borrow the pointer. A renderer that failed to load is kept too, so the error is
// logged once and callers must test isValid().
QSvgRenderer* svg(const QString& name) {
    static std::map<QString, std::unique_ptr<QSvgRenderer>> renderers;
    auto& r = renderers[name];
    if (!r) {
        const QString path = AssetPaths::path(QStringLiteral("images/%1.svg").arg(name));
        r = std::make_unique<QSvgRenderer>(path);
        if (!r->isValid())
            error("Cannot read the picture", path);
    }
    return r.get();
}

// Reads each row as 32-bit pixels, so the image must have such a format. Stops at the first pixel
// that is not fully opaque.
bool isOpaque(const QImage& premultiplied) {
    for (int y = 0; y < premultiplied.height(); ++y) {
        const auto* row = reinterpret_cast<const QRgb*>(premultiplied.constScanLine(y));
        for (int x = 0; x < premultiplied.width(); ++x)
            if (qAlpha(row[x]) != 255)
                return false;
    }
    return true;
}

QImage renderSvg(const QString& name, QSize size) {
    QImage image(size, QImage::Format_ARGB32_Premultiplied);
    // A new QImage has undefined pixels. The fill also means that an unreadable file gives a fully
    // transparent image of the requested size.
    image.fill(Qt::transparent);
    if (QSvgRenderer* r = svg(name); r->isValid()) {
        QPainter p(&image);
        p.setRenderHint(QPainter::Antialiasing);
        // Fills the whole image, so a size of other proportions stretches the drawing.
        r->render(&p, QRectF(image.rect()));
    }
    return image;
}

uint64_t g_generation = 0;

// Whether the picture is painted for the size it is shown at (rather than made once and resampled).
bool paintsAnySize(const Asset& a) {
    switch (a.source) {
    case Source::SvgStretched:
    case Source::Wood:
    case Source::Paper:
    case Source::Game:
        return true;
    default:
        return false;
    }
}

QImage make(const Asset& a, QSize size) {
    const QString name = QString::fromLatin1(a.name);
    switch (a.source) {
    case Source::SvgAtDensity:
        return renderSvg(name, size);
    case Source::SvgStretched: {
        // A stretched bar without transparent pixels is kept opaque: drawn as a copy, and it hides
        // what is below.
        QImage image = renderSvg(name, size);
        if (isOpaque(image))
            image.convertTo(QImage::Format_RGB32);
        return image;
    }
    case Source::Wood:
        return TexturePainter::wood(size);
    case Source::Paper:
        return TexturePainter::dirtyPaper(size);
    case Source::Game:
        return TexturePainter::gameBackground(size);
    case Source::Method: {
        ThumbnailPainter::Faces faces;
        faces.big = svg(QString::fromLatin1(ImageLibrary::BACKGROUND_PIECE_BIG));
        faces.small[0] = svg(QString::fromLatin1(ImageLibrary::BACKGROUND_PIECE_SMALL_A));
        faces.small[1] = svg(QString::fromLatin1(ImageLibrary::BACKGROUND_PIECE_SMALL_B));
        faces.small[2] = svg(QString::fromLatin1(ImageLibrary::BACKGROUND_PIECE_SMALL_C));
        return ThumbnailPainter::method(a.method, size, pixelScale(a),
                                        ImageLibrary::image(QString::fromLatin1(ImageLibrary::BACKGROUND_GAME)), faces);
    }
    }
    return {};
}

} // namespace

QString ImageLibrary::methodThumbnail(QLatin1StringView methodId) {
    return QStringLiteral("method_") + methodId;
}

namespace {

QString cacheKey(const QString& name, const Asset& a) {
    return name + QLatin1Char('@') + QString::number(pixelScale(a));
}

// Pictures being made ahead on workers, by cache key.
std::map<QString, std::future<QImage>>& pending() {
    static std::map<QString, std::future<QImage>> images;
    return images;
}

} // namespace

QImage ImageLibrary::image(const QString& name) {
    const Asset* a = find(name);
    if (a == nullptr)
        return {};
    const QString key = cacheKey(name, *a);
    auto it = cache().find(key);
    if (it == cache().end()) {
        QImage made;
        if (auto p = pending().find(key); p != pending().end()) {
            // Blocks until the worker is done. get() can be called once per future, so the entry
            // is erased and the image moves to the cache.
            made = p->second.get();
            pending().erase(p);
        } else {
            made = make(*a, pixelSize(*a));
        }
        it = cache().emplace(key, std::move(made)).first;
    }
    return it->second;
}

void ImageLibrary::finishPreparations() {
    // Only waits: the results stay in the pending map for image() to collect. Waiting on a future
    // without a state is undefined, hence the check.
    for (auto& [key, image] : pending())
        if (image.valid())
            image.wait();
}

namespace {

QString svgPath(const char* name) {
    return AssetPaths::path(QStringLiteral("images/%1.svg").arg(QString::fromLatin1(name)));
}

// image(name) of a picture drawn from SVG at the screen's density, made where it runs: the worker
// reads the file with a renderer of its own, since the shared ones belong to the interface thread.
QImage renderSvgFile(const QString& path, QSize size) {
    QImage image(size, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    QSvgRenderer renderer(path);
    if (renderer.isValid()) {
        QPainter p(&image);
        p.setRenderHint(QPainter::Antialiasing);
        renderer.render(&p, QRectF(image.rect()));
    }
    return image;
}

// A method's picture made where it runs, with renderers of its own for the faces; the game's
// background is the one already made, or painted here (textures share no state).
QImage paintMethod(const Asset& a, QSize size, double scale, QImage background) {
    QSvgRenderer big(svgPath(ImageLibrary::BACKGROUND_PIECE_BIG));
    QSvgRenderer smallA(svgPath(ImageLibrary::BACKGROUND_PIECE_SMALL_A));
    QSvgRenderer smallB(svgPath(ImageLibrary::BACKGROUND_PIECE_SMALL_B));
    QSvgRenderer smallC(svgPath(ImageLibrary::BACKGROUND_PIECE_SMALL_C));
    ThumbnailPainter::Faces faces;
    faces.big = &big;
    faces.small[0] = &smallA;
    faces.small[1] = &smallB;
    faces.small[2] = &smallC;
    if (background.isNull())
        background = TexturePainter::gameBackground(find(QString::fromLatin1(ImageLibrary::BACKGROUND_GAME))->natural);
    return ThumbnailPainter::method(a.method, size, scale, background, faces);
}

} // namespace

void ImageLibrary::prepare(const QString& name) {
    const Asset* a = find(name);
    if (a == nullptr || (a->source != Source::SvgAtDensity && a->source != Source::Method))
        return;
    const QString key = cacheKey(name, *a);
    if (cache().count(key) != 0 || pending().count(key) != 0)
        return;
    const QSize size = pixelSize(*a);
    if (a->source == Source::SvgAtDensity) {
        pending().emplace(key, IdleWorker::run([path = svgPath(a->name), size] { return renderSvgFile(path, size); }));
        return;
    }
    const QString game = QString::fromLatin1(BACKGROUND_GAME);
    const auto made = cache().find(cacheKey(game, *find(game)));
    QImage background = made != cache().end() ? made->second : QImage();
    pending().emplace(key, IdleWorker::run([a, size, scale = pixelScale(*a), background = std::move(background)] {
                          return paintMethod(*a, size, scale, background);
                      }));
}

std::shared_ptr<Picture> ImageLibrary::create(const QString& name) {
    const Asset* a = find(name);
    if (a == nullptr) {
        error("There is no picture named", name);
        return nullptr;
    }
    // The pixel count and the shown size differ: at density 2 the big piece has 296 × 296 pixels
    // but is passed on with its natural 148 × 148.
    return std::make_shared<Picture>(std::make_shared<BitmapData>(image(name)), QSizeF(a->natural));
}

QStringList ImageLibrary::names() {
    QStringList out;
    for (const auto& a : kAssets)
        out.append(QString::fromLatin1(a.name));
    return out;
}

QSize ImageLibrary::naturalSize(const QString& name) {
    const Asset* a = find(name);
    return a != nullptr ? a->natural : QSize();
}

QImage ImageLibrary::imageAt(const QString& name, QSize size) {
    const Asset* a = find(name);
    if (a == nullptr || size.isEmpty())
        return {};
    if (paintsAnySize(*a))
        return make(*a, size);
    return image(name).scaled(size, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
}

bool ImageLibrary::isPaintedTexture(const QString& name) {
    const Asset* a = find(name);
    // Stretched SVG bars are left out although imageAt() paints them afresh too, because they go
    // through the shared renderers of svg().
    return a != nullptr && (a->source == Source::Wood || a->source == Source::Paper || a->source == Source::Game);
}

uint64_t ImageLibrary::generation() {
    return g_generation;
}

void ImageLibrary::releaseUnused() {
    // The methods' pictures stay (a few hundred kilobytes each): the wizard opened again would
    // otherwise paint them in its tap's handler.
    std::erase_if(cache(), [](const auto& entry) {
        const Asset* a = find(entry.first.section(QLatin1Char('@'), 0, 0));
        return entry.second.isDetached() && (a == nullptr || a->source != Source::Method);
    });
}

void ImageLibrary::clearCache() {
    // Images already handed out keep their pixels through that sharing. The parsed SVG renderers
    // stay, since they do not depend on the density.
    cache().clear();
    pending().clear();
    ++g_generation;
}

} // namespace tessaru
