#pragma once
// The simulation thread: runs timed tasks in due order (ties in scheduling order), the way a
// network SDK delivers its callbacks on a thread of its own.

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

    /// Thread-safe. Runs `task` on the simulation thread `seconds` real seconds from now (starting
    /// the thread when it is not running). A task that throws is dropped; the thread goes on.
    void schedule(double seconds, std::function<void()> task);
    /// Waits until nothing is pending or running, also what tasks scheduled meanwhile; false on timeout.
    /// Never call it from a task.
    [[nodiscard]] bool drain(std::chrono::milliseconds timeout);
    /// Drops what is pending, lets a running task end and joins the thread. Later schedules start it again.
    void stop();
    /// Tasks run so far (tests).
    [[nodiscard]] std::uint64_t executed() const;

private:
    struct Task {
        Clock::time_point due;
        std::uint64_t order;
        std::function<void()> work;
    };
    void run(std::uint64_t generation);

    mutable std::mutex mutex_;
    std::condition_variable wake_;
    std::condition_variable idle_;
    std::vector<Task> tasks_;   // a heap, earliest first
    std::uint64_t next_order_ = 0;
    std::uint64_t executed_ = 0;
    int running_ = 0;   // tasks being run (an old thread may still finish one after a stop)
    std::uint64_t generation_ = 0;   // bumped by stop
    std::thread thread_;
};

}  // namespace sdk
