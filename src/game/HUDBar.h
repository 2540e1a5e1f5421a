#pragma once

#include "ui/Box.h"
#include "ui/ResizableSprite.h"
#include "ui/RichTextSprite.h"
#include "ui/TextSprite.h"
#include "ui/Triangle.h"

#include <cstdint>
#include <memory>

namespace tessaru {

// The heads-up display's proficiency bar: a bevelled track, a fill for the share of characters
// completed (`phase`), a faint fill ahead of it for the share of proficiency (`phaseChar`), a
// label under the fill's end that points at it, and a title above the bar. The label glows blue
// (`bluePhase`) or red (`redPhase`) when the fill moves up or down. The four states are tweenable
// doubles 0…1 ("phase", "phaseChar", "bluePhase", "redPhase"); a change queues its redraw through
// the render queue. The height is fixed at round(5 × density); owners set the width.
class HUDBar : public ResizableSprite {
public:
    static constexpr const char* PHASE = "phase";
    static constexpr const char* PHASE_CHAR = "phaseChar";
    static constexpr const char* BLUE_PHASE = "bluePhase";
    static constexpr const char* RED_PHASE = "redPhase";
    static constexpr uint32_t COLOR_GLOW_UP = 0x0055FF;
    static constexpr uint32_t COLOR_GLOW_DOWN = 0xFF0055;

    HUDBar();
    ~HUDBar() override;

    // Shows the profile's progress. While learning, the fill is charsCompleted / charsTotal and the
    // faint fill charProficiency / charsTotal; in completed mode both are the average grade. With
    // no characters both are 0. Unless immediate, the fills tween in 0.6 s and a rise over the last
    // target flashes the label blue, a fall red, and an equal target clears any running flash.
    void setPhase(bool completedMode, int32_t charsCompleted, int32_t charsTotal, double charProficiency,
                  bool immediate = false);

    // The label with its pointer (the tips point at it).
    [[nodiscard]] std::shared_ptr<DisplayObject> getProficiencyNumberSprite() const { return labelContainer; }

    [[nodiscard]] double phase() const { return _phase; }
    void setPhaseValue(double value);
    [[nodiscard]] double phaseChar() const { return _phaseChar; }
    void setPhaseChar(double value);
    [[nodiscard]] double bluePhase() const { return _bluePhase; }
    void setBluePhase(double value);
    [[nodiscard]] double redPhase() const { return _redPhase; }
    void setRedPhase(double value);
    // The target of the latest setPhase.
    [[nodiscard]] double lastPhase() const { return _lastPhase; }

    [[nodiscard]] const std::shared_ptr<TextSprite>& label() const { return labelField; }
    [[nodiscard]] const std::shared_ptr<Box>& foregroundBox() const { return foreground; }
    [[nodiscard]] const std::shared_ptr<Box>& foregroundProficiencyBox() const { return foregroundProficiency; }

    [[nodiscard]] double tweenValue(const QString& name) const override;
    void setTweenValue(const QString& name, double value) override;

protected:
    void redrawWidth() override;
    void redrawHeight() override;
    // Fills, pointer and label at the current phases.
    void redrawPhase();
    // The label's glow for the current blue and red phases.
    void redrawGlow();

    std::shared_ptr<Box> background;
    std::shared_ptr<Box> foreground;
    std::shared_ptr<Box> foregroundProficiency;
    std::shared_ptr<Box> stroke;
    std::shared_ptr<Sprite> labelContainer;
    std::shared_ptr<Triangle> triangle;
    std::shared_ptr<TextSprite> labelField;
    std::shared_ptr<RichTextSprite> titleField;

    double _phase{0.0};
    double _phaseChar{0.0};
    double _bluePhase{0.0};
    double _redPhase{0.0};
    double _lastPhase{0.0};

private:
    // Starts a flash of the named glow: up in 0.3 s, then down in 0.3 s.
    void flash(const char* glow);

    double m_density{1.0};
};

} // namespace tessaru
