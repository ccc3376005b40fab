/*
 * Collects callables from any thread and runs them, one batch per call and oldest first, on the
 * thread that calls run_pending.
 */
#include "platform/engine/main_thread_queue.h"

#include <exception>
#include <string>

#include "platform/engine/log.h"

namespace engine {

void MainThreadQueue::post(std::function<void()> work) {
    std::lock_guard lock(mutex_);
    pending_.push_back(std::move(work));
}

void MainThreadQueue::run_pending() {
    std::vector<std::function<void()>> batch;
    {
        std::lock_guard lock(mutex_);
        // The swap takes the same time for any batch size, so posting threads wait only briefly.
        batch.swap(pending_);
    }
    // Outside the lock, so work may post more (it runs next frame) without deadlocking.
    for (auto& work : batch) {
        // Caught per item: if the second of three throws, the third still runs.
        try {
            work();
        } catch (const std::exception& e) {
            log().error("engine", std::string("posted work failed: ") + e.what());
        } catch (...) {
            log().error("engine", "posted work failed with an unknown exception");
        }
    }
}

bool MainThreadQueue::empty() const {
    std::lock_guard lock(mutex_);
    return pending_.empty();
}

MainThreadQueue& main_thread_queue() {
    static MainThreadQueue queue;
    return queue;
}

}  // namespace engine
