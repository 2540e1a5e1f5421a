/*
 * Runs callbacks once their time has come, from a list of shared states that one frame tick scans.
 * restart() enters a timer's state in the list, and the first restart of the program registers
 * fireDue and nextDue with the ticker. Stopping or destroying a timer just clears its running
 * flag; the entry stays listed until the end of the next fireDue.
 */
#include "display/OneShotTimer.h"

#include "foundation/Clock.h"
#include "foundation/FrameTicker.h"

#include <algorithm>
#include <cmath>
#include <vector>

namespace tessaru {

struct OneShotTimer::State {
    bool running{false};
    // True while the state is in timers(), so that a restart does not enter it twice.
    bool listed{false};
    int64_t due{0};
    uint64_t order{0};
    std::function<void()> callback;
};

namespace {
const int g_tickOwner = 0;
bool g_registered = false;
uint64_t g_order = 0;

std::vector<std::shared_ptr<OneShotTimer::State>>& timers() {
    static std::vector<std::shared_ptr<OneShotTimer::State>> list;
    return list;
}

void fireDue() {
    const int64_t now = Clock::msSinceStart();
    // Collected before the first callback runs, because a callback may start timers and so grow
    // the list. The shared pointers keep a state alive when its timer is destroyed meanwhile.
    std::vector<std::shared_ptr<OneShotTimer::State>> due;
    for (const auto& t : timers())
        if (t->running && t->due <= now)
            due.push_back(t);
    std::sort(due.begin(), due.end(),
              [](const auto& a, const auto& b) { return a->due != b->due ? a->due < b->due : a->order < b->order; });
    for (const auto& t : due) {
        if (!t->running || t->due > now)
            continue; // stopped or restarted by an earlier callback
        // Cleared before the call, so that a restart made inside the callback survives it.
        t->running = false;
        // A copy: the callback may restart or destroy its own timer.
        const std::function<void()> callback = t->callback;
        if (callback)
            callback();
    }
    std::erase_if(timers(), [](const auto& t) {
        if (t->running)
            return false;
        t->listed = false;
        return true;
    });
}

// When the earliest running timer fires (the wake query of the timers' tick).
int64_t nextDue() {
    int64_t next = FrameTicker::NEVER;
    for (const auto& t : timers())
        if (t->running)
            next = std::min(next, t->due);
    return next;
}
} // namespace

OneShotTimer::OneShotTimer() : m_state(std::make_shared<State>()) {}

OneShotTimer::~OneShotTimer() {
    m_state->running = false;
    m_state->callback = nullptr;
}

void OneShotTimer::start(double delayMs, std::function<void()> callback) {
    m_state->callback = std::move(callback);
    restart(delayMs);
}

void OneShotTimer::restart(double delayMs) {
    // NaN and infinities count as 0, as do negative delays. Fractions round up, so 2.1 waits 3 ms,
    // and the cap keeps the cast within int64_t.
    const double delay = std::isfinite(delayMs) ? std::max(0.0, delayMs) : 0.0;
    m_state->due = Clock::msSinceStart() + static_cast<int64_t>(std::ceil(std::min(delay, 1e15)));
    m_state->order = ++g_order;
    m_state->running = true;
    if (!m_state->listed) {
        m_state->listed = true;
        timers().push_back(m_state);
    }
    if (!g_registered) {
        g_registered = true;
        FrameTicker::add(&g_tickOwner, fireDue, nextDue);
    }
}

void OneShotTimer::stop() {
    m_state->running = false;
}

bool OneShotTimer::isRunning() const {
    return m_state->running;
}

int64_t OneShotTimer::dueMs() const {
    return m_state->due;
}

int OneShotTimer::runningCount() {
    return static_cast<int>(std::count_if(timers().begin(), timers().end(), [](const auto& t) { return t->running; }));
}

} // namespace tessaru
