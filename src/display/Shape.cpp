#include "display/Shape.h"

namespace tessaru {

namespace {
// Vector drawings up to this many device pixels keep their rasterization.
constexpr double kMaxCachedArea = 1024.0 * 1024.0;
} // namespace

bool Shape::hitTestContent(QPointF local, bool shape) const {
    return shape ? m_graphics.contains(local) : m_graphics.bounds(true).contains(local);
}

bool Shape::prefersRasterCache(const QTransform& toDevice) const {
    if (m_graphics.isEmpty() || m_graphics.isSimpleRects())
        return false;
    const QRectF r = toDevice.mapRect(m_graphics.bounds(true));
    return r.width() * r.height() <= kMaxCachedArea;
}

} // namespace tessaru
