/*
 * Paints a QSvgRenderer's picture into a rectangle at the local origin, whose size the constructor
 * reads from the document once. Painting, bounds and hit testing share that size, so a null or
 * invalid renderer leaves it empty, and the picture then paints nothing and contains no point.
 */
#include "display/SvgImage.h"

#include "foundation/Console.h"

#include <QPainter>
#include <QSvgRenderer>

namespace tessaru {

namespace {
constexpr double kMaxCachedArea = 4096.0 * 4096.0;
} // namespace

SvgImage::SvgImage(std::shared_ptr<QSvgRenderer> renderer) : m_renderer(std::move(renderer)) {
    if (m_renderer && m_renderer->isValid()) {
        m_size = m_renderer->viewBoxF().size();
        // A view box without area would leave nothing to draw, so the renderer's default size
        // takes its place.
        if (m_size.isEmpty())
            m_size = m_renderer->defaultSize();
    }
}

std::shared_ptr<QSvgRenderer> SvgImage::load(const QByteArray& svg) {
    auto renderer = std::make_shared<QSvgRenderer>(svg);
    if (!renderer->isValid())
        warn("Invalid SVG document of", svg.size(), "bytes");
    return renderer;
}

std::shared_ptr<QSvgRenderer> SvgImage::loadFile(const QString& path) {
    auto renderer = std::make_shared<QSvgRenderer>(path);
    if (!renderer->isValid())
        warn("Invalid or missing SVG file", path);
    return renderer;
}

void SvgImage::paintContent(QPainter& painter) const {
    if (!m_renderer || !m_renderer->isValid() || m_size.isEmpty())
        return;
    m_renderer->render(&painter, QRectF(QPointF(0, 0), m_size));
}

QRectF SvgImage::contentBounds(bool withStrokes) const {
    (void)withStrokes;
    return m_size.isEmpty() ? QRectF() : QRectF(QPointF(0, 0), m_size);
}

bool SvgImage::hitTestContent(QPointF local, bool shape) const {
    (void)shape;
    return contentBounds(false).contains(local);
}

bool SvgImage::prefersRasterCache(const QTransform& toDevice) const {
    const QRectF r = toDevice.mapRect(contentBounds(true));
    // Only the product counts, after the transform: 8192 by 2048 device pixels still passes,
    // exactly at the limit.
    return r.width() * r.height() <= kMaxCachedArea;
}

} // namespace tessaru
