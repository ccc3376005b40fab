#pragma once
// traindoorandstaircontroller: the train's stairs and doors, opened and closed at a station stop
// through the animator parameters "opendoor" and "closestair". The stair and door objects are
// shown only around a stop.

#include <vector>

#include "platform/engine/animator.h"
#include "platform/engine/reflection.h"

namespace level {

class traindoorandstaircontroller : public engine::Component {
public:
    std::vector<engine::Ref<engine::Animator>> stairs;    // each with "opendoor" and "closestair"
    std::vector<engine::Ref<engine::GameObject>> parent;  // the stair and door objects

    /// Hides every object of `parent`, then `off_all`.
    void start() override;
    /// Disables every animator of `stairs`.
    void off_all();
    /// Enables every animator of `stairs`.
    void on_all();
    /// Shows `parent`, enables the animators and sets "opendoor" on each; "closestair" keeps
    /// whatever an earlier close left.
    void opendoors();
    /// "opendoor" off, then "closestair" on, on every animator; hides `parent` 1 s later.
    void close_off_door();
    /// Hides every object of `parent`.
    void off_panel();

    static void reflect(engine::TypeInfo<traindoorandstaircontroller>& t);
};

}  // namespace level
