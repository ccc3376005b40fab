/*
 * Runs scheduled tasks one after another on a worker thread that is started by the first schedule
 * call. Tasks wait in a heap ordered by due time, measured either on the real clock or on a manual
 * one that moves only through advance. One mutex guards the queue, clock and counters, and is
 * released while a task runs so that the task can schedule more work.
 */
#include "platform/sdk/dispatcher.h"

#include <algorithm>

namespace sdk {

namespace {

// Heap order: the top is the earliest due, then the earliest scheduled.
bool later(const auto& a, const auto& b) {
    // The standard heap keeps its greatest element on top, so "later" counts as less: tasks due at
    // 2 and 1 leave the one due at 1 on top. Equal due times fall back to scheduling order.
    if (a.due != b.due) return a.due > b.due;
    return a.order > b.order;
}

}  // namespace

Dispatcher::Dispatcher() = default;

Dispatcher::~Dispatcher() { stop(); }

// The caller must hold the mutex, as this reads the clock mode and the manual time.
double Dispatcher::now() const {
    if (advanced_) return advanced_now_;
    return std::chrono::duration<double>(Clock::now() - epoch_).count();
}

bool Dispatcher::due_task_waiting() const { return !tasks_.empty() && tasks_.front().due <= now(); }

void Dispatcher::schedule(double seconds, std::function<void()> task) {
    std::lock_guard lock(mutex_);
    // A negative delay counts as 0, so the task is due at once and not ahead of tasks that were
    // already overdue.
    tasks_.push_back(Task{now() + std::max(0.0, seconds), next_order_++, std::move(task)});
    std::push_heap(tasks_.begin(), tasks_.end(), [](const Task& a, const Task& b) { return later(a, b); });
    if (!thread_.joinable()) thread_ = std::thread([this, generation = generation_] { run(generation); });
    wake_.notify_one();
}

void Dispatcher::use_advanced_clock(bool on) {
    std::lock_guard lock(mutex_);
    // Manual time restarts at 0 only when the mode is switched on; turning it on again keeps the
    // time reached.
    if (on && !advanced_) advanced_now_ = 0;
    advanced_ = on;
    wake_.notify_all();
}

void Dispatcher::advance(double seconds) {
    std::unique_lock lock(mutex_);
    if (!advanced_) return;
    advanced_now_ += std::max(0.0, seconds);
    ++waiters_;
    wake_.notify_all();
    // Waits for tasks that became due, including those they schedule within the new time. It must
    // not be called from a task, whose own run keeps the running count above 0.
    idle_.wait(lock, [this] { return !due_task_waiting() && running_ == 0; });
    --waiters_;
}

bool Dispatcher::drain(std::chrono::milliseconds timeout) {
    std::unique_lock lock(mutex_);
    ++waiters_;
    wake_.notify_all();
    const bool idle = idle_.wait_for(lock, timeout, [this] { return tasks_.empty() && running_ == 0; });
    --waiters_;
    return idle;
}

void Dispatcher::stop() {
    std::thread joining;
    {
        std::lock_guard lock(mutex_);
        ++generation_;  // an old thread still finishing its task exits, even if a new one starts meanwhile
        tasks_.clear();
        joining = std::move(thread_);
        wake_.notify_all();
        idle_.notify_all();
    }
    // Joined outside the lock, because the worker needs the mutex to finish its task and see the
    // new generation.
    if (joining.joinable()) joining.join();
}

std::uint64_t Dispatcher::executed() const {
    std::lock_guard lock(mutex_);
    return executed_;
}

void Dispatcher::run(std::uint64_t generation) {
    std::unique_lock lock(mutex_);
    while (generation == generation_) {
        if (tasks_.empty()) {
            wake_.wait(lock, [&] { return generation != generation_ || !tasks_.empty(); });
            continue;
        }
        // On the manual clock even a due task is held until a thread waits in advance or drain.
        // That wait has no deadline, since only a notification can change anything.
        if (!due_task_waiting() || (advanced_ && waiters_ == 0)) {
            if (advanced_)
                wake_.wait(lock);
            else
                wake_.wait_until(lock,
                                 epoch_ + std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double>(tasks_.front().due)));
            continue;
        }
        std::pop_heap(tasks_.begin(), tasks_.end(), [](const Task& a, const Task& b) { return later(a, b); });
        Task task = std::move(tasks_.back());
        tasks_.pop_back();
        ++running_;
        lock.unlock();
        try {
            task.work();
        } catch (...) {
            // A simulated callback that throws must not take the network down with it.
        }
        task.work = nullptr;  // released outside the lock: it may hold the last reference to an ad
        lock.lock();
        --running_;
        ++executed_;
        // Wakes waiters once nothing more is due; each then checks its own condition, as drain
        // also needs an empty queue.
        if (running_ == 0 && (tasks_.empty() || !due_task_waiting())) idle_.notify_all();
    }
}

}  // namespace sdk
