#pragma once

#include "model/ScriptCharacter.h"

#include <memory>

namespace tessaru {

// What the round engine uses of a game piece: its character, its numeric states (0 to 1) and the
// marks and captions it animates. The display's GamePiece implements it; PieceRecord is the plain,
// display-free form.
class PieceModel {
public:
    PieceModel() = default;
    PieceModel(const PieceModel&) = delete;
    PieceModel& operator=(const PieceModel&) = delete;
    virtual ~PieceModel() = default;

    [[nodiscard]] virtual const std::shared_ptr<const ScriptCharacter>& character() const = 0;

    [[nodiscard]] virtual double visibility() const = 0;
    virtual void setVisibility(double value) = 0;
    [[nodiscard]] virtual double enabled() const = 0;
    virtual void setEnabled(double value) = 0;
    [[nodiscard]] virtual double dimmed() const = 0;
    virtual void setDimmed(double value) = 0;
    [[nodiscard]] virtual double rightness() const = 0;
    virtual void setRightness(double value) = 0;
    [[nodiscard]] virtual double wrongness() const = 0;
    virtual void setWrongness(double value) = 0;

    // Animate the right (wrong) mark to fully shown.
    virtual void markAsRight() = 0;
    virtual void markAsWrong() = 0;
    // Show or hide the caption, and switch the kana between the main and the alternate typeface; at
    // once when `immediate`, else by a short fade.
    virtual void setShowCharState(bool show, bool immediate) = 0;
    virtual void setAlternateCharState(bool useAlternate, bool immediate) = 0;
    // Stops the piece's animations and frees what it holds; the piece is not used again.
    virtual void dispose() = 0;

    // A piece takes pointer input only while enabled is exactly 1 and it is neither dimmed nor
    // marked wrong.
    [[nodiscard]] bool takesInput() const { return enabled() == 1.0 && dimmed() == 0.0 && wrongness() == 0.0; }
};

} // namespace tessaru
