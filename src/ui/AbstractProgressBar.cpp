/*
 * Draws an eased amount through two separate frame subscriptions: _value runs its own from
 * construction, on a stage or not, while the bar subscribes its redraw only between being added
 * and removed. A new target therefore draws nothing itself; the next frame tick shows it.
 */
#include "ui/AbstractProgressBar.h"

#include "foundation/FrameTicker.h"

#include <cmath>
#include <stdexcept>

namespace tessaru {

AbstractProgressBar::AbstractProgressBar() = default;

AbstractProgressBar::~AbstractProgressBar() {
    FrameTicker::remove(this);
}

void AbstractProgressBar::setAmount(double value) {
    // NaN differs from every number, so it passes this test and becomes 0 below.
    if (value != _value.target())
        setAmount(value, false);
}

void AbstractProgressBar::setAmountImmediately(double value) {
    setAmount(value, true);
}

void AbstractProgressBar::setAmount(double value, bool immediate) {
    if (std::isnan(value))
        value = 0;
    _value.setTarget(value);
    if (immediate) {
        _value.setCurrent(value);
        if (isOnStage())
            redrawAmount();
    }
}

void AbstractProgressBar::redrawAmount() {
    throw std::logic_error("AbstractLoader :: ERROR: redrawAmount() is not overridden!");
}

void AbstractProgressBar::onAddedToStage() {
    Sprite::onAddedToStage();
    FrameTicker::add(this, [this] { redrawAmount(); });
    redrawAmount();
}

void AbstractProgressBar::onRemovedFromStage() {
    FrameTicker::remove(this);
    Sprite::onRemovedFromStage();
}

} // namespace tessaru
