/*
 * Holds one process-wide list of listeners and calls them on each tick. While a tick runs, removal
 * only blanks an entry, since erasing would shift the indexes the loop walks by; the outermost
 * tick, or a removal outside ticks, erases the blanks. The state is plain globals without locks,
 * so calls belong on one thread.
 */
#include "FrameTicker.h"

#include <algorithm>

namespace tessaru {

namespace {
int64_t g_frames = 0;
int g_depth = 0;
bool g_needsSweep = false;
} // namespace

std::vector<FrameTicker::Entry>& FrameTicker::entries() {
    // Never destroyed: owners that are statics themselves may remove their listener at exit.
    static auto* list = new std::vector<Entry>();
    return *list;
}

void FrameTicker::add(const void* owner, Listener listener, WakeQuery wake) {
    auto& list = entries();
    for (auto& e : list) {
        if (e.owner == owner) {
            // Replacing in place keeps the owner's position in the order, unlike remove() followed
            // by add().
            e.listener = std::make_shared<Listener>(std::move(listener));
            e.wake = std::move(wake);
            return;
        }
    }
    list.push_back({owner, std::make_shared<Listener>(std::move(listener)), std::move(wake)});
}

void FrameTicker::remove(const void* owner) {
    auto& list = entries();
    for (auto& e : list) {
        if (e.owner == owner) {
            e.owner = nullptr;
            e.listener = nullptr;
            e.wake = nullptr;
            g_needsSweep = true;
        }
    }
    if (g_depth == 0 && g_needsSweep) {
        std::erase_if(list, [](const Entry& e) { return !e.listener; });
        g_needsSweep = false;
    }
}

bool FrameTicker::has(const void* owner) {
    const auto& list = entries();
    return std::any_of(list.begin(), list.end(), [owner](const Entry& e) { return e.owner == owner && e.listener; });
}

void FrameTicker::tick() {
    ++g_frames;
    auto& list = entries();
    ++g_depth;
    // Indexes stay valid when a listener's add() reallocates the list, and the size taken here
    // keeps appended entries out of this pass.
    const size_t n = list.size();
    for (size_t i = 0; i < n && i < list.size(); ++i) {
        if (list[i].listener) {
            const std::shared_ptr<Listener> fn = list[i].listener;
            (*fn)();
        }
    }
    --g_depth;
    if (g_depth == 0 && g_needsSweep) {
        std::erase_if(list, [](const Entry& e) { return !e.listener; });
        g_needsSweep = false;
    }
}

int64_t FrameTicker::nextWakeMs() {
    // NOW is the smallest int64_t, so a single listener asking for it wins over every timed wake.
    int64_t next = NEVER;
    for (const Entry& e : entries()) {
        if (e.listener && e.wake)
            next = std::min(next, e.wake());
    }
    return next;
}

int64_t FrameTicker::frameCount() {
    return g_frames;
}

} // namespace tessaru
