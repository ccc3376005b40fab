#pragma once
// What a frame does while the player does nothing: whether it is drawn, whether its picture is
// looked at to see if it changed, and whether frames slow to the idle rate. A still picture is
// drawn again only every few steps (the window keeps showing the last one), so a still screen
// costs little more than sleeping; input or a changed picture brings every frame back.

#include <cstdint>

namespace desktop {

class StillScreen {
public:
    static constexpr int idle_fps = 8;            // frames a second at the idle rate
    static constexpr double idle_after = 0.5;     // seconds without input before it applies
    static constexpr int look_every = 15;         // drawn frames between looks at a moving picture
    static constexpr int still_redraw_every = 4;  // idle steps between drawings of a still picture

    /// Starts a frame `quiet_seconds` after the last input; `paced_by_caller` (a script sets the
    /// clock) or `must_draw` (a screenshot) draw it whatever the picture does. True: draw it.
    bool begin_frame(double quiet_seconds, bool paced_by_caller, bool must_draw);
    /// After drawing: true when the caller should fingerprint the picture for saw().
    [[nodiscard]] bool wants_look();
    /// The fingerprint of the picture just drawn.
    void saw(std::uint64_t picture);
    /// True when the frames may slow to idle_fps; `world_paused` is a time scale of 0.
    [[nodiscard]] bool idle(bool world_paused) const { return !paced_ && quiet_ && (still_ || world_paused); }
    [[nodiscard]] bool still() const { return still_; }

private:
    bool quiet_ = false, paced_ = false, still_ = false;
    long long drawn_ = 0, steps_ = 0;
    std::uint64_t last_picture_ = 0;
};

}  // namespace desktop
