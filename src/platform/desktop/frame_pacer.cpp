#include "platform/desktop/frame_pacer.h"

#include <algorithm>

namespace desktop {

double FramePacer::wait(double start, double now) {
    double period = cap_ > 0 ? 1.0 / cap_ : 0;
    if (idle_fps_ > 0) period = std::max(period, 1.0 / idle_fps_);
    // Honest vsync already holds frames to the display; a cap at or above its rate adds nothing.
    const bool vsync_works = vsync_interval_ > 0 && now - start >= vsync_interval_ / 2;
    if (period <= 0 || (vsync_works && period <= vsync_interval_ * 1.05)) {
        deadline_ = -1;
        return 0;
    }
    // Deadlines follow one another so that sleeping's overshoot does not add up; after a long
    // frame the schedule starts again rather than racing to catch up.
    if (deadline_ < 0 || now > deadline_ + period) deadline_ = start;
    deadline_ += period;
    return std::max(0.0, deadline_ - now);
}

}  // namespace desktop
