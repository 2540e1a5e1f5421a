#pragma once

#include <functional>
#include <memory>
#include <vector>

namespace tessaru {

// The callbacks of one tween event (start, update, complete), called in the order they were added.
// A callback may carry a key (any address its owner chooses, usually the owner itself): a key is held
// at most once, and remove(key) takes that callback out. Callbacks without a key are always added and
// stay until the signal dies. While dispatching, a callback added is called in the same dispatch and
// one removed is not called any more; the others keep their turn.
class ZTweenSignal {
public:
    using Callback = std::function<void()>;

    ZTweenSignal() = default;
    ZTweenSignal(const ZTweenSignal&) = delete;
    ZTweenSignal& operator=(const ZTweenSignal&) = delete;

    // False when the key is already held (or the callback is empty): nothing is added.
    bool add(Callback callback, const void* key = nullptr);
    // True when a callback with this key was held; a null key matches nothing.
    bool remove(const void* key);
    [[nodiscard]] bool has(const void* key) const;
    // The callbacks held (removed ones excluded).
    [[nodiscard]] int count() const;

    // Calls every held callback. Allocates nothing. The signal must outlive its own dispatch.
    void dispatch();

private:
    struct Entry {
        const void* key;
        // Shared so that a callback removed while it runs stays alive until it returns.
        std::shared_ptr<const Callback> callback;
    };
    void sweep();

    std::vector<Entry> m_entries;
    int m_depth{0};
    bool m_needsSweep{false};
};

} // namespace tessaru
