#pragma once
// Reloads after a failed load wait 1 s, doubling up to 64 s, and go through the main loop, so a
// network without fill is not asked again in a tight loop. A successful load resets the wait.

#include <functional>

#include "ads/adpater/Handoff.h"

namespace Pelmora::Adpater {

class RetryBackoff {
public:
    static constexpr double first_wait = 1;
    static constexpr double longest_wait = 64;

    /// Runs `retry` on the main loop after the current wait, which then doubles. While a retry is
    /// waiting, further failures add none: that retry loads for them.
    void schedule(const Handoff& handoff, std::function<void()> retry);
    /// The next failure waits first_wait again.
    void reset() { wait_ = first_wait; }
    /// Seconds the next retry will wait.
    [[nodiscard]] double next_wait() const { return wait_; }
    [[nodiscard]] bool waiting() const { return *waiting_; }

private:
    double wait_ = first_wait;
    // Shared with the pending retry, which clears it when it runs.
    std::shared_ptr<bool> waiting_ = std::make_shared<bool>(false);
};

}  // namespace Pelmora::Adpater
