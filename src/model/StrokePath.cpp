/*
 * Turns SVG path data into cubic segments and finds points on them by distance travelled. parse
 * reduces each supported drawing command to a cubic and hands the list to fromSegments, where
 * measure builds one table of running lengths per segment. locate uses those tables to turn a
 * length into a segment index and a curve parameter, and the fraction-based methods build on it.
 * Segments and tables must match one to one, so changed segments go through fromSegments again.
 * locate needs at least one segment.
 */
#include "model/StrokePath.h"

#include <QLineF>

#include <algorithm>
#include <cmath>

namespace tessaru {

namespace {

QPointF lerp(QPointF a, QPointF b, double t) {
    return a + (b - a) * t;
}

// Controls at the thirds make the point move evenly with t: from 0 to 9 they sit at 3 and 6, and t
// = 0.5 gives 4.5.
CubicSegment line(QPointF from, QPointF to) {
    return {from, lerp(from, to, 1.0 / 3.0), lerp(from, to, 2.0 / 3.0), to};
}

// Reads SVG path numbers: "-0.34-10.87", "1.5.5", "2e-3" and separators of spaces and commas.
class PathReader {
public:
    // The view does not own its text, which must outlive the reader.
    explicit PathReader(QStringView data) : m_data(data) {}

    void skipSeparators() {
        while (m_at < m_data.size() && (m_data[m_at].isSpace() || m_data[m_at] == u','))
            ++m_at;
    }
    [[nodiscard]] bool atEnd() {
        skipSeparators();
        return m_at >= m_data.size();
    }
    // A sign or a dot is enough here; number() decides whether digits really follow.
    [[nodiscard]] bool nextIsNumber() {
        skipSeparators();
        if (m_at >= m_data.size())
            return false;
        const QChar c = m_data[m_at];
        return c.isDigit() || c == u'-' || c == u'+' || c == u'.';
    }
    // Has no bounds check: call it only after atEnd() returned false, which has also skipped the
    // separators.
    [[nodiscard]] QChar command() { return m_data[m_at++]; }

    // Reads a number into `out`; false (and `out` untouched) when none stands here.
    bool number(double& out) {
        if (!nextIsNumber())
            return false;
        const qsizetype begin = m_at;
        if (m_data[m_at] == u'-' || m_data[m_at] == u'+')
            ++m_at;
        // A second dot ends the number, so "1.5.5" reads as 1.5 and then .5.
        bool dot = false;
        bool digits = false;
        while (m_at < m_data.size()) {
            const QChar c = m_data[m_at];
            if (c.isDigit()) {
                digits = true;
            } else if (c == u'.' && !dot) {
                dot = true;
            } else {
                break;
            }
            ++m_at;
        }
        // The exponent is taken only when a digit follows: "2e-3" gives 0.002, while "2e" stops
        // before the e.
        if (digits && m_at < m_data.size() && (m_data[m_at] == u'e' || m_data[m_at] == u'E')) {
            qsizetype exp = m_at + 1;
            if (exp < m_data.size() && (m_data[exp] == u'-' || m_data[exp] == u'+'))
                ++exp;
            if (exp < m_data.size() && m_data[exp].isDigit()) {
                m_at = exp;
                while (m_at < m_data.size() && m_data[m_at].isDigit())
                    ++m_at;
            }
        }
        bool ok = false;
        const double value = m_data.mid(begin, m_at - begin).toDouble(&ok);
        // A lone sign or dot is refused here. The position is not moved back, which parse can
        // accept because it gives up on the first failure.
        if (!digits || !ok || !std::isfinite(value))
            return false;
        out = value;
        return true;
    }

    // Reads a coordinate pair, offset by `origin`, into `out`.
    bool point(QPointF origin, QPointF& out) {
        double x = 0;
        double y = 0;
        if (!number(x) || !number(y))
            return false;
        out = origin + QPointF(x, y);
        return true;
    }

private:
    QStringView m_data;
    qsizetype m_at{0};
};

} // namespace

// The four weights add up to 1; at t = 0.5 they are 1/8, 3/8, 3/8 and 1/8.
QPointF CubicSegment::pointAt(double t) const {
    const double u = 1.0 - t;
    return p0 * (u * u * u) + c1 * (3.0 * u * u * t) + c2 * (3.0 * u * t * t) + p3 * (t * t * t);
}

// Cuts the curve by repeated interpolation (de Casteljau): m is the point at t, and both halves
// together trace the same curve.
std::pair<CubicSegment, CubicSegment> CubicSegment::split(double t) const {
    const QPointF a = lerp(p0, c1, t);
    const QPointF b = lerp(c1, c2, t);
    const QPointF c = lerp(c2, p3, t);
    const QPointF d = lerp(a, b, t);
    const QPointF e = lerp(b, c, t);
    const QPointF m = lerp(d, e, t);
    // A jump is the gap before a segment, so only the first half keeps it; the second starts where
    // the first ends.
    return {CubicSegment{p0, a, d, m, jump}, CubicSegment{m, e, c, p3, false}};
}

std::optional<StrokePath> StrokePath::parse(QStringView data) {
    PathReader reader(data);
    std::vector<CubicSegment> segments;
    QPointF current;
    QPointF subpathStart;
    // The reflected control point for S and T: the last cubic's or quadratic's second control point.
    QPointF lastCubicControl;
    QPointF lastQuadControl;
    QChar previous;
    bool started = false;
    bool pendingJump = false;

    while (!reader.atEnd()) {
        const QChar command = reader.command();
        const bool relative = command.isLower();
        const QChar kind = command.toUpper();
        if (kind != u'Z' && !reader.nextIsNumber())
            return std::nullopt;
        // Nothing can be drawn before a first M has set the current point.
        if (kind != u'M' && !started)
            return std::nullopt;
        // One letter may be followed by several sets of numbers; each round reads one set.
        bool first = true;
        do {
            // Taken anew each round, because relative numbers count from the latest end: after "M5
            // 5", "l1 0 1 0" goes to (6,5) and then (7,5).
            const QPointF origin = relative ? current : QPointF();
            CubicSegment segment;
            bool adds = true;
            if (kind == u'M') {
                QPointF p;
                if (!reader.point(origin, p))
                    return std::nullopt;
                if (first) {
                    current = subpathStart = p;
                    // The first M leaves no gap behind it; a later one marks the next segment
                    // added as a jump.
                    pendingJump = started;
                    started = true;
                    adds = false;
                } else {
                    segment = line(current, p); // further pairs after M are lines
                }
            } else if (kind == u'L') {
                QPointF p;
                if (!reader.point(origin, p))
                    return std::nullopt;
                segment = line(current, p);
            } else if (kind == u'H' || kind == u'V') {
                double v = 0;
                if (!reader.number(v))
                    return std::nullopt;
                QPointF p = current;
                (kind == u'H' ? p.rx() : p.ry()) = v + (relative ? (kind == u'H' ? current.x() : current.y()) : 0.0);
                segment = line(current, p);
            } else if (kind == u'C' || kind == u'S') {
                QPointF c1;
                if (kind == u'C') {
                    if (!reader.point(origin, c1))
                        return std::nullopt;
                } else {
                    const QChar prev = previous.toUpper();
                    // Mirrors the last control around the current point: at (10,0) with control
                    // (8,3) the new one is (12,-3). Without a cubic just before, it falls on the
                    // current point.
                    c1 = (prev == u'C' || prev == u'S') ? current * 2.0 - lastCubicControl : current;
                }
                QPointF c2;
                QPointF p3;
                if (!reader.point(origin, c2) || !reader.point(origin, p3))
                    return std::nullopt;
                segment = {current, c1, c2, p3};
                lastCubicControl = c2;
            } else if (kind == u'Q' || kind == u'T') {
                QPointF q;
                if (kind == u'Q') {
                    if (!reader.point(origin, q))
                        return std::nullopt;
                } else {
                    const QChar prev = previous.toUpper();
                    q = (prev == u'Q' || prev == u'T') ? current * 2.0 - lastQuadControl : current;
                }
                QPointF p;
                if (!reader.point(origin, p))
                    return std::nullopt;
                // Writes the quadratic as an equal cubic, each control two thirds of the way from
                // an end to q: ends (0,0) and (6,0) with q (3,3) give (2,2) and (4,2).
                segment = {current, lerp(current, q, 2.0 / 3.0), lerp(p, q, 2.0 / 3.0), p};
                // Keeps q itself rather than the cubic's controls, since a following T mirrors q.
                lastQuadControl = q;
            } else if (kind == u'Z') {
                segment = line(current, subpathStart);
            } else {
                // Any other letter, the arc command A included, rejects the whole path.
                return std::nullopt;
            }
            if (adds) {
                segment.jump = pendingJump;
                pendingJump = false;
                segments.push_back(segment);
                current = segment.p3;
            }
            previous = command;
            first = false;
        } while (kind != u'Z' && reader.nextIsNumber());
    }
    // A path of moves alone draws nothing, and locate could not work on an empty list.
    if (segments.empty())
        return std::nullopt;
    return fromSegments(std::move(segments));
}

StrokePath StrokePath::fromSegments(std::vector<CubicSegment> segments) {
    StrokePath path;
    path.m_segments = std::move(segments);
    path.measure();
    return path;
}

void StrokePath::measure() {
    m_lengthTable.clear();
    m_length = 0.0;
    for (const CubicSegment& segment : m_segments) {
        std::vector<double> table(TABLE_STEPS + 1);
        // Each table starts at the total so far: after a first segment of length 10, the second
        // table begins at 10.
        table[0] = m_length;
        // Measuring restarts at the segment's own start, so the gap of a jump adds no length.
        QPointF last = segment.p0;
        for (int k = 1; k <= TABLE_STEPS; ++k) {
            const QPointF p = segment.pointAt(double(k) / TABLE_STEPS);
            // Sums straight chords, which comes out slightly short on a curved piece.
            m_length += QLineF(last, p).length();
            table[k] = m_length;
            last = p;
        }
        m_lengthTable.push_back(std::move(table));
    }
}

std::pair<std::size_t, double> StrokePath::locate(double lengthAlong) const {
    lengthAlong = std::clamp(lengthAlong, 0.0, m_length);
    std::size_t index = 0;
    // A length exactly on a border belongs to the earlier segment. The last segment is taken
    // without a test, so rounding cannot run past the end.
    while (index + 1 < m_segments.size() && m_lengthTable[index].back() < lengthAlong)
        ++index;
    const std::vector<double>& table = m_lengthTable[index];
    // The search skips the first entry and falls back to the last, so k stays between 1 and
    // TABLE_STEPS and k - 1 is valid.
    const auto above = std::lower_bound(table.begin() + 1, table.end() - 1, lengthAlong);
    const auto k = std::size_t(above - table.begin());
    const double span = table[k] - table[k - 1];
    // Interpolates between two entries: length 5 between 4 and 6 gives 0.5. A step of no length
    // would divide by zero and counts as fully passed.
    const double within = span > 0.0 ? std::clamp((lengthAlong - table[k - 1]) / span, 0.0, 1.0) : 1.0;
    return {index, (double(k - 1) + within) / TABLE_STEPS};
}

QPointF StrokePath::pointAtFraction(double fraction) const {
    const auto [index, t] = locate(fraction * m_length);
    return m_segments[index].pointAt(t);
}

QPointF StrokePath::directionAtFraction(double fraction) const {
    // A short chord around the point, so that a piece whose control point sits on its end still has a direction.
    const double step = std::max(m_length * 0.02, 1e-6);
    const double along = std::clamp(fraction, 0.0, 1.0) * m_length;
    // At the ends the chord is one-sided: on a path of length 100, fraction 0 uses the points at 0
    // and 2.
    const double a = std::max(0.0, along - step);
    const double b = std::min(m_length, along + step);
    // The lower bound keeps a path of zero length from dividing by zero.
    const QPointF d = pointAtFraction(b / std::max(m_length, 1e-9)) - pointAtFraction(a / std::max(m_length, 1e-9));
    const double n = std::hypot(d.x(), d.y());
    // When both points coincide there is no direction to scale to length 1, so the result points
    // along positive x.
    return n > 0.0 ? d / n : QPointF(1.0, 0.0);
}

std::vector<CubicSegment> StrokePath::prefix(double fraction) const {
    if (fraction >= 1.0)
        return m_segments;
    const auto [index, t] = locate(std::max(fraction, 0.0) * m_length);
    // Segments before the cut are copied whole and the one holding it is shortened, so even
    // fraction 0 returns one segment.
    std::vector<CubicSegment> result(m_segments.begin(), m_segments.begin() + std::ptrdiff_t(index));
    result.push_back(m_segments[index].split(t).first);
    return result;
}

std::vector<QPointF> StrokePath::sample(int count) const {
    // Both ends are included, and count - 1 is the divisor, so at least 2 are needed; 5 gives
    // fractions 0, 0.25, 0.5, 0.75 and 1.
    count = std::max(count, 2);
    std::vector<QPointF> points;
    points.reserve(std::size_t(count));
    for (int i = 0; i < count; ++i)
        points.push_back(pointAtFraction(double(i) / (count - 1)));
    return points;
}

// Scales about the origin first and then shifts, so the offset is not scaled. Jump marks come
// along with the copied segments.
StrokePath StrokePath::transformed(double scale, QPointF offset) const {
    std::vector<CubicSegment> moved = m_segments;
    for (CubicSegment& s : moved) {
        s.p0 = s.p0 * scale + offset;
        s.c1 = s.c1 * scale + offset;
        s.c2 = s.c2 * scale + offset;
        s.p3 = s.p3 * scale + offset;
    }
    // The lengths change with the scale, so the tables are measured again.
    return fromSegments(std::move(moved));
}

} // namespace tessaru
