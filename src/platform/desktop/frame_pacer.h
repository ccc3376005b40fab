#pragma once
// How long to wait after a frame so that frames come at most `cap` a second. Vsync paces by
// itself; a driver that claims vsync but returns at once (a virtual display) is paced here.

namespace desktop {

class FramePacer {
public:
    /// `cap` frames a second (0 = no cap); `vsync_interval` the display's seconds per frame when
    /// presenting waits for it, else 0.
    FramePacer(int cap, double vsync_interval) : cap_(cap), vsync_interval_(vsync_interval) {}
    /// Seconds to sleep after a frame that started at `start` and finished drawing at `now`.
    [[nodiscard]] double wait(double start, double now);
    /// A slower pace while nothing moves: at most `fps` frames a second until set back with 0.
    void set_idle_rate(int fps) { idle_fps_ = fps; }

private:
    int cap_;
    double vsync_interval_;
    int idle_fps_ = 0;
    double deadline_ = -1;
};

}  // namespace desktop
