#pragma once
// The doors of the train's cab. Opening swings the right cabin door's leaf `open_angle` degrees
// about its own up axis from the rotation it had while closed; without a leaf only the open
// state changes.

#include "platform/engine/component.h"
#include "platform/engine/game_object.h"
#include "platform/engine/reflection.h"
#include "platform/math/quaternion.h"

namespace rail {

class DoorsController : public engine::Component {
public:
    engine::Ref<engine::GameObject> right_cabin_door;  // the door leaf; optional
    float open_angle = 90;                             // degrees

    /// True while the right cabin door is open.
    [[nodiscard]] bool is_right_cabin_door_open() const { return right_open_; }
    /// Opens the right cabin door (no change when open); a destroyed leaf throws NullReferenceError.
    void open_right_cabin_door();
    /// Closes the right cabin door (no change when closed); a destroyed leaf throws NullReferenceError.
    void close_right_cabin_door();
    /// Opens the right cabin door when closed, else closes it.
    void toggle_right_cabin_door();

    static void reflect(engine::TypeInfo<DoorsController>& t);

private:
    bool right_open_ = false;
    engine::Quaternion right_closed_;  // the leaf's local rotation before it opened
};

}  // namespace rail
