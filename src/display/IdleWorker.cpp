#include "display/IdleWorker.h"

#include <QThreadPool>

#include <chrono>
#include <condition_variable>
#include <memory>
#include <mutex>

namespace tessaru {

void IdleWorker::startQtPoolThreads() {
    static std::once_flag once;
    std::call_once(once, [] {
        QThreadPool* pool = QThreadPool::globalInstance();
#if defined(__linux__)
        if (pool == nullptr || sched_getscheduler(0) == SCHED_IDLE)
            return;
#else
        if (pool == nullptr)
            return;
#endif
        pool->setExpiryTimeout(-1);
        // Each task holds its thread until all have started (or a moment has passed), so that
        // the pool makes a thread for each.
        struct Gate {
            std::mutex mutex;
            std::condition_variable started;
            int count{0};
        };
        const int threads = pool->maxThreadCount();
        auto gate = std::make_shared<Gate>();
        for (int i = 0; i < threads; ++i) {
            pool->start([gate, threads] {
                std::unique_lock lock(gate->mutex);
                if (++gate->count == threads)
                    gate->started.notify_all();
                gate->started.wait_for(lock, std::chrono::milliseconds(100), [&] { return gate->count >= threads; });
            });
        }
    });
}

} // namespace tessaru
