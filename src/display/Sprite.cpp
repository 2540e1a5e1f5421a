#include "display/Sprite.h"

namespace tessaru {

namespace {
// Vector drawings up to this many device pixels keep their rasterization.
constexpr double kMaxCachedArea = 1024.0 * 1024.0;
} // namespace

bool Sprite::hitTestContent(QPointF local, bool shape) const {
    return shape ? m_graphics.contains(local) : m_graphics.bounds(true).contains(local);
}

bool Sprite::prefersRasterCache(const QTransform& toDevice) const {
    // A sprite with children would cache them too, and redraw them all whenever one changes.
    if (numChildren() > 0 || m_graphics.isEmpty() || m_graphics.isSimpleRects())
        return false;
    const QRectF r = toDevice.mapRect(m_graphics.bounds(true));
    return r.width() * r.height() <= kMaxCachedArea;
}

} // namespace tessaru
