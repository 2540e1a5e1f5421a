#include "ui/SlicedSvgImage.h"

#include <QPainter>
#include <QSvgRenderer>

#include <algorithm>
#include <array>
#include <cmath>
#include <list>

namespace tessaru {

namespace {
constexpr double kMaxCachedArea = 4096.0 * 4096.0;

// Edges of the three slices along one axis: in the document (0, a, n − b, n) and on screen, where
// the end parts keep their share `scale` and shrink together when the length cannot hold them.
struct Axis {
    std::array<double, 4> source;
    std::array<double, 4> target;
};

Axis axis(double natural, double before, double after, double length, double scale) {
    double a = before * scale;
    double b = after * scale;
    if (a + b > length && a + b > 0) {
        const double f = length / (a + b);
        a *= f;
        b *= f;
    }
    return {{0.0, before, natural - after, natural}, {0.0, a, length - b, length}};
}

// Whole-document renders by (document, pixel size), shared by every panel of that size: buttons
// of one size cost one SVG render between them. The entries hold their renderer, so a key never
// names a freed document.
constexpr std::size_t kRenderCacheEntries = 24;
constexpr qsizetype kRenderCacheBytes = qsizetype{8} * 1024 * 1024;

struct DocumentRender {
    std::shared_ptr<QSvgRenderer> renderer;
    QSize size;
    QImage image;
};

const QImage& documentImage(const std::shared_ptr<QSvgRenderer>& renderer, QSize size) {
    static std::list<DocumentRender> cache; // most recently used first
    for (auto it = cache.begin(); it != cache.end(); ++it) {
        if (it->renderer == renderer && it->size == size) {
            cache.splice(cache.begin(), cache, it);
            return cache.front().image;
        }
    }
    QImage image(size, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    {
        QPainter p(&image);
        p.setRenderHints(QPainter::Antialiasing | QPainter::SmoothPixmapTransform);
        renderer->render(&p, QRectF(QPointF(0, 0), QSizeF(size)));
    }
    cache.push_front({renderer, size, std::move(image)});
    qsizetype bytes = 0;
    for (auto it = cache.begin(); it != cache.end();) {
        bytes += it->image.sizeInBytes();
        if (it != cache.begin() && (bytes > kRenderCacheBytes || std::distance(cache.begin(), it) >=
                                                                     static_cast<std::ptrdiff_t>(kRenderCacheEntries)))
            it = cache.erase(it);
        else
            ++it;
    }
    return cache.front().image;
}
} // namespace

SlicedSvgImage::SlicedSvgImage(std::shared_ptr<QSvgRenderer> renderer, QMarginsF insets)
    : m_renderer(std::move(renderer)), m_insets(insets) {
    if (m_renderer && m_renderer->isValid())
        m_natural = m_renderer->viewBoxF().size();
    m_size = m_natural;
}

void SlicedSvgImage::setWidth(double w) {
    if (!std::isfinite(w) || scaleX() == 0.0)
        return;
    const double local = std::max(0.0, w / std::abs(scaleX()));
    if (local == m_size.width())
        return;
    m_size.setWidth(local);
    invalidateContent();
}

void SlicedSvgImage::setHeight(double h) {
    if (!std::isfinite(h) || scaleY() == 0.0)
        return;
    const double local = std::max(0.0, h / std::abs(scaleY()));
    if (local == m_size.height())
        return;
    m_size.setHeight(local);
    invalidateContent();
}

void SlicedSvgImage::paintContent(QPainter& painter) const {
    if (!m_renderer || !m_renderer->isValid() || m_natural.isEmpty() || m_size.isEmpty())
        return;
    const double scale = std::min(m_size.width() / m_natural.width(), m_size.height() / m_natural.height());
    Axis xs = axis(m_natural.width(), m_insets.left(), m_insets.right(), m_size.width(), scale);
    Axis ys = axis(m_natural.height(), m_insets.top(), m_insets.bottom(), m_size.height(), scale);

    // Inner edges on whole device pixels, so the clipped parts meet without a seam.
    const QTransform device = painter.deviceTransform();
    const bool plain = device.type() <= QTransform::TxScale && device.m11() > 0 && device.m22() > 0;
    if (plain) {
        for (int i : {1, 2}) {
            xs.target[i] = (std::round(xs.target[i] * device.m11() + device.dx()) - device.dx()) / device.m11();
            ys.target[i] = (std::round(ys.target[i] * device.m22() + device.dy()) - device.dy()) / device.m22();
        }
    }

    // Under a plain scale, the document is drawn once at the corners' device scale and the nine
    // parts are cut from that image; otherwise each part renders the document, clipped.
    const QSizeF px(m_natural.width() * scale * (plain ? device.m11() : 1.0),
                    m_natural.height() * scale * (plain ? device.m22() : 1.0));
    const bool fromImage = plain && px.width() * px.height() <= kMaxCachedArea;
    const QImage* image = nullptr;
    double kx = 1.0;
    double ky = 1.0;
    if (fromImage) {
        const QSize size(std::max(1, static_cast<int>(std::ceil(px.width() - 1e-6))),
                         std::max(1, static_cast<int>(std::ceil(px.height() - 1e-6))));
        image = &documentImage(m_renderer, size);
        kx = size.width() / m_natural.width();
        ky = size.height() / m_natural.height();
    }

    for (int i = 0; i < 3; ++i) {
        const double sw = xs.source[i + 1] - xs.source[i];
        const double tw = xs.target[i + 1] - xs.target[i];
        if (sw <= 0 || tw <= 0)
            continue;
        for (int j = 0; j < 3; ++j) {
            const double sh = ys.source[j + 1] - ys.source[j];
            const double th = ys.target[j + 1] - ys.target[j];
            if (sh <= 0 || th <= 0)
                continue;
            const QRectF target(xs.target[i], ys.target[j], tw, th);
            if (image) {
                const QRectF source(xs.source[i] * kx, ys.source[j] * ky, sw * kx, sh * ky);
                painter.save();
                painter.setRenderHint(QPainter::SmoothPixmapTransform);
                painter.drawImage(target, *image, source);
                painter.restore();
                continue;
            }
            const double fx = tw / sw;
            const double fy = th / sh;
            // The whole document, placed so that this part lands on its target, clipped to the target.
            const QRectF whole(xs.target[i] - xs.source[i] * fx, ys.target[j] - ys.source[j] * fy,
                               m_natural.width() * fx, m_natural.height() * fy);
            painter.save();
            painter.setClipRect(target, Qt::IntersectClip);
            m_renderer->render(&painter, whole);
            painter.restore();
        }
    }
}

QRectF SlicedSvgImage::contentBounds(bool withStrokes) const {
    (void)withStrokes;
    return m_size.isEmpty() ? QRectF() : QRectF(QPointF(0, 0), m_size);
}

bool SlicedSvgImage::hitTestContent(QPointF local, bool shape) const {
    (void)shape;
    return contentBounds(false).contains(local);
}

bool SlicedSvgImage::prefersRasterCache(const QTransform& toDevice) const {
    const QRectF r = toDevice.mapRect(contentBounds(true));
    return r.width() * r.height() <= kMaxCachedArea;
}

} // namespace tessaru
