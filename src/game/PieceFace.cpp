/*
 * Paints a picture from a pool of ready device-resolution images that all faces share.
 * paintContent and prepare both go through layerFor, which finds or makes the image for the
 * current bitmap, smoothing and linear transform. The pool and each face that uses a layer hold
 * shared pointers to it, and prune reads the use count to tell which layers no face holds. The
 * pool has no lock, so everything here must stay on one thread.
 */
#include "game/PieceFace.h"

#include "display/BitmapData.h"
#include "display/Renderer.h"

#include <QPainter>

#include <algorithm>
#include <cmath>
#include <vector>

namespace tessaru {

// The first three fields are the key that layerFor compares, and the image with its offset is the
// result. A layer must not change once it is in the pool, as several faces may be painting from
// it.
struct PieceFace::Layer {
    qint64 source{0};
    bool smooth{false};
    QTransform linear;
    QImage image;
    // Position of the image's top left corner relative to the face's rounded device origin.
    QPoint offset;
};

namespace {
// Four faces at the size of the board and at one other (a resize, a lifted copy).
constexpr std::size_t kMaxLayers = 8;

struct Shared {
    // Oldest first.
    std::vector<std::shared_ptr<PieceFace::Layer>> layers;
    int keepers{0};
};

Shared& shared() {
    static Shared s;
    return s;
}

QTransform linearPart(const QTransform& m) {
    return {m.m11(), m.m12(), m.m21(), m.m22(), 0, 0};
}

// Compares exactly, so even a tiny difference in scale gives a layer of its own.
bool sameLinear(const QTransform& a, const QTransform& b) {
    return a.m11() == b.m11() && a.m12() == b.m12() && a.m21() == b.m21() && a.m22() == b.m22();
}

// Drops what no face shows (unless kept), then the oldest unshown beyond the bound.
void prune() {
    auto& s = shared();
    // A count of 1 means that only the pool still holds the layer.
    auto unshown = [](const std::shared_ptr<PieceFace::Layer>& l) { return l.use_count() == 1; };
    if (s.keepers == 0)
        std::erase_if(s.layers, unshown);
    // Layers in use are stepped over, so the pool can stay above the bound while more than
    // kMaxLayers are shown.
    for (auto it = s.layers.begin(); s.layers.size() > kMaxLayers && it != s.layers.end();)
        it = unshown(*it) ? s.layers.erase(it) : it + 1;
}
} // namespace

PieceFace::PieceFace(const Picture& picture) : Picture(picture.bitmapData(), picture.naturalSize()) {
    setSmoothing(picture.smoothing());
    const DisplayObjectPtr& bitmap = getChildAt(0);
    if (const auto& data = bitmapData(); data && data->width() > 0 && data->height() > 0)
        m_bitmapRect = bitmap->transform().mapRect(QRectF(0, 0, data->width(), data->height()));
    m_extent = QRectF(QPointF(0, 0), naturalSize()).united(m_bitmapRect);
    // The shared rasterization stands for the bitmap.
    bitmap->setVisible(false);
}

PieceFace::~PieceFace() {
    // Let go before pruning, otherwise this face's own pointer would make the layer count as
    // shown.
    m_layer.reset();
    prune();
}

PieceFace::Keeper::Keeper() {
    ++shared().keepers;
}

PieceFace::Keeper::~Keeper() {
    // Lowered first, so that the last keeper to go lets prune drop every unshown layer.
    --shared().keepers;
    prune();
}

qsizetype PieceFace::sharedBytes() {
    qsizetype bytes = 0;
    for (const auto& layer : shared().layers)
        bytes += layer->image.sizeInBytes();
    return bytes;
}

void PieceFace::prepare(const QTransform& toDevice) const {
    (void)layerFor(toDevice);
}

// Looks first at the layer this face used last, then in the pool, and rasterizes only if both
// fail. Returns null only for a disposed face, whose bitmap data must not be read.
const PieceFace::Layer* PieceFace::layerFor(const QTransform& toDevice) const {
    if (isDisposed())
        return nullptr;
    const QTransform linear = linearPart(toDevice);
    // Qt gives an image a new cache key when its pixels are changed, so an altered bitmap does not
    // match an old layer.
    const qint64 source = bitmapData()->image().cacheKey();
    const bool smooth = smoothing();
    auto matches = [&](const Layer& l) {
        return l.source == source && l.smooth == smooth && sameLinear(l.linear, linear);
    };
    if (m_layer && matches(*m_layer))
        return m_layer.get();
    auto& s = shared();
    const auto found = std::ranges::find_if(s.layers, [&](const auto& l) { return matches(*l); });
    if (found != s.layers.end()) {
        m_layer = *found;
        return m_layer.get();
    }
    // Rasterized as the renderer rasterizes a cached picture: its bitmap drawn into a transparent
    // image over the picture's device extent, which is then placed on whole device pixels.
    auto layer = std::make_shared<Layer>();
    layer->source = source;
    layer->smooth = smooth;
    layer->linear = linear;
    // A plain Picture is drawn in place of this face, whose own bitmap child is hidden and whose
    // paintContent would lead back here.
    Picture model(bitmapData(), naturalSize());
    model.setSmoothing(smooth);
    const QRectF local = Renderer::renderBounds(model, linear);
    // Rounds outwards to whole pixels: an extent from 0.3 to 10.2 becomes 0 to 11, so no partly
    // covered edge pixel is cut off.
    const QRect r = local.isNull() ? QRect() : linear.mapRect(local).toAlignedRect();
    // An empty extent still yields a layer, one without an image. It is found again next time, and
    // paintContent skips it.
    if (!r.isEmpty()) {
        layer->image = QImage(r.size(), QImage::Format_ARGB32_Premultiplied);
        layer->image.fill(Qt::transparent);
        Renderer::drawSubtree(layer->image, model, linear * QTransform::fromTranslate(-r.x(), -r.y()));
        layer->offset = r.topLeft();
    }
    // Must come before prune, which would otherwise see the new layer as unshown and could drop
    // it.
    m_layer = layer;
    s.layers.push_back(std::move(layer));
    prune();
    return m_layer.get();
}

void PieceFace::paintContent(QPainter& painter) const {
    const QTransform m = painter.worldTransform();
    const Layer* layer = layerFor(m);
    if (!layer || layer->image.isNull())
        return;
    // Only the translation is rounded here, so faces at different fractional positions share one
    // layer. A translation of 10.6 with an offset of 2 draws at 13.
    const QPoint origin(static_cast<int>(std::lround(m.dx())), static_cast<int>(std::lround(m.dy())));
    // The image is already in device pixels, so it is drawn without a transform. The painter's own
    // transform is put back afterwards.
    painter.setTransform(QTransform());
    painter.drawImage(origin + layer->offset, layer->image);
    painter.setTransform(m);
}

bool PieceFace::hitTestContent(QPointF local, bool shape) const {
    (void)shape;
    // Tests the stored rectangle because the bitmap child is hidden. The shape flag makes no
    // difference.
    return !isDisposed() && m_bitmapRect.contains(local);
}

QRectF PieceFace::inkBounds() const {
    return isDisposed() ? QRectF(QPointF(0, 0), naturalSize()) : m_extent;
}

} // namespace tessaru
