#pragma once

#include "game/engine/StrokeMatcher.h"

namespace tessaru {

// One kana drawn to answer, stroke by stroke. Each lifted stroke is judged against the next one
// expected; a wrong stroke is replaced by the expected one (the pad draws it) and the learner goes
// on with the next. The answer is right when every stroke was right the first time; it is over, and
// wrong, at the third wrong stroke.
class DrawingAttempt {
public:
    static constexpr int WRONG_STROKES_ALLOWED = 3;

    enum class State { Drawing, Right, Wrong };

    explicit DrawingAttempt(KanaDrawing drawing) : m_matcher(std::move(drawing)) {}

    // Judges a stroke in the drawing's units; does nothing (and gives WrongShape) once the answer is over.
    StrokeVerdict lift(const std::vector<QPointF>& points);

    [[nodiscard]] State state() const { return m_state; }
    [[nodiscard]] bool isOver() const { return m_state != State::Drawing; }
    // The index of the stroke expected next (the stroke count once every stroke is done).
    [[nodiscard]] std::size_t nextStroke() const { return m_next; }
    [[nodiscard]] int wrongStrokes() const { return m_wrong; }
    [[nodiscard]] const KanaDrawing& drawing() const { return m_matcher.drawing(); }

private:
    StrokeMatcher m_matcher;
    std::size_t m_next{0};
    int m_wrong{0};
    State m_state{State::Drawing};
};

} // namespace tessaru
