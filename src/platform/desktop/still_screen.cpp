#include "platform/desktop/still_screen.h"

namespace desktop {

bool StillScreen::begin_frame(double quiet_seconds, bool paced_by_caller, bool must_draw) {
    quiet_ = quiet_seconds > idle_after;
    paced_ = paced_by_caller;
    if (!quiet_ || paced_) still_ = false;
    return paced_ || must_draw || !still_ || ++steps_ % still_redraw_every == 0;
}

bool StillScreen::wants_look() {
    // Once still, every picture drawn is looked at, so that motion brings the full rate back soon.
    return !paced_ && quiet_ && (still_ || ++drawn_ % look_every == 0);
}

void StillScreen::saw(std::uint64_t picture) {
    still_ = picture == last_picture_;
    last_picture_ = picture;
}

}  // namespace desktop
