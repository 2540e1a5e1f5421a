#pragma once

#include "display/Sprite.h"
#include "ui/AttenuatedNumber.h"

namespace tessaru {

// A progress bar: the amount (0 to 1) is a target that the drawn value eases towards by one eighth
// of the remaining distance per frame. While on a stage the bar redraws on every frame tick and
// once when it is put there; subclasses draw in redrawAmount().
class AbstractProgressBar : public Sprite {
public:
    AbstractProgressBar();
    ~AbstractProgressBar() override;

    // The target amount.
    [[nodiscard]] double amount() const { return _value.target(); }
    // Takes a value that differs from the target (NaN counts as 0); the drawn value follows.
    void setAmount(double value);
    // Sets target and drawn value at once.
    void setAmountImmediately(double value);
    // The eased value the bar draws.
    [[nodiscard]] double visibleAmount() const { return _value.current(); }

protected:
    void setAmount(double value, bool immediate);
    // Draws visibleAmount(); the base throws std::logic_error.
    virtual void redrawAmount();
    void onAddedToStage() override;
    void onRemovedFromStage() override;

    AttenuatedNumber _value{8.0, 0.0, 0.0};
};

} // namespace tessaru
