#pragma once
// One camera object per player number; shows the current body's camera.

#include <vector>

#include "platform/engine/component.h"
#include "platform/engine/game_object.h"
#include "platform/engine/reflection.h"

namespace actors {

class camera_controllers : public engine::Component {
public:
    std::vector<engine::Ref<engine::GameObject>> camara_for_players;  // by player number; entries may be empty
    int current_no = 0;                                               // the number last enabled

    /// Shows only the camera of player `n`.
    void enabale_camera(int n);
    void off_camera();
    /// Shows the camera last enabled again.
    void on_camera();

    static void reflect(engine::TypeInfo<camera_controllers>& t);
};

}  // namespace actors
