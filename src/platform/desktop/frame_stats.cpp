#include "platform/desktop/frame_stats.h"

#include <algorithm>
#include <vector>

namespace desktop {

void FrameStats::record(double now, double seconds) {
    samples_.push_back({now, seconds});
    while (!samples_.empty() && samples_.front().end <= now - 1.0) samples_.pop_front();
}

FrameSummary FrameStats::summary() const {
    FrameSummary s;
    if (samples_.empty()) return s;
    std::vector<double> times;
    times.reserve(samples_.size());
    for (const auto& sample : samples_) times.push_back(sample.seconds * 1000);
    std::sort(times.begin(), times.end());
    s.frames = static_cast<int>(times.size());
    const std::size_t n = times.size();
    s.median_ms = n % 2 ? times[n / 2] : (times[n / 2 - 1] + times[n / 2]) / 2;
    s.worst_ms = times.back();
    return s;
}

}  // namespace desktop
