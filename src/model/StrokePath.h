#pragma once

#include <QPointF>
#include <QStringView>

#include <optional>
#include <vector>

namespace tessaru {

// One piece of a stroke as a cubic Bézier curve; lines and quadratic curves are made cubic.
// `jump` is set on the first piece of a subpath after the first (the pen is lifted before it).
struct CubicSegment {
    QPointF p0;
    QPointF c1;
    QPointF c2;
    QPointF p3;
    bool jump{false};

    [[nodiscard]] QPointF pointAt(double t) const;
    // The two halves at parameter t (de Casteljau).
    [[nodiscard]] std::pair<CubicSegment, CubicSegment> split(double t) const;
};

// A stroke's centre line, parsed once from SVG path data (M L H V C S Q T Z, absolute and relative)
// in the data's own units, with its length measured along the curve. Copies are cheap enough to keep
// by value; nothing here draws.
class StrokePath {
public:
    // Null when the data is malformed (an unknown command, a number missing, no segment at all).
    [[nodiscard]] static std::optional<StrokePath> parse(QStringView data);
    [[nodiscard]] static StrokePath fromSegments(std::vector<CubicSegment> segments);

    [[nodiscard]] const std::vector<CubicSegment>& segments() const { return m_segments; }
    [[nodiscard]] double length() const { return m_length; }
    [[nodiscard]] QPointF start() const { return m_segments.front().p0; }
    [[nodiscard]] QPointF end() const { return m_segments.back().p3; }

    // The point at that fraction of the length (clamped to 0..1), and the unit direction of travel there.
    [[nodiscard]] QPointF pointAtFraction(double fraction) const;
    [[nodiscard]] QPointF directionAtFraction(double fraction) const;
    // The path from its start to that fraction of its length; the last piece is cut exactly.
    [[nodiscard]] std::vector<CubicSegment> prefix(double fraction) const;
    // `count` points (at least 2) equally spaced along the length, start and end included.
    [[nodiscard]] std::vector<QPointF> sample(int count) const;
    // The same path moved and scaled: every point p becomes p * scale + offset.
    [[nodiscard]] StrokePath transformed(double scale, QPointF offset) const;

private:
    // Where a length along the path falls: the piece and its curve parameter.
    [[nodiscard]] std::pair<std::size_t, double> locate(double lengthAlong) const;
    void measure();

    static constexpr int TABLE_STEPS = 16;
    std::vector<CubicSegment> m_segments;
    // Per piece, the length from the path's start at t = k / TABLE_STEPS, k = 0..TABLE_STEPS.
    std::vector<std::vector<double>> m_lengthTable;
    double m_length{0.0};
};

} // namespace tessaru
