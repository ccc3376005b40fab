#pragma once
// Level_controller: on each level object, names where the train starts that level.

#include "platform/engine/reflection.h"

namespace level {

class Level_controller : public engine::Component {
public:
    /// Its position and rotation are given to the train when the level starts.
    engine::Ref<engine::GameObject> player_start_position;

    static void reflect(engine::TypeInfo<Level_controller>& t);
};

}  // namespace level
