#pragma once
// The simulation thread: runs timed tasks in due order (ties in scheduling order), the way a
// network SDK delivers its callbacks on a thread of its own. Its clock is the wall clock, or a
// clock that the game advances by its unscaled frame time (headless runs, so they repeat).

#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <functional>
#include <mutex>
#include <thread>
#include <vector>

namespace sdk {

class Dispatcher {
public:
    using Clock = std::chrono::steady_clock;

    Dispatcher();
    /// Drops what is pending and joins the thread.
    ~Dispatcher();
    Dispatcher(const Dispatcher&) = delete;
    Dispatcher& operator=(const Dispatcher&) = delete;

    /// Thread-safe. Runs `task` on the simulation thread `seconds` from now on the dispatcher's
    /// clock (starting the thread when it is not running). A task that throws is dropped; the
    /// thread goes on.
    void schedule(double seconds, std::function<void()> task);
    /// Switches between the wall clock (false, the default) and the advanced clock (true), which
    /// stands still between `advance` calls; with it, tasks run only while `advance` or `drain`
    /// waits, so the caller's thread sees each delivery at the same point every run. Call while
    /// nothing is pending.
    void use_advanced_clock(bool on);
    /// Advanced clock: moves it on by `seconds` and returns once every task due by then has run,
    /// also tasks that those scheduled meanwhile within the time. No effect on the wall clock.
    void advance(double seconds);
    /// Waits until nothing is pending or running, also what tasks scheduled meanwhile; false on timeout.
    /// Never call it from a task.
    [[nodiscard]] bool drain(std::chrono::milliseconds timeout);
    /// Drops what is pending, lets a running task end and joins the thread. Later schedules start it again.
    void stop();
    /// Tasks run so far (tests).
    [[nodiscard]] std::uint64_t executed() const;

private:
    struct Task {
        double due;  // seconds on the dispatcher's clock
        std::uint64_t order;
        std::function<void()> work;
    };
    void run(std::uint64_t generation);
    /// Seconds on the dispatcher's clock; mutex held.
    [[nodiscard]] double now() const;
    [[nodiscard]] bool due_task_waiting() const;

    mutable std::mutex mutex_;
    std::condition_variable wake_;
    std::condition_variable idle_;
    std::vector<Task> tasks_;  // a heap, earliest first
    std::uint64_t next_order_ = 0;
    std::uint64_t executed_ = 0;
    int running_ = 0;               // tasks being run (an old thread may still finish one after a stop)
    int waiters_ = 0;               // calls in advance or drain; on the advanced clock tasks run only then
    std::uint64_t generation_ = 0;  // bumped by stop
    std::thread thread_;
    const Clock::time_point epoch_ = Clock::now();
    bool advanced_ = false;
    double advanced_now_ = 0;
};

}  // namespace sdk
