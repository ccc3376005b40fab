#include "platform/desktop/camera_smoother.h"

#include <cmath>

namespace desktop {

using engine::Quaternion;
using engine::Vector3;

namespace {

Pose to_local(const Pose& p, const Pose& frame) {
    const Quaternion inverse = frame.rotation.inverse();
    return {inverse * (p.position - frame.position), inverse * p.rotation};
}

Pose to_world(const Pose& p, const Pose& frame) { return {frame.position + frame.rotation * p.position, frame.rotation * p.rotation}; }

}  // namespace

Pose CameraSmoother::update(const Pose& camera, const std::optional<Pose>& frame, float dt) {
    const bool in_frame = frame.has_value();
    const Pose goal = in_frame ? to_local(camera, *frame) : camera;
    // Starting or stopping to follow leaves no common space to ease in, so it is a jump too.
    const bool jump = !last_ || last_in_frame_ != in_frame || engine::distance(last_->position, goal.position) > snap_distance;
    if (jump) {
        last_ = goal;
    } else if (dt > 0) {
        // 95 % of the way in settle_seconds, whatever the frame rate: 1 - e^(-3) ~ 0.95.
        const float t = 1 - std::exp(-3 * dt / settle_seconds);
        last_ = Pose{engine::lerp(last_->position, goal.position, t), engine::slerp(last_->rotation, goal.rotation, t)};
    }
    last_in_frame_ = in_frame;
    return in_frame ? to_world(*last_, *frame) : *last_;
}

}  // namespace desktop
