#include "pages/BoxShadow.h"

#include "pages/BackdropBlur.h"

#include <QPainter>
#include <QPainterPath>

#include <cmath>
#include <map>
#include <tuple>

namespace tessaru {

namespace {
// The straight middle of the template, which edges are tiled from without scaling.
constexpr int kMiddle = 64;

// Templates by (radius, blur radius, colour, alpha); a few shapes exist in the whole program.
QImage makeTemplate(int radius, int blurRadius, uint32_t color, double alpha, int& corner) {
    using Key = std::tuple<int, int, uint32_t, int>;
    static std::map<Key, std::pair<QImage, int>> cache;
    const Key key{radius, blurRadius, color, static_cast<int>(std::lround(alpha * 1000))};
    if (const auto it = cache.find(key); it != cache.end()) {
        corner = it->second.second;
        return it->second.first;
    }
    // The blur spreads the edge over about 3 radii (three passes of a box); the corner slice holds
    // the margin and the rounded part.
    const int spread = 2 * blurRadius + 1;
    corner = spread + radius + 1;
    const int size = 2 * corner + kMiddle;
    QImage mask(size, size, QImage::Format_RGB32);
    mask.fill(0xFF000000);
    {
        QPainter p(&mask);
        p.setRenderHint(QPainter::Antialiasing);
        p.setPen(Qt::NoPen);
        p.setBrush(Qt::white);
        p.drawRoundedRect(QRectF(spread, spread, size - 2 * spread, size - 2 * spread), radius, radius);
    }
    // Three passes of a box a third as wide approximate the one wide box of the filter, with a softer edge.
    BackdropBlur::boxBlur(mask, std::max(1, blurRadius / 3), 3);
    QImage shadow(size, size, QImage::Format_ARGB32_Premultiplied);
    const uint32_t r = (color >> 16) & 0xFF;
    const uint32_t g = (color >> 8) & 0xFF;
    const uint32_t b = color & 0xFF;
    for (int y = 0; y < size; ++y) {
        const auto* in = reinterpret_cast<const uint32_t*>(mask.constScanLine(y));
        auto* out = reinterpret_cast<uint32_t*>(shadow.scanLine(y));
        for (int x = 0; x < size; ++x) {
            const auto a = static_cast<uint32_t>(std::lround((in[x] & 0xFF) * alpha));
            out[x] = (a << 24) | ((r * a / 255) << 16) | ((g * a / 255) << 8) | (b * a / 255);
        }
    }
    cache[key] = {shadow, corner};
    return shadow;
}
} // namespace

BoxShadow::BoxShadow(double radius, double blur, double distance, uint32_t color, double alpha)
    : m_distance(distance), m_blurRadius(std::max(1, static_cast<int>(blur / 2.0))) {
    m_template = makeTemplate(static_cast<int>(std::ceil(radius)), m_blurRadius, color, alpha, m_corner);
    setMouseEnabled(false);
}

double BoxShadow::margin() const {
    return 2 * m_blurRadius + 1;
}

void BoxShadow::setBox(const QRectF& box) {
    if (box == m_box)
        return;
    m_box = box;
    invalidateContent();
}

QRectF BoxShadow::contentBounds(bool withStrokes) const {
    (void)withStrokes;
    if (m_box.isEmpty())
        return {};
    const double m = margin();
    return m_box.translated(0, m_distance).adjusted(-m, -m, m, m);
}

void BoxShadow::paintContent(QPainter& painter) const {
    if (m_box.isEmpty() || m_template.isNull())
        return;
    const QRect outer = contentBounds(false).toAlignedRect();
    const int c = m_corner;
    if (outer.width() < 2 * c || outer.height() < 2 * c)
        return;
    const int right = outer.right() + 1 - c;
    const int bottom = outer.bottom() + 1 - c;
    const int far = c + kMiddle;
    // Corners as they are, edges as unscaled tiles of the template's straight middle.
    painter.drawImage(QPoint(outer.left(), outer.top()), m_template, QRect(0, 0, c, c));
    painter.drawImage(QPoint(right, outer.top()), m_template, QRect(far, 0, c, c));
    painter.drawImage(QPoint(outer.left(), bottom), m_template, QRect(0, far, c, c));
    painter.drawImage(QPoint(right, bottom), m_template, QRect(far, far, c, c));
    for (int x = outer.left() + c; x < right; x += kMiddle) {
        const int len = std::min(kMiddle, right - x);
        painter.drawImage(QPoint(x, outer.top()), m_template, QRect(c, 0, len, c));
        painter.drawImage(QPoint(x, bottom), m_template, QRect(c, far, len, c));
    }
    for (int y = outer.top() + c; y < bottom; y += kMiddle) {
        const int len = std::min(kMiddle, bottom - y);
        painter.drawImage(QPoint(outer.left(), y), m_template, QRect(0, c, c, len));
        painter.drawImage(QPoint(right, y), m_template, QRect(far, c, c, len));
    }
}

} // namespace tessaru
