#include "ui/SlicedSvgImage.h"

#include <QPainter>
#include <QSvgRenderer>

#include <algorithm>
#include <array>
#include <cmath>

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
    if (device.type() <= QTransform::TxScale && device.m11() > 0 && device.m22() > 0) {
        for (int i : {1, 2}) {
            xs.target[i] = (std::round(xs.target[i] * device.m11() + device.dx()) - device.dx()) / device.m11();
            ys.target[i] = (std::round(ys.target[i] * device.m22() + device.dy()) - device.dy()) / device.m22();
        }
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
            const double fx = tw / sw;
            const double fy = th / sh;
            // The whole document, placed so that this part lands on its target, clipped to the target.
            const QRectF whole(xs.target[i] - xs.source[i] * fx, ys.target[j] - ys.source[j] * fy,
                               m_natural.width() * fx, m_natural.height() * fy);
            painter.save();
            painter.setClipRect(QRectF(xs.target[i], ys.target[j], tw, th), Qt::IntersectClip);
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
