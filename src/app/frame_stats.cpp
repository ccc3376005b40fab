/*
 * Turns the collected frame times into a count, a median, a 99th percentile and a maximum, and
 * writes them as JSON.
 */
#include "app/frame_stats.h"

#include <algorithm>
#include <cmath>
#include <fstream>

namespace app {

nlohmann::json FrameStats::summary() const {
    nlohmann::json out = {{"frames", milliseconds_.size()}, {"median_ms", nullptr}, {"p99_ms", nullptr}, {"max_ms", nullptr}};
    if (milliseconds_.empty()) return out;
    std::vector<double> sorted = milliseconds_;
    std::sort(sorted.begin(), sorted.end());
    const auto rank = [&](double percent) {
        const auto n = static_cast<double>(sorted.size());
        // With 10 frames, 50 percent gives rank 5 (index 4) and 99 percent gives ceil(9.9) = 10
        // (index 9); the clamps keep the rank between 1 and the size.
        const auto at = static_cast<std::size_t>(std::max(1.0, std::ceil(percent / 100.0 * n)));
        return sorted[std::min(at, sorted.size()) - 1];
    };
    out["median_ms"] = rank(50);
    out["p99_ms"] = rank(99);
    out["max_ms"] = sorted.back();
    return out;
}

std::string FrameStats::write(const std::filesystem::path& file) const {
    std::ofstream out(file);
    out << summary().dump(2) << "\n";
    // Closing flushes the buffer, so the test below also sees a write that fails late.
    out.close();
    if (!out) return "cannot write the frame stats " + file.string();
    return {};
}

}  // namespace app
