#pragma once

#include <future>
#include <type_traits>
#include <utility>

#if defined(__linux__)
#include <pthread.h>
#include <sched.h>
#endif

namespace tessaru {

// Work for idle time on a thread of its own that runs only when the core has nothing else to run
// (Linux SCHED_IDLE), so that on a busy or single core it never delays a frame. Work that the
// interface already waits for (the launch holding its first screen back) runs at the normal
// priority instead: on a busy machine an idle thread may not run at all. The result is waited for
// by get() (a future that is dropped also waits).
class IdleWorker {
public:
    IdleWorker() = delete;

    enum class Urgency { Idle, Awaited };

    template <class F> static std::future<std::invoke_result_t<F>> run(F work, Urgency urgency = Urgency::Idle) {
        startQtPoolThreads();
        return std::async(std::launch::async, [work = std::move(work), urgency]() mutable {
#if defined(__linux__)
            if (urgency == Urgency::Idle) {
                sched_param param{};
                pthread_setschedparam(pthread_self(), SCHED_IDLE, &param);
            }
#endif
            return work();
        });
    }

private:
    // Qt's painting splits large fills, conversions and scalings over its global thread pool and
    // waits for them. A pool thread that an idle worker started would inherit SCHED_IDLE (and a
    // thread may not raise its priority again), so that a frame handing it a segment would wait
    // for idle time. The pool's threads are therefore all made at once, from the interface thread
    // at its first call, and kept for the whole run.
    static void startQtPoolThreads();
};

} // namespace tessaru
