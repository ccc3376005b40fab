#pragma once
// Eases the drawn eye toward the game camera, so a change of view glides instead of jumping. The
// easing runs in the frame of the followed object (the train), so a camera riding along with it
// neither lags nor shakes; a jump farther than `snap_distance` (a new scene, a teleport) is taken
// at once.

#include <optional>

#include "platform/math/quaternion.h"
#include "platform/math/vector.h"

namespace desktop {

struct Pose {
    engine::Vector3 position;
    engine::Quaternion rotation;
};

class CameraSmoother {
public:
    float settle_seconds = 0.35f;  // time to cover about 95 % of a change
    float snap_distance = 150;     // metres

    /// The eye to draw this frame for the game camera at `camera`, following `frame` (null when
    /// nothing is followed), `dt` real seconds after the last call.
    Pose update(const Pose& camera, const std::optional<Pose>& frame, float dt);
    /// Forget the history; the next update takes the camera as it is.
    void reset() { last_.reset(); }

private:
    std::optional<Pose> last_;  // in the frame's space when following, else in the world
    bool last_in_frame_ = false;
};

}  // namespace desktop
