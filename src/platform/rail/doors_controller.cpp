/*
 * Swings one door leaf between two rotations: opening saves the leaf's local rotation and turns it
 * from there, closing writes the saved rotation back. The open flag guards both ways, so the saved
 * rotation is taken only while the door counts as closed.
 */
#include "platform/rail/doors_controller.h"

#include "platform/rail/handles.h"

namespace rail {

void DoorsController::open_right_cabin_door() {
    if (right_open_) return;
    if (is_set(right_cabin_door)) {
        auto& leaf = right_cabin_door->transform();
        right_closed_ = leaf.local_rotation;
        leaf.local_rotation = right_closed_ * engine::Quaternion::euler(0, open_angle, 0);
    }
    // Set last, so a throw on a destroyed leaf leaves the door counted as closed.
    right_open_ = true;
}

void DoorsController::close_right_cabin_door() {
    if (!right_open_) return;
    if (is_set(right_cabin_door)) right_cabin_door->transform().local_rotation = right_closed_;
    right_open_ = false;
}

void DoorsController::toggle_right_cabin_door() {
    if (right_open_)
        close_right_cabin_door();
    else
        open_right_cabin_door();
}

void DoorsController::reflect(engine::TypeInfo<DoorsController>& t) {
    t.field("right_cabin_door", &DoorsController::right_cabin_door)
        .field("open_angle", &DoorsController::open_angle)
        .method("open_right_cabin_door", &DoorsController::open_right_cabin_door)
        .method("close_right_cabin_door", &DoorsController::close_right_cabin_door)
        .method("toggle_right_cabin_door", &DoorsController::toggle_right_cabin_door);
}

}  // namespace rail
