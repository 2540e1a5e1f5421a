#pragma once

#include "model/KanaStrokes.h"

#include <QPointF>

#include <vector>

namespace tessaru {

// What a stroke drawn by the learner is, judged against the stroke expected next.
enum class StrokeVerdict {
    Right,
    WrongDirection, // the expected stroke, drawn from its end to its start
    WrongOrder,     // a later stroke of the same kana
    WrongShape,     // none of these, or too short to tell
};

// Compares drawn strokes with a kana's strokes, in the drawing's own units (the points are given in
// the same box as KanaDrawing::box, so the pad's size and the screen's density do not matter). The
// tolerances grow with the expected stroke's length and with the box's size: a short tick must land
// near its place, a long sweep may wander further.
class StrokeMatcher {
public:
    explicit StrokeMatcher(KanaDrawing drawing);

    [[nodiscard]] const KanaDrawing& drawing() const { return m_drawing; }
    [[nodiscard]] StrokeVerdict judge(const std::vector<QPointF>& drawn, std::size_t expected) const;

    // How far a drawn stroke is from a data stroke, in units of the tolerance (1 is the limit); the
    // drawn points reversed when `reversed`. Exposed for tests and tuning.
    [[nodiscard]] double distance(const std::vector<QPointF>& drawn, const StrokePath& stroke, bool reversed) const;

private:
    KanaDrawing m_drawing;
    double m_size{KanaStrokes::BOX};
};

} // namespace tessaru
