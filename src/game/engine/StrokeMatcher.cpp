#include "game/engine/StrokeMatcher.h"

#include <QLineF>

#include <algorithm>
#include <cmath>
#include <limits>

namespace tessaru {

namespace {

constexpr int SAMPLES = 32;
// Tolerances as fractions of the box's side and of the expected stroke's length.
constexpr double PLACE_OF_BOX = 0.2;
constexpr double SHAPE_OF_BOX = 0.06;
constexpr double SHAPE_OF_LENGTH = 0.14;
// Past this share of the box, a longer stroke gets no more tolerance.
constexpr double LENGTH_CAP_OF_BOX = 0.6;
constexpr double LARGEST_OF_MEAN = 2.5;
constexpr double MAX_TURN_DEGREES = 40.0;
// A stroke shorter than this share of the box is a tick: its length may differ more.
constexpr double TICK_OF_BOX = 0.12;

double lengthOf(const std::vector<QPointF>& points) {
    double length = 0.0;
    for (std::size_t i = 1; i < points.size(); ++i)
        length += QLineF(points[i - 1], points[i]).length();
    return length;
}

// `count` points equally spaced along a polyline.
std::vector<QPointF> resample(const std::vector<QPointF>& points, int count) {
    std::vector<QPointF> result;
    const double total = lengthOf(points);
    if (points.size() < 2 || total <= 0.0) {
        result.assign(std::size_t(count), points.empty() ? QPointF() : points.front());
        return result;
    }
    const double step = total / (count - 1);
    result.push_back(points.front());
    double carried = 0.0;
    for (std::size_t i = 1; i < points.size() && int(result.size()) < count; ++i) {
        QPointF from = points[i - 1];
        double segment = QLineF(from, points[i]).length();
        while (carried + segment >= step && int(result.size()) < count) {
            const double t = (step - carried) / segment;
            from = from + (points[i] - from) * t;
            result.push_back(from);
            segment = QLineF(from, points[i]).length();
            carried = 0.0;
        }
        carried += segment;
    }
    while (int(result.size()) < count)
        result.push_back(points.back());
    return result;
}

QPointF centroid(const std::vector<QPointF>& points) {
    QPointF sum;
    for (const QPointF& p : points)
        sum += p;
    return sum / double(points.size());
}

} // namespace

StrokeMatcher::StrokeMatcher(KanaDrawing drawing)
    : m_drawing(std::move(drawing)), m_size(std::min(m_drawing.box.width(), m_drawing.box.height())) {
    if (!(m_size > 0.0))
        m_size = KanaStrokes::BOX;
}

double StrokeMatcher::distance(const std::vector<QPointF>& drawn, const StrokePath& stroke, bool reversed) const {
    if (drawn.empty())
        return std::numeric_limits<double>::infinity();
    std::vector<QPointF> d = resample(drawn, SAMPLES);
    if (reversed)
        std::reverse(d.begin(), d.end());
    const std::vector<QPointF> e = stroke.sample(SAMPLES);
    const double expectedLength = stroke.length();
    // Measured over a few chords, so that a shaking finger does not make a stroke longer.
    const double drawnLength = lengthOf(resample(drawn, 9));

    const QPointF offset = centroid(d) - centroid(e);
    const double place = QLineF(QPointF(), offset).length() / (PLACE_OF_BOX * m_size);

    // The mean deviation, and the largest one against a wider limit: a loop left out or added
    // (ぬ or め) moves only a part of the stroke.
    double deviation = 0.0;
    double largest = 0.0;
    for (int i = 0; i < SAMPLES; ++i) {
        const double gap = QLineF(d[std::size_t(i)] - offset, e[std::size_t(i)]).length();
        deviation += gap;
        largest = std::max(largest, gap);
    }
    deviation /= SAMPLES;
    const double tolerance =
        SHAPE_OF_BOX * m_size + SHAPE_OF_LENGTH * std::min(expectedLength, LENGTH_CAP_OF_BOX * m_size);
    const double shape = std::max(deviation / tolerance, largest / (LARGEST_OF_MEAN * tolerance));

    // Half or twice the length is the limit; a tick may be drawn as a dot or a longer dash.
    const double tick = TICK_OF_BOX * m_size;
    const double ratio = (drawnLength + tick * 0.5) / (expectedLength + tick * 0.5);
    const double size = std::max(ratio, 1.0 / std::max(ratio, 1e-9)) / 2.0;

    // The way from start to end, where the stroke has one (a loop's ends nearly meet).
    double turn = 0.0;
    const QLineF chordExpected(e.front(), e.back());
    const QLineF chordDrawn(d.front(), d.back());
    if (chordExpected.length() >= tick && chordDrawn.length() > 0.0)
        turn = chordDrawn.angleTo(chordExpected);
    turn = std::min(turn, 360.0 - turn) / MAX_TURN_DEGREES;

    return std::max({place, shape, size, turn});
}

StrokeVerdict StrokeMatcher::judge(const std::vector<QPointF>& drawn, std::size_t expected) const {
    if (expected >= m_drawing.strokes.size() || drawn.size() < 2)
        return StrokeVerdict::WrongShape;
    const StrokePath& stroke = m_drawing.strokes[expected];
    const double forward = distance(drawn, stroke, false);
    if (forward <= 1.0)
        return StrokeVerdict::Right;
    for (std::size_t later = expected + 1; later < m_drawing.strokes.size(); ++later) {
        if (distance(drawn, m_drawing.strokes[later], false) <= 1.0)
            return StrokeVerdict::WrongOrder;
    }
    // A tick too short to have a direction of its own is not called reversed.
    if (stroke.length() >= TICK_OF_BOX * m_size * 0.5 && distance(drawn, stroke, true) <= 1.0)
        return StrokeVerdict::WrongDirection;
    return StrokeVerdict::WrongShape;
}

} // namespace tessaru
