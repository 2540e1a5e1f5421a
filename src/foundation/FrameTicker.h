#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

namespace tessaru {

// The per-frame tick. The host calls tick() once per frame; listeners run in the order they were
// added. Listeners may add and remove listeners (themselves too) while the tick runs: a removed
// listener is skipped at once and swept after the pass, an added one first runs on the next tick.
class FrameTicker {
public:
    FrameTicker() = delete;

    using Listener = std::function<void()>;

    // One listener per owner; adding again for the same owner replaces its function.
    static void add(const void* owner, Listener listener);
    static void remove(const void* owner);
    [[nodiscard]] static bool has(const void* owner);

    static void tick();
    // Ticks run since start.
    [[nodiscard]] static int64_t frameCount();

private:
    struct Entry {
        const void* owner;
        // Shared so that a listener removed or replaced while it runs stays alive until it returns.
        std::shared_ptr<Listener> listener;
    };
    static std::vector<Entry>& entries();
};

} // namespace tessaru
