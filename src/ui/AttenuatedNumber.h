#pragma once

#include "foundation/EventDispatcher.h"

#include <cstdint>
#include <limits>
#include <memory>

namespace tessaru {

// A value that moves (target − current) / divisor of the way towards its target on every tick:
// once per frame, or `tickRate` times per second on the clock. Dispatches EVENT_TICK after every
// tick and EVENT_CHANGED after a tick that moved it by more than `minimumChange`. It is subscribed
// to the frame tick while running; the owner stops it (destruction stops it too).
class AttenuatedNumber : public EventDispatcher {
public:
    static constexpr const char* EVENT_TICK = "onTick";
    static constexpr const char* EVENT_CHANGED = "onChanged";

    // A NaN `current` starts at the target; a NaN `tickRate` ticks once per frame.
    explicit AttenuatedNumber(double divisor = 2.0, double target = 0.0,
                              double current = std::numeric_limits<double>::quiet_NaN(), bool paused = false,
                              double tickRate = std::numeric_limits<double>::quiet_NaN());
    ~AttenuatedNumber() override;

    void start();
    void stop();
    [[nodiscard]] bool isRunning() const { return _isRunning; }

    [[nodiscard]] double divisor() const { return _divisor; }
    void setDivisor(double divisor) { _divisor = divisor; }
    // Setting current or target dispatches nothing.
    [[nodiscard]] double current() const { return _current; }
    void setCurrent(double current) { _current = current; }
    [[nodiscard]] double target() const { return _target; }
    void setTarget(double target) { _target = target; }
    [[nodiscard]] double minimumChange() const { return _minimumChange; }
    void setMinimumChange(double change) { _minimumChange = change; }
    [[nodiscard]] double tickRate() const { return _tickRate; }

    // One step towards the target, with its events.
    void tick();

    // When the number next needs a frame (FrameTicker's wake query): NOW, or the clock time of the
    // next tick at a fixed rate, while a tick would change the value; NEVER once it rests.
    [[nodiscard]] int64_t nextTickMs() const;

private:
    void onFrame();

    double _divisor{2.0};
    double _current{0.0};
    double _target{0.0};
    double _minimumChange{0.0};
    double _tickRate{std::numeric_limits<double>::quiet_NaN()};
    bool _isRunning{false};
    int32_t lastTickTime{0};
    // Shared with a running tick loop, which stops if a listener destroys the number.
    std::shared_ptr<bool> m_alive{std::make_shared<bool>(true)};
};

} // namespace tessaru
