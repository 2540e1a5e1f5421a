/*
 * Keeps callbacks in a list that may change while it is being dispatched. The loop goes by index,
 * a removal in that time merely empties its entry, and the outermost dispatch sweeps the empty
 * entries out when it ends.
 */
#include "ZTweenSignal.h"

#include <algorithm>

namespace tessaru {

bool ZTweenSignal::add(Callback callback, const void* key) {
    if (!callback || has(key))
        return false;
    m_entries.push_back({key, std::make_shared<const Callback>(std::move(callback))});
    return true;
}

bool ZTweenSignal::remove(const void* key) {
    if (!key)
        return false;
    const auto it =
        std::find_if(m_entries.begin(), m_entries.end(), [key](const Entry& e) { return e.key == key && e.callback; });
    if (it == m_entries.end())
        return false;
    // Erasing here would shift later entries under the index of a running dispatch, which would
    // then pass one over.
    if (m_depth > 0) {
        it->key = nullptr;
        it->callback = nullptr;
        m_needsSweep = true;
    } else {
        m_entries.erase(it);
    }
    return true;
}

bool ZTweenSignal::has(const void* key) const {
    return key && std::any_of(m_entries.begin(), m_entries.end(),
                              [key](const Entry& e) { return e.key == key && e.callback; });
}

int ZTweenSignal::count() const {
    return static_cast<int>(
        std::count_if(m_entries.begin(), m_entries.end(), [](const Entry& e) { return e.callback; }));
}

void ZTweenSignal::dispatch() {
    struct Depth {
        ZTweenSignal& signal;
        explicit Depth(ZTweenSignal& s) : signal(s) { ++signal.m_depth; }
        ~Depth() {
            // A nested dispatch brings the depth from 2 to 1 and leaves the sweep to the outer
            // loop, whose index must stay valid.
            if (--signal.m_depth == 0 && signal.m_needsSweep)
                signal.sweep();
        }
    } depth(*this);
    // The size is read on every step so that callbacks added meanwhile are called too.
    for (size_t i = 0; i < m_entries.size(); ++i) { // NOLINT(modernize-loop-convert): the list may grow
        if (!m_entries[i].callback)
            continue;
        // The copy is needed because the callback may add another, and growing the vector moves
        // the entries.
        const std::shared_ptr<const Callback> callback = m_entries[i].callback;
        (*callback)();
    }
}

void ZTweenSignal::sweep() {
    std::erase_if(m_entries, [](const Entry& e) { return !e.callback; });
    m_needsSweep = false;
}

} // namespace tessaru
