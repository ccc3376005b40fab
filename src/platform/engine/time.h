#pragma once
// Game time. delta_time = min(real frame time, 1/3 s) * time_scale; `time` accumulates it.
// The clock itself is kept in double precision: a float clock loses a microsecond within seconds
// and would make timed steps come due a frame late.

#include <functional>

namespace engine {

class Time {
public:
    /// Longest frame the game ever sees, so a stall does not tunnel trains through zones.
    static constexpr float max_delta = 1.0f / 3.0f;
    static constexpr float fixed_delta = 0.02f;

    [[nodiscard]] float time() const { return static_cast<float>(time_); }  ///< scaled seconds since start
    /// The scaled clock at full precision, for due times.
    [[nodiscard]] double precise_time() const { return time_; }
    /// True when a step due at scaled time `at` has come due: the clock has reached it, give or take
    /// the rounding of float frame times and delays (which grows with the clock, not with the frames).
    [[nodiscard]] bool reached(double at) const { return time_ + due_tolerance(at) >= at; }
    [[nodiscard]] float delta_time() const { return delta_; }                            ///< scaled seconds of this frame
    [[nodiscard]] float unscaled_time() const { return static_cast<float>(unscaled_); }  ///< real seconds (clamped frames)
    [[nodiscard]] float unscaled_delta_time() const { return unscaled_delta_; }
    [[nodiscard]] float time_scale() const { return scale_; }
    [[nodiscard]] long long frame_count() const { return frame_; }
    /// Sets the scale (negative values become 0); the observer hears every change.
    void set_time_scale(float scale);
    void set_observer(std::function<void(float)> observer) { observer_ = std::move(observer); }

private:
    friend class World;
    // A float frame time such as 1/144 is off by up to 2^-24 of itself, so a clock summing them
    // strays by that fraction of its value; the tolerance allows four times that.
    static double due_tolerance(double at) { return 1e-6 + (at < 0 ? -at : at) * 0x1p-22; }

    double time_ = 0, unscaled_ = 0;
    float delta_ = 0, unscaled_delta_ = 0, scale_ = 1;
    double fixed_accumulator_ = 0;
    long long frame_ = 0;
    std::function<void(float)> observer_;
};

}  // namespace engine
