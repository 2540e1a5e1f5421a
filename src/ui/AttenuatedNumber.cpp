#include "ui/AttenuatedNumber.h"

#include "foundation/Clock.h"
#include "foundation/FrameTicker.h"
#include "foundation/MathUtils.h"

#include <algorithm>
#include <cmath>

namespace tessaru {

AttenuatedNumber::AttenuatedNumber(double divisor, double target, double current, bool paused, double tickRate)
    : _divisor(divisor), _current(std::isnan(current) ? target : current), _target(target), _tickRate(tickRate) {
    if (!paused)
        start();
}

AttenuatedNumber::~AttenuatedNumber() {
    *m_alive = false;
    stop();
}

void AttenuatedNumber::start() {
    if (!std::isnan(_tickRate))
        lastTickTime = MathUtils::toInt32(static_cast<double>(Clock::msSinceStart()));
    _isRunning = true;
    // A host that sleeps while idle wakes for the number only while a tick would still move it.
    FrameTicker::add(
        this, [this] { onFrame(); }, [this] { return nextTickMs(); });
}

int64_t AttenuatedNumber::nextTickMs() const {
    const double next = _current + (_target - _current) / _divisor;
    if (!std::isfinite(next) || next == _current)
        return FrameTicker::NEVER;
    if (std::isnan(_tickRate))
        return FrameTicker::NOW;
    if (!(_tickRate > 0.0))
        return FrameTicker::NEVER;
    // The first whole millisecond past the last tick time + the interval.
    return static_cast<int64_t>(std::floor(lastTickTime + 1000.0 / _tickRate)) + 1;
}

void AttenuatedNumber::stop() {
    _isRunning = false;
    FrameTicker::remove(this);
}

void AttenuatedNumber::tick() {
    const double previous = _current;
    _current += (_target - _current) / _divisor;
    const std::shared_ptr<bool> alive = m_alive;
    dispatchEvent(EVENT_TICK);
    if (*alive && std::abs(_current - previous) > _minimumChange)
        dispatchEvent(EVENT_CHANGED);
}

void AttenuatedNumber::onFrame() {
    if (std::isnan(_tickRate)) {
        tick();
        return;
    }
    // A rate of zero or less never ticks; an interval below one millisecond is taken as one, so
    // that the whole-millisecond tick time always advances and the loop ends.
    if (!(_tickRate > 0.0))
        return;
    const double interval = 1000.0 / _tickRate;
    const double step = std::max(1.0, std::trunc(interval));
    const std::shared_ptr<bool> alive = m_alive;
    while (*alive && _isRunning && static_cast<double>(Clock::msSinceStart()) > lastTickTime + interval) {
        lastTickTime = MathUtils::toInt32(lastTickTime + step);
        tick();
    }
}

} // namespace tessaru
