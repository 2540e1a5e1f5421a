#pragma once

#include "game/engine/PieceModel.h"
#include "game/engine/PieceSpec.h"

namespace tessaru {

// A game piece without a display: its states are plain numbers and every change takes effect at
// once (marks, caption and typeface included). The headless round uses it, and tests read it back.
class PieceRecord final : public PieceModel {
public:
    explicit PieceRecord(const PieceSpec& spec);

    [[nodiscard]] const std::shared_ptr<const ScriptCharacter>& character() const override { return m_character; }

    [[nodiscard]] double visibility() const override { return m_visibility; }
    void setVisibility(double value) override { m_visibility = value; }
    [[nodiscard]] double enabled() const override { return m_enabled; }
    void setEnabled(double value) override { m_enabled = value; }
    [[nodiscard]] double dimmed() const override { return m_dimmed; }
    void setDimmed(double value) override { m_dimmed = value; }
    [[nodiscard]] double rightness() const override { return m_rightness; }
    void setRightness(double value) override { m_rightness = value; }
    [[nodiscard]] double wrongness() const override { return m_wrongness; }
    void setWrongness(double value) override { m_wrongness = value; }

    void markAsRight() override { m_rightness = 1; }
    void markAsWrong() override { m_wrongness = 1; }
    void setShowCharState(bool show, bool immediate) override;
    void setAlternateCharState(bool useAlternate, bool immediate) override;
    void dispose() override { m_disposed = true; }

    [[nodiscard]] bool isBig() const { return m_isBig; }
    [[nodiscard]] bool isSymbol() const { return m_isSymbol; }
    // 1 = caption shown, 0 = hidden.
    [[nodiscard]] double showCharState() const { return m_showCharState; }
    // 1 = alternate typeface, 0 = main typeface.
    [[nodiscard]] double alternateCharState() const { return m_alternateCharState; }
    [[nodiscard]] bool disposed() const { return m_disposed; }

private:
    std::shared_ptr<const ScriptCharacter> m_character;
    bool m_isBig{false};
    bool m_isSymbol{false};
    double m_visibility{1};
    double m_enabled{1};
    double m_dimmed{0};
    double m_rightness{0};
    double m_wrongness{0};
    double m_showCharState{1};
    double m_alternateCharState{0};
    bool m_disposed{false};
};

} // namespace tessaru
