#pragma once
// A smooth chase camera: eases towards a point above and behind (or ahead of) its target and
// turns to face it.

#include "platform/engine/component.h"
#include "platform/engine/game_object.h"
#include "platform/engine/reflection.h"

namespace level {

class camera_fellow : public engine::Component {
public:
    engine::Ref<engine::GameObject> target;  // its transform is trailed
    float distance = 3;                      // along the target's forward axis
    float height = 3;                        // along the target's up axis
    float damping = 5;                       // position easing rate, per second
    bool smoothRotation = true;              // ease the rotation instead of snapping it
    bool followBehind = true;                // false: sit `distance` in front of the target
    float rotationDamping = 10;              // rotation easing rate, per second

    /// Runs after the frame's updates, so the camera sees where the target ended up. Nothing
    /// while the target is missing (a train removed after a crash).
    void late_update() override;

    static void reflect(engine::TypeInfo<camera_fellow>& t);
};

}  // namespace level
