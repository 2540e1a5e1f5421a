#pragma once

#include <cstdint>
#include <functional>
#include <limits>
#include <memory>
#include <vector>

namespace tessaru {

// The per-frame tick. The host calls tick() once per frame; listeners run in the order they were
// added. Listeners may add and remove listeners (themselves too) while the tick runs: a removed
// listener is skipped at once and swept after the pass, an added one first runs on the next tick.
// A window host sleeps while nothing needs a frame: a listener that has work of its own to do
// (running tweens, a timer) says when through its wake query; listeners without one run on the
// frames that run for other reasons (input, painting, another listener).
class FrameTicker {
public:
    FrameTicker() = delete;

    using Listener = std::function<void()>;
    // When the listener next needs a tick, as a Clock::msSinceStart() time: NOW (or any time not
    // after the clock) for the next frame, NEVER while it has nothing to do.
    using WakeQuery = std::function<int64_t()>;
    static constexpr int64_t NOW = std::numeric_limits<int64_t>::min();
    static constexpr int64_t NEVER = std::numeric_limits<int64_t>::max();

    // One listener per owner; adding again for the same owner replaces its function and query.
    static void add(const void* owner, Listener listener, WakeQuery wake = {});
    static void remove(const void* owner);
    [[nodiscard]] static bool has(const void* owner);

    static void tick();
    // The earliest time any listener's wake query asks for (NEVER when none does).
    [[nodiscard]] static int64_t nextWakeMs();
    // Ticks run since start.
    [[nodiscard]] static int64_t frameCount();

private:
    struct Entry {
        const void* owner;
        // Shared so that a listener removed or replaced while it runs stays alive until it returns.
        std::shared_ptr<Listener> listener;
        WakeQuery wake;
    };
    static std::vector<Entry>& entries();
};

} // namespace tessaru
