#pragma once
// Work posted from other threads (ad-network callbacks) to run on the main loop at the start of
// the next frame, in posting order.

#include <functional>
#include <mutex>
#include <vector>

namespace engine {

class MainThreadQueue {
public:
    /// Thread-safe. `work` runs on the main loop; an exception from it is logged.
    void post(std::function<void()> work);
    /// Runs everything posted so far (main loop only). Work posted while running waits a frame.
    void run_pending();
    [[nodiscard]] bool empty() const;

private:
    mutable std::mutex mutex_;
    std::vector<std::function<void()>> pending_;
};

/// The process's queue: the main loop of the running world drains it at the start of every frame.
/// Packages that live across scenes (the ad adapters) post here.
MainThreadQueue& main_thread_queue();

}  // namespace engine
