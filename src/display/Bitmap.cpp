/*
 * Draws shared pixels as a leaf of the display tree and stays registered with the data it shows.
 * Setting new data leaves the old viewer list and joins the next, so later pixel changes come back
 * through pixelsChanged() and repaint the node. With absent or disposed data the bounds are empty,
 * and nothing is painted or hit.
 */
#include "display/Bitmap.h"

#include "display/PixelDoubling.h"

#include <QPainter>

namespace tessaru {

namespace {
constexpr double kMaxCachedArea = 4096.0 * 4096.0;
} // namespace

Bitmap::Bitmap(std::shared_ptr<BitmapData> data, bool smoothing) : m_smoothing(smoothing) {
    setBitmapData(std::move(data));
}

Bitmap::~Bitmap() {
    if (m_data)
        m_data->removeViewer(this);
}

void Bitmap::setBitmapData(std::shared_ptr<BitmapData> data) {
    if (data == m_data)
        return;
    // Marks the node before the swap, so the damage recorded is the area the old image covered.
    invalidateContent();
    if (m_data)
        m_data->removeViewer(this);
    m_data = std::move(data);
    if (m_data)
        m_data->addViewer(this);
}

void Bitmap::setSmoothing(bool on) {
    if (on == m_smoothing)
        return;
    invalidateContent();
    m_smoothing = on;
}

void Bitmap::paintContent(QPainter& painter) const {
    if (!m_data || m_data->isDisposed())
        return;
    if (m_data->isScaledUp()) {
        PixelDoubling::draw(painter, m_data->image(), QSize(m_data->width(), m_data->height()));
        return;
    }
    painter.setRenderHint(QPainter::SmoothPixmapTransform, m_smoothing);
    painter.drawImage(QPointF(0, 0), m_data->image());
}

QRectF Bitmap::contentBounds(bool withStrokes) const {
    (void)withStrokes;
    if (!m_data || m_data->isDisposed())
        return {};
    return QRectF(0, 0, m_data->width(), m_data->height());
}

QRectF Bitmap::opaqueContentRect() const {
    if (!m_data || m_data->isDisposed() || m_data->image().hasAlphaChannel())
        return {};
    return contentBounds(false);
}

bool Bitmap::hitTestContent(QPointF local, bool shape) const {
    (void)shape;
    return contentBounds(false).contains(local);
}

// Translation alone needs no resampling, so it is drawn directly. A smoothed 1000 × 1000 image
// scaled by 4 covers 16,000,000 device pixels, under the limit of 16,777,216; scaled by 5 it is
// over.
bool Bitmap::prefersRasterCache(const QTransform& toDevice) const {
    if (!m_smoothing || !m_data || m_data->isDisposed() || toDevice.type() <= QTransform::TxTranslate)
        return false;
    const QRectF r = toDevice.mapRect(contentBounds(false));
    return r.width() * r.height() <= kMaxCachedArea;
}

} // namespace tessaru
