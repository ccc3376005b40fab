#pragma once
// Times of the frames a window drew, summed up for `--frame-stats`.

#include <filesystem>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

namespace app {

class FrameStats {
public:
    /// Counts one drawn frame that took `seconds`.
    void add(double seconds) { milliseconds_.push_back(seconds * 1000.0); }
    /// {"frames", "median_ms", "p99_ms", "max_ms"}; the times are null before the first frame.
    /// The percentiles are nearest-rank: the smallest time that many percent of the frames reach.
    [[nodiscard]] nlohmann::json summary() const;
    /// Writes summary() to `file`; returns an empty string, or what went wrong with the file.
    [[nodiscard]] std::string write(const std::filesystem::path& file) const;

private:
    std::vector<double> milliseconds_;
};

}  // namespace app
