#pragma once
// Game time. delta_time = min(real frame time, 1/3 s) * time_scale; `time` accumulates it.

#include <functional>

namespace engine {

class Time {
public:
    /// Longest frame the game ever sees, so a stall does not tunnel trains through zones.
    static constexpr float max_delta = 1.0f / 3.0f;
    static constexpr float fixed_delta = 0.02f;

    [[nodiscard]] float time() const { return time_; }              ///< scaled seconds since start
    [[nodiscard]] float delta_time() const { return delta_; }       ///< scaled seconds of this frame
    [[nodiscard]] float unscaled_time() const { return unscaled_; } ///< real seconds (clamped frames)
    [[nodiscard]] float unscaled_delta_time() const { return unscaled_delta_; }
    [[nodiscard]] float time_scale() const { return scale_; }
    [[nodiscard]] long long frame_count() const { return frame_; }
    /// Sets the scale (negative values become 0); the observer hears every change.
    void set_time_scale(float scale);
    void set_observer(std::function<void(float)> observer) { observer_ = std::move(observer); }

private:
    friend class World;
    float time_ = 0, delta_ = 0, unscaled_ = 0, unscaled_delta_ = 0, scale_ = 1;
    float fixed_accumulator_ = 0;
    long long frame_ = 0;
    std::function<void(float)> observer_;
};

}  // namespace engine
