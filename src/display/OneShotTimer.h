#pragma once

#include <cstdint>
#include <functional>
#include <memory>

namespace tessaru {

// A one-shot timer on Clock::msSinceStart(), fired from the per-frame tick (FrameTicker) once the
// clock has reached its due time; timers due in the same tick fire in order of due time. Keep it
// as a member: destroying the timer stops it, so it never calls into a dead owner. The callback
// may restart, stop or destroy the timer.
class OneShotTimer {
public:
    OneShotTimer();
    OneShotTimer(const OneShotTimer&) = delete;
    OneShotTimer& operator=(const OneShotTimer&) = delete;
    ~OneShotTimer();

    // (Re)starts: fires once `delayMs` from now.
    void start(double delayMs, std::function<void()> callback);
    // Restarts with the callback given last.
    void restart(double delayMs);
    void stop();
    [[nodiscard]] bool isRunning() const;
    // Clock time at which it fires (meaningful while running).
    [[nodiscard]] int64_t dueMs() const;

    // Number of timers running (for tests).
    [[nodiscard]] static int runningCount();

    struct State;

private:
    std::shared_ptr<State> m_state;
};

} // namespace tessaru
