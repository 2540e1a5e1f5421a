#pragma once

#include "display/Shape.h"
#include "display/Sprite.h"
#include "game/engine/DrawingAttempt.h"

#include <memory>
#include <optional>
#include <vector>

namespace tessaru {

class KanaStrokesSprite;

// A square to draw a kana on, stroke by stroke, with a finger or the mouse. Each stroke is judged
// as it is lifted (DrawingAttempt): a right one stays in ink; a wrong one fades while the expected
// one draws itself in red; at the third wrong stroke the whole kana shows. EVENT_STROKE after each
// stroke, EVENT_FINISHED once the answer is decided (isRight()). A faint outline of the kana can
// guide the drawing. Points are kept in the drawing's own units, so judging does not depend on the
// pad's size or the screen's density.
class DrawingPad : public Sprite {
public:
    static constexpr const char* EVENT_STROKE = "OnStroke";
    static constexpr const char* EVENT_FINISHED = "OnFinished";
    static constexpr uint32_t WRONG_COLOR = 0xB4442F;
    static constexpr double TIME_FADE = 0.45;
    static constexpr double TIME_SHOW_EXPECTED = 0.5;

    DrawingPad();
    ~DrawingPad() override;

    // A new answer: the kana to draw, with or without its outline as a guide.
    void start(const KanaDrawing& drawing, bool guide);
    void setSide(double side);
    [[nodiscard]] double side() const { return m_side; }

    [[nodiscard]] const DrawingAttempt* attempt() const { return m_attempt ? &*m_attempt : nullptr; }
    [[nodiscard]] bool isFinished() const { return m_attempt && m_attempt->isOver(); }
    [[nodiscard]] bool isRight() const { return m_attempt && m_attempt->state() == DrawingAttempt::State::Right; }
    [[nodiscard]] std::optional<StrokeVerdict> lastVerdict() const { return m_lastVerdict; }
    [[nodiscard]] const std::shared_ptr<KanaStrokesSprite>& strokes() const { return m_strokes; }
    // The last wrong stroke as it was drawn, fading.
    [[nodiscard]] const std::shared_ptr<Shape>& fadingStroke() const { return m_fading; }

    // The pointer's work, in the pad's own space; also what tests and benches call.
    void beginStroke(QPointF local);
    void extendStroke(QPointF local);
    void endStroke();

    // Between the drawing's units and the pad's space.
    [[nodiscard]] QPointF toData(QPointF local) const;
    [[nodiscard]] QPointF toLocal(QPointF data) const;

    void dispose();

    // The writing square the pad and the kana card draw on: paper, a thin frame, dashed guides.
    static void paintSquare(Graphics& graphics, double side);

private:
    void redrawBackground();
    void onPress();
    void stopDragging();

    std::shared_ptr<Shape> m_background;
    std::shared_ptr<KanaStrokesSprite> m_strokes;
    std::shared_ptr<Shape> m_ink;
    std::shared_ptr<Shape> m_fading;
    std::optional<DrawingAttempt> m_attempt;
    std::optional<StrokeVerdict> m_lastVerdict;
    std::vector<QPointF> m_points; // the stroke being drawn, in data units
    std::vector<QPointF> m_localPoints;
    QPointF m_lastLocal;
    double m_side{0.0};
    bool m_drawing{false};
};

} // namespace tessaru
