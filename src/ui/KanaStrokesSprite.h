#pragma once

#include "display/DisplayObject.h"
#include "model/KanaStrokes.h"

#include <QTransform>

#include <cstdint>
#include <vector>

namespace tessaru {

// A kana drawn from its strokes in the game's ink: round-ended strokes with a soft edge, sized to
// the node's width and height (the drawing's box fitted and centred), so it is sharp at any density.
// Each stroke can be drawn from its start to a fraction of its length and has a colour of its own;
// the numbers at the strokes' starts, arrows of their directions and a faint outline of the whole
// kana are optional. Tween property "progress": strokes drawn so far (2.5: two strokes and half the
// third).
class KanaStrokesSprite : public DisplayObject {
public:
    static constexpr uint32_t INK = 0x2A1D16;
    static constexpr uint32_t MARK = 0xB4442F; // numbers and arrows
    // Ink width as a share of the box's height.
    static constexpr double INK_WIDTH = 0.07;

    KanaStrokesSprite();

    void setDrawing(KanaDrawing drawing);
    [[nodiscard]] const KanaDrawing& drawing() const { return m_drawing; }
    [[nodiscard]] std::size_t strokeCount() const { return m_drawing.strokes.size(); }

    void setSize(double width, double height);
    [[nodiscard]] double width() const override { return m_width; }
    [[nodiscard]] double height() const override { return m_height; }

    // Every stroke full (true) or none.
    void showAll(bool on);
    [[nodiscard]] double progress() const { return m_progress; }
    void setProgress(double strokes);
    void setStrokeFraction(std::size_t stroke, double fraction);
    [[nodiscard]] double strokeFraction(std::size_t stroke) const;
    void setStrokeColor(std::size_t stroke, uint32_t rgb, double alpha = 1.0);

    void setShowsNumbers(bool on);
    void setShowsArrows(bool on);
    // The whole kana under the strokes in a faint colour; alpha 0 hides it.
    void setOutline(uint32_t rgb, double alpha);
    [[nodiscard]] double outlineAlpha() const { return m_outlineAlpha; }
    // Ink width as a share of the box's height (INK_WIDTH unless set).
    void setInkWidth(double share);

    // Where the drawing's box lies in the node's space, and the map from data units to it.
    [[nodiscard]] QTransform dataToLocal() const;

    [[nodiscard]] double tweenValue(const QString& name) const override;
    void setTweenValue(const QString& name, double value) override;

protected:
    void paintContent(QPainter& painter) const override;
    [[nodiscard]] QRectF contentBounds(bool withStrokes) const override;

private:
    struct StrokeState {
        double fraction{0.0};
        uint32_t rgb{INK};
        double alpha{1.0};
    };
    void paintMarks(QPainter& painter, const QTransform& map, double ink) const;

    KanaDrawing m_drawing;
    std::vector<StrokeState> m_states;
    double m_width{0.0};
    double m_height{0.0};
    double m_progress{0.0};
    double m_inkShare{INK_WIDTH};
    bool m_numbers{false};
    bool m_arrows{false};
    uint32_t m_outlineRgb{0};
    double m_outlineAlpha{0.0};
};

} // namespace tessaru
