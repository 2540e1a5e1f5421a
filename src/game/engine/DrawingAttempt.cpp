/*
 * Judges each lifted stroke against the next expected one and moves on even after a wrong one; the
 * limit on wrong strokes is tested before the stroke count.
 */
#include "game/engine/DrawingAttempt.h"

namespace tessaru {

StrokeVerdict DrawingAttempt::lift(const std::vector<QPointF>& points) {
    if (isOver())
        return StrokeVerdict::WrongShape;
    const StrokeVerdict verdict = m_matcher.judge(points, m_next);
    if (verdict != StrokeVerdict::Right)
        ++m_wrong;
    ++m_next;
    if (m_wrong >= WRONG_STROKES_ALLOWED)
        m_state = State::Wrong;
    else if (m_next >= drawing().strokes.size())
        m_state = m_wrong == 0 ? State::Right : State::Wrong;
    return verdict;
}

} // namespace tessaru
