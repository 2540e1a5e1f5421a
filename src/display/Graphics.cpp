/*
 * Records drawing calls as a list of fill and stroke commands and replays that list when painting.
 * While a fill is open, its shapes gather in m_fillPath and their outlines wait in
 * m_pendingStrokes; flushFill moves both into m_commands, and each new fill or line style starts
 * with it. Points from moveTo and lineTo gather separately in m_openLine. Painting and measuring
 * therefore read the finished commands and the unfinished state together. Calls that add or remove
 * visible content end in changed(), which drops the cached mask area and tells the owner.
 */
#include "display/Graphics.h"

#include "display/DisplayObject.h"

#include <QLinearGradient>
#include <QPainter>
#include <QRadialGradient>

#include <algorithm>
#include <cmath>

namespace tessaru {

namespace {
QColor rgbColor(uint32_t rgb, double alpha) {
    QColor c(static_cast<int>((rgb >> 16) & 0xFF), static_cast<int>((rgb >> 8) & 0xFF), static_cast<int>(rgb & 0xFF));
    // NaN would pass through std::clamp unchanged, so it is replaced first, by full opacity.
    c.setAlphaF(static_cast<float>(std::clamp(std::isnan(alpha) ? 1.0 : alpha, 0.0, 1.0)));
    return c;
}

QGradientStops gradientStops(const std::vector<GradientStop>& stops) {
    QGradientStops out;
    for (const auto& s : stops)
        out.append({std::clamp(s.ratio, 0.0, 1.0), rgbColor(s.color, s.alpha)});
    return out;
}

// The outline runs clockwise from the top edge. arcTo counts angles counter-clockwise from three
// o'clock, so each corner sweeps by -90: the top-right one goes from 90 to 0.
QPainterPath roundedRectPath(QRectF r, double tl, double tr, double bl, double br) {
    // Half the shorter side keeps two corners on one edge from overlapping: in a 100 by 40
    // rectangle a radius of 30 becomes 20. A negative side gives a negative limit; the inner max
    // then keeps the clamp range valid, at 0 to 0.
    const double limit = std::min(r.width(), r.height()) / 2.0;
    auto clampRadius = [limit](double v) { return std::clamp(std::isnan(v) ? 0.0 : v, 0.0, std::max(0.0, limit)); };
    tl = clampRadius(tl);
    tr = clampRadius(tr);
    bl = clampRadius(bl);
    br = clampRadius(br);
    QPainterPath p;
    p.moveTo(r.left() + tl, r.top());
    p.lineTo(r.right() - tr, r.top());
    if (tr > 0)
        p.arcTo(QRectF(r.right() - 2 * tr, r.top(), 2 * tr, 2 * tr), 90, -90);
    p.lineTo(r.right(), r.bottom() - br);
    if (br > 0)
        p.arcTo(QRectF(r.right() - 2 * br, r.bottom() - 2 * br, 2 * br, 2 * br), 0, -90);
    p.lineTo(r.left() + bl, r.bottom());
    if (bl > 0)
        p.arcTo(QRectF(r.left(), r.bottom() - 2 * bl, 2 * bl, 2 * bl), 270, -90);
    p.lineTo(r.left(), r.top() + tl);
    if (tl > 0)
        p.arcTo(QRectF(r.left(), r.top(), 2 * tl, 2 * tl), 180, -90);
    p.closeSubpath();
    return p;
}
} // namespace

void Graphics::changed() {
    m_fillAreaValid = false;
    if (m_owner)
        m_owner->invalidateContent();
}

void Graphics::clear() {
    // An already empty drawing causes no repaint. The two modes count as well, since a fill begun
    // without shapes must still be switched off.
    if (isEmpty() && !m_filling && !m_stroking)
        return;
    m_commands.clear();
    m_pendingStrokes.clear();
    m_fillPath = {};
    m_filling = false;
    m_stroking = false;
    m_openLine.clear();
    changed();
}

// Commits unfinished drawing with the brush and pen in force, so callers run it before they
// replace either one or reset m_filling; afterwards the old path would get the new brush or be
// dropped. The modes themselves stay as they are.
void Graphics::flushFill() {
    if (!m_openLine.isEmpty()) {
        if (m_stroking && m_openLine.size() > 1) {
            QPainterPath line;
            line.addPolygon(m_openLine);
            m_commands.push_back({line, {}, m_pen, false, true, false});
        }
        m_openLine.clear();
    }
    if (m_filling && !m_fillPath.isEmpty())
        m_commands.push_back({m_fillPath, m_fillBrush, {}, true, false, m_fillRectOnly});
    // Outlines lie above the fill they were drawn with.
    for (auto& stroke : m_pendingStrokes)
        m_commands.push_back(std::move(stroke));
    m_pendingStrokes.clear();
    m_fillPath = QPainterPath();
    m_fillPath.setFillRule(Qt::OddEvenFill);
    // The start value for the running "and" in addShape: a single shape that is not a rectangle
    // turns it false for the whole path.
    m_fillRectOnly = true;
}

void Graphics::beginFill(uint32_t rgb, double alpha) {
    flushFill();
    m_filling = true;
    m_fillBrush = QBrush(rgbColor(rgb, alpha));
}

void Graphics::beginLinearGradientFill(const std::vector<GradientStop>& stops, QPointF from, QPointF to) {
    flushFill();
    QLinearGradient g(from, to);
    g.setStops(gradientStops(stops));
    m_filling = true;
    m_fillBrush = QBrush(g);
}

void Graphics::beginRadialGradientFill(const std::vector<GradientStop>& stops, QPointF center, double radius) {
    flushFill();
    QRadialGradient g(center, radius);
    g.setStops(gradientStops(stops));
    m_filling = true;
    m_fillBrush = QBrush(g);
}

void Graphics::endFill() {
    flushFill();
    m_filling = false;
    changed();
}

void Graphics::lineStyle(double thickness, uint32_t rgb, double alpha) {
    // The open line must be committed before m_pen changes. An open fill is split here too: later
    // shapes keep the same brush but form a new path, so they cut no holes in the earlier ones.
    flushFill();
    if (std::isnan(thickness)) {
        m_stroking = false;
        return;
    }
    m_stroking = true;
    m_pen = QPen(rgbColor(rgb, alpha), std::max(0.0, thickness));
    m_pen.setJoinStyle(Qt::RoundJoin);
    m_pen.setCapStyle(Qt::RoundCap);
    m_pen.setCosmetic(thickness == 0);
}

void Graphics::addShape(const QPainterPath& shape, bool isRect) {
    if (m_filling) {
        m_fillPath.addPath(shape);
        m_fillRectOnly = m_fillRectOnly && isRect;
    }
    // Within a fill the outline has to wait, because later shapes may still join the path and
    // would cover it. Each stroke copies the current pen, so a later lineStyle does not alter it.
    if (m_stroking)
        (m_filling ? m_pendingStrokes : m_commands).push_back({shape, {}, m_pen, false, true, false});
    changed();
}

void Graphics::drawRect(double x, double y, double w, double h) {
    QPainterPath p;
    p.addRect(QRectF(x, y, w, h));
    addShape(p, true);
}

void Graphics::drawRoundRectComplex(double x, double y, double w, double h, double tl, double tr, double bl,
                                    double br) {
    // Square corners go through drawRect so that the path still counts as a rectangle for the fast
    // cases. A NaN radius fails these comparisons and is turned into 0 by roundedRectPath.
    if (tl <= 0 && tr <= 0 && bl <= 0 && br <= 0) {
        drawRect(x, y, w, h);
        return;
    }
    addShape(roundedRectPath(QRectF(x, y, w, h), tl, tr, bl, br), false);
}

void Graphics::drawRoundRect(double x, double y, double w, double h, double radius) {
    drawRoundRectComplex(x, y, w, h, radius, radius, radius, radius);
}

void Graphics::drawCircle(double cx, double cy, double r) {
    drawEllipse(cx - r, cy - r, 2 * r, 2 * r);
}

void Graphics::drawEllipse(double x, double y, double w, double h) {
    QPainterPath p;
    p.addEllipse(QRectF(x, y, w, h));
    addShape(p, false);
}

void Graphics::drawPolygon(const QPolygonF& points) {
    if (points.size() < 2)
        return;
    QPainterPath p;
    p.addPolygon(points);
    p.closeSubpath();
    addShape(p, false);
}

void Graphics::moveTo(double x, double y) {
    // A single point has nothing to stroke, so only a line of two or more points is committed
    // before the new one starts.
    if (m_stroking && m_openLine.size() > 1) {
        QPainterPath line;
        line.addPolygon(m_openLine);
        m_commands.push_back({line, {}, m_pen, false, true, false});
    }
    m_openLine.clear();
    m_penPos = QPointF(x, y);
    m_openLine.append(m_penPos);
    if (m_filling)
        m_fillPath.moveTo(m_penPos);
}

void Graphics::lineTo(double x, double y) {
    // After a flush the line resumes at the pen position: moveTo(10, 10), beginFill, lineTo(50,
    // 10) gives a line from (10, 10) to (50, 10).
    if (m_openLine.isEmpty())
        m_openLine.append(m_penPos);
    if (m_filling) {
        if (m_fillPath.elementCount() == 0)
            m_fillPath.moveTo(m_penPos);
        m_fillPath.lineTo(x, y);
        m_fillRectOnly = false;
    }
    m_penPos = QPointF(x, y);
    m_openLine.append(m_penPos);
    changed();
}

void Graphics::drawPath(const QPainterPath& path) {
    addShape(path, false);
}

bool Graphics::isEmpty() const {
    return m_commands.empty() && m_pendingStrokes.empty() && m_fillPath.isEmpty() && m_openLine.size() < 2;
}

QRectF Graphics::bounds(bool withStrokes) const {
    QRectF b;
    auto add = [&b](const QRectF& r) { b = b.isNull() ? r : b.united(r); };
    for (const auto& c : m_commands) {
        QRectF r = c.path.boundingRect();
        // A stroke is centred on its path, so a pen 4 wide adds 2 on each side. A cosmetic pen has
        // no width in local units and is counted as 1 wide.
        if (c.stroke && withStrokes) {
            const double half = c.pen.isCosmetic() ? 0.5 : c.pen.widthF() / 2.0;
            r.adjust(-half, -half, half, half);
        }
        add(r);
    }
    if (!m_fillPath.isEmpty())
        add(m_fillPath.boundingRect());
    for (const auto& c : m_pendingStrokes) {
        QRectF r = c.path.boundingRect();
        if (withStrokes)
            r.adjust(-c.pen.widthF() / 2.0, -c.pen.widthF() / 2.0, c.pen.widthF() / 2.0, c.pen.widthF() / 2.0);
        add(r);
    }
    if (m_stroking && m_openLine.size() > 1) {
        QRectF r = m_openLine.boundingRect();
        if (withStrokes) {
            const double half = m_pen.widthF() / 2.0;
            r.adjust(-half, -half, half, half);
        }
        add(r);
    }
    return b;
}

bool Graphics::contains(QPointF p) const {
    for (const auto& c : m_commands) {
        if (c.fill && c.path.contains(p))
            return true;
        if (c.stroke) {
            QPainterPathStroker stroker;
            // A hairline has width 0 and could hardly be hit, so it is tested as if it were 1 unit
            // wide.
            stroker.setWidth(std::max(1.0, c.pen.widthF()));
            if (stroker.createStroke(c.path).contains(p))
                return true;
        }
    }
    return m_filling && m_fillPath.contains(p);
}

QPainterPath Graphics::fillArea() const {
    if (m_fillAreaValid)
        return m_fillArea;
    QPainterPath area;
    // These pointers refer into m_commands and m_fillPath, so they are used only within this call.
    std::vector<const QPainterPath*> fills;
    for (const auto& c : m_commands)
        if (c.fill)
            fills.push_back(&c.path);
    if (m_filling && !m_fillPath.isEmpty())
        fills.push_back(&m_fillPath);
    if (fills.size() == 1 && isSingleRect(*fills.front())) {
        // Kept as a plain rectangle, which clips fastest.
        area.addRect(fills.front()->boundingRect());
    } else {
        // Under the winding rule two overlapping fills stay covered where they meet; even–odd
        // would count two there and cut the overlap out. Each fill is simplified first, since its
        // own crossings follow even–odd.
        area.setFillRule(Qt::WindingFill);
        for (const QPainterPath* f : fills)
            area.addPath(f->simplified());
    }
    m_fillArea = area;
    m_fillAreaValid = true;
    return area;
}

// addRect makes five elements, a move and four lines, so the count rejects most other paths
// cheaply. Path equality includes the fill rule, which is why it is copied before comparing.
bool Graphics::isSingleRect(const QPainterPath& path) {
    if (path.elementCount() != 5)
        return false;
    QPainterPath rect;
    rect.addRect(path.boundingRect());
    rect.setFillRule(path.fillRule());
    return rect == path;
}

bool Graphics::isSimpleRects() const {
    if (!m_fillPath.isEmpty() || m_openLine.size() > 1 || !m_pendingStrokes.empty())
        return false;
    // all_of is true for an empty list, so a drawing without commands counts as simple.
    return std::all_of(m_commands.begin(), m_commands.end(),
                       [](const Command& c) { return c.fill && c.rectOnly && c.brush.style() == Qt::SolidPattern; });
}

QRectF Graphics::opaqueRect() const {
    if (m_commands.size() != 1 || !m_fillPath.isEmpty() || m_openLine.size() > 1 || !m_pendingStrokes.empty())
        return {};
    const Command& c = m_commands.front();
    // rectOnly alone is not enough: two rectangles in one fill leave it true, yet their path has
    // ten elements and may contain a hole.
    if (!c.fill || !c.rectOnly || c.brush.style() != Qt::SolidPattern || c.brush.color().alpha() != 255 ||
        !isSingleRect(c.path))
        return {};
    return c.path.boundingRect();
}

void Graphics::paint(QPainter& painter) const {
    // fillRect needs a rectangle that stays axis-aligned on the device, so rotation or shear falls
    // back to fillPath. So do several rectangles in one fill, whose bounding box would hide holes
    // and gaps.
    auto draw = [&painter](const QPainterPath& path, const QBrush& brush, const QPen& pen, bool fill, bool rectOnly) {
        if (!fill)
            painter.strokePath(path, pen);
        else if (rectOnly && isSingleRect(path) && painter.transform().type() <= QTransform::TxScale)
            painter.fillRect(path.boundingRect(), brush); // the raster engine's fast path
        else
            painter.fillPath(path, brush);
    };
    painter.setRenderHint(QPainter::Antialiasing, true);
    for (const auto& c : m_commands)
        draw(c.path, c.brush, c.pen, c.fill, c.rectOnly);
    // A fill that was begun and not yet ended is drawn as it stands.
    if (m_filling && !m_fillPath.isEmpty())
        draw(m_fillPath, m_fillBrush, {}, true, m_fillRectOnly);
    for (const auto& c : m_pendingStrokes)
        draw(c.path, c.brush, c.pen, false, false);
    // The open line is drawn with the current pen from a temporary path and stays open, so lineTo
    // can extend it after a paint.
    if (m_stroking && m_openLine.size() > 1) {
        QPainterPath line;
        line.addPolygon(m_openLine);
        draw(line, {}, m_pen, false, false);
    }
}

} // namespace tessaru
