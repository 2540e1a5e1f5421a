/*
 * Draws a kana from its strokes at the node's own size. The setters only store values and call
 * invalidateContent(); all the geometry is worked out in paintContent(), which maps the drawing's
 * box into the node with dataToLocal() and paints the outline first, then the ink, then the
 * numbers and arrows. Each stroke has an entry at the same index in m_states for its fraction and
 * colour, and setDrawing() makes that list anew, so a drawing has to be set before its strokes can
 * be given progress or colours.
 */
#include "ui/KanaStrokesSprite.h"

#include "ui/FontLibrary.h"

#include <QPainter>
#include <QPainterPath>

#include <algorithm>
#include <cmath>

namespace tessaru {

namespace {

// Limits alpha here because setStrokeColor() and setOutline() store it as given.
QColor colorOf(uint32_t rgb, double alpha) {
    QColor color = QColor::fromRgb(rgb);
    color.setAlphaF(float(std::clamp(alpha, 0.0, 1.0)));
    return color;
}

QPainterPath pathOf(const std::vector<CubicSegment>& segments, const QTransform& map) {
    QPainterPath path;
    if (segments.empty())
        return path;
    path.moveTo(map.map(segments.front().p0));
    for (const CubicSegment& s : segments) {
        // A jump starts a new subpath at its own p0. Other segments go on from the previous p3,
        // and their p0 is not read.
        if (s.jump)
            path.moveTo(map.map(s.p0));
        path.cubicTo(map.map(s.c1), map.map(s.c2), map.map(s.p3));
    }
    return path;
}

// The ink: a soft rim a little wider than the stroke, then the stroke itself, both with round ends.
void paintInk(QPainter& painter, const QPainterPath& path, double width, const QColor& color) {
    // The rim goes down first so that the stroke covers its middle: with a width of 10 the rim is
    // 11 wide, leaving a faint 0.5 on each side.
    QColor rim = color;
    rim.setAlphaF(color.alphaF() * 0.22f);
    painter.setBrush(Qt::NoBrush);
    painter.setPen(QPen(rim, width * 1.1, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    painter.drawPath(path);
    painter.setPen(QPen(color, width, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    painter.drawPath(path);
}

} // namespace

KanaStrokesSprite::KanaStrokesSprite() = default;

void KanaStrokesSprite::setDrawing(KanaDrawing drawing) {
    m_drawing = std::move(drawing);
    // Keeps one state per stroke, which lets the painting index m_drawing.strokes with the same i
    // unchecked. Fractions and colours set for the previous drawing are lost.
    m_states.assign(m_drawing.strokes.size(), StrokeState{});
    m_progress = 0.0;
    invalidateContent();
}

void KanaStrokesSprite::setSize(double width, double height) {
    if (width == m_width && height == m_height)
        return;
    m_width = width;
    m_height = height;
    invalidateContent();
}

void KanaStrokesSprite::showAll(bool on) {
    setProgress(on ? double(m_states.size()) : 0.0);
}

void KanaStrokesSprite::setProgress(double strokes) {
    // Spreads the total over the strokes in order: 1.25 on three strokes gives the fractions 1,
    // 0.25 and 0. This overwrites whatever setStrokeFraction() set before.
    strokes = std::clamp(strokes, 0.0, double(m_states.size()));
    m_progress = strokes;
    for (std::size_t i = 0; i < m_states.size(); ++i)
        m_states[i].fraction = std::clamp(strokes - double(i), 0.0, 1.0);
    invalidateContent();
}

// Changes one stroke out of order and leaves m_progress alone, so progress() and the tween still
// report the last setProgress() value. An index past the end is ignored.
void KanaStrokesSprite::setStrokeFraction(std::size_t stroke, double fraction) {
    if (stroke >= m_states.size())
        return;
    m_states[stroke].fraction = std::clamp(fraction, 0.0, 1.0);
    invalidateContent();
}

double KanaStrokesSprite::strokeFraction(std::size_t stroke) const {
    return stroke < m_states.size() ? m_states[stroke].fraction : 0.0;
}

void KanaStrokesSprite::setStrokeColor(std::size_t stroke, uint32_t rgb, double alpha) {
    if (stroke >= m_states.size())
        return;
    m_states[stroke].rgb = rgb;
    m_states[stroke].alpha = alpha;
    invalidateContent();
}

void KanaStrokesSprite::setShowsNumbers(bool on) {
    m_numbers = on;
    invalidateContent();
}

void KanaStrokesSprite::setShowsArrows(bool on) {
    m_arrows = on;
    invalidateContent();
}

void KanaStrokesSprite::setOutline(uint32_t rgb, double alpha) {
    m_outlineRgb = rgb;
    m_outlineAlpha = alpha;
    invalidateContent();
}

void KanaStrokesSprite::setInkWidth(double share) {
    m_inkShare = share;
    invalidateContent();
}

QTransform KanaStrokesSprite::dataToLocal() const {
    const QRectF box = m_drawing.box;
    // With no box or no size there is nothing to fit, and the identity is returned, which also
    // avoids dividing by zero.
    if (box.isEmpty() || m_width <= 0.0 || m_height <= 0.0)
        return {};
    // The smaller ratio fits the whole box and the rest is split evenly: a 100 x 100 box with its
    // left at 10, in a 300 x 200 node, gets scale 2 and dx = 50 - 20 = 30, so data x 10 lands at
    // 50.
    const double scale = std::min(m_width / box.width(), m_height / box.height());
    const double dx = (m_width - box.width() * scale) / 2.0 - box.left() * scale;
    const double dy = (m_height - box.height() * scale) / 2.0 - box.top() * scale;
    return QTransform(scale, 0, 0, scale, dx, dy);
}

QRectF KanaStrokesSprite::contentBounds(bool withStrokes) const {
    (void)withStrokes;
    // The bounds are the whole node whatever the progress, so they stay the same while strokes are
    // being drawn.
    return m_drawing.isEmpty() ? QRectF() : QRectF(0.0, 0.0, m_width, m_height);
}

void KanaStrokesSprite::paintContent(QPainter& painter) const {
    if (m_drawing.isEmpty() || m_width <= 0.0 || m_height <= 0.0)
        return;
    const QTransform map = dataToLocal();
    // The map scales both axes alike, so m11() alone converts lengths: a share of 0.07 of a box
    // 100 high at scale 2 is ink 14 wide.
    const double ink = m_inkShare * m_drawing.box.height() * map.m11();
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    if (m_outlineAlpha > 0.0) {
        const QColor outline = colorOf(m_outlineRgb, m_outlineAlpha);
        painter.setBrush(Qt::NoBrush);
        painter.setPen(QPen(outline, ink, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
        for (const StrokePath& stroke : m_drawing.strokes)
            painter.drawPath(pathOf(stroke.segments(), map));
    }
    for (std::size_t i = 0; i < m_states.size(); ++i) {
        const StrokeState& state = m_states[i];
        if (state.fraction <= 0.0 || state.alpha <= 0.0)
            continue;
        const StrokePath& stroke = m_drawing.strokes[i];
        paintInk(painter, pathOf(stroke.prefix(state.fraction), map), ink, colorOf(state.rgb, state.alpha));
    }
    if (m_numbers || m_arrows)
        paintMarks(painter, map, ink);
    painter.restore();
}

// A number in a small disc just before each started stroke's start, and an arrow beside the middle
// of each stroke drawn past its middle, pointing the way it runs.
void KanaStrokesSprite::paintMarks(QPainter& painter, const QTransform& map, double ink) const {
    // The marks are sized from the ink width, so they grow and shrink with the kana.
    const double radius = ink * 1.05;
    const QColor mark = QColor::fromRgb(MARK);
    QFont font = FontLibrary::paintFont(QString::fromLatin1(FontLibrary::HELVETICA_BOLD_CONDENSED), radius * 1.8);
    painter.setFont(font);
    for (std::size_t i = 0; i < m_states.size(); ++i) {
        const StrokeState& state = m_states[i];
        if (state.fraction <= 0.0)
            continue;
        const StrokePath& stroke = m_drawing.strokes[i];
        const QPointF start = map.map(stroke.start());
        // The direction needs no mapping, since the map only scales evenly and shifts. As y grows
        // downwards, the normal points to the right of the way the stroke runs, and subtracting it
        // goes left.
        const QPointF direction = stroke.directionAtFraction(0.0);
        const QPointF normal(-direction.y(), direction.x());
        if (m_numbers) {
            // Back from the start and to the stroke's left, clear of the ink's round end.
            // Kept within the node, where its pixels are.
            QPointF centre = start - direction * (radius * 1.6) - normal * (radius * 0.9);
            // std::clamp needs its upper bound not below the lower one. In a node 20 wide with
            // radius 10 the bound would be 9 against 11, so the inner max raises it to 11.
            centre.setX(std::clamp(centre.x(), radius * 1.1, std::max(radius * 1.1, m_width - radius * 1.1)));
            centre.setY(std::clamp(centre.y(), radius * 1.1, std::max(radius * 1.1, m_height - radius * 1.1)));
            painter.setPen(Qt::NoPen);
            painter.setBrush(colorOf(0xFFFFFF, 0.85 * state.alpha));
            painter.drawEllipse(centre, radius, radius);
            painter.setPen(QPen(mark, std::max(1.0, radius * 0.12)));
            painter.setBrush(Qt::NoBrush);
            painter.drawEllipse(centre, radius, radius);
            painter.setPen(mark);
            painter.drawText(QRectF(centre - QPointF(radius, radius), QSizeF(radius * 2, radius * 2)), Qt::AlignCenter,
                             QString::number(i + 1));
        }
        // The length is compared in the node's units; a stroke no longer than three radii gets no
        // arrow.
        if (m_arrows && state.fraction >= 0.5 && stroke.length() * map.m11() > radius * 3) {
            const QPointF along = stroke.directionAtFraction(0.5);
            const QPointF side(-along.y(), along.x());
            // The arrow lies on the right, away from the number's side. Its centre line is 1.4 ink
            // widths from the stroke's, and its half width is about 0.75, so beside a straight
            // stroke it stays clear of the ink's edge at 0.5.
            const QPointF tip = map.map(stroke.pointAtFraction(0.5)) + side * (ink * 1.4) + along * (radius * 0.8);
            const double size = radius * 0.95;
            QPainterPath head;
            head.moveTo(tip);
            head.lineTo(tip - along * size * 1.5 + side * size * 0.75);
            // The notch lies nearer the tip (1.1) than the two barbs (1.5), which gives the head
            // its swept-back shape.
            head.lineTo(tip - along * size * 1.1);
            head.lineTo(tip - along * size * 1.5 - side * size * 0.75);
            head.closeSubpath();
            painter.setPen(Qt::NoPen);
            painter.setBrush(colorOf(MARK, state.alpha));
            painter.drawPath(head);
        }
    }
}

double KanaStrokesSprite::tweenValue(const QString& name) const {
    if (name == QLatin1String("progress"))
        return m_progress;
    return DisplayObject::tweenValue(name);
}

void KanaStrokesSprite::setTweenValue(const QString& name, double value) {
    // Goes through setProgress(), so a tween that overshoots is clamped and the strokes' fractions
    // follow.
    if (name == QLatin1String("progress"))
        setProgress(value);
    else
        DisplayObject::setTweenValue(name, value);
}

} // namespace tessaru
