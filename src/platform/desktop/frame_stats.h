#pragma once
// Frame times of the last second: how many frames, their median and the worst.

#include <deque>

namespace desktop {

struct FrameSummary {
    int frames = 0;  // frames that ended within the last second
    double median_ms = 0;
    double worst_ms = 0;
};

class FrameStats {
public:
    /// A frame that took `seconds` and ended at `now` (seconds on any steady clock).
    void record(double now, double seconds);
    [[nodiscard]] FrameSummary summary() const;

private:
    struct Sample {
        double end, seconds;
    };
    std::deque<Sample> samples_;
};

}  // namespace desktop
