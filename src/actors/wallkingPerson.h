#pragma once
// A pedestrian that slides from waypoint to waypoint at a fixed speed, turning to each waypoint's
// facing as it arrives. Each frame schedules one step 0.1 s later, so the walk trails the frames
// that caused it by 0.1 s.

#include <vector>

#include "platform/engine/component.h"
#include "platform/engine/game_object.h"
#include "platform/engine/reflection.h"
#include "platform/engine/routine.h"

namespace actors {

class wallkingPerson : public engine::Component {
public:
    std::vector<engine::Ref<engine::GameObject>> waypoint;   // the loop
    float speed = 2;                  // units per second
    int count = 0;                    // index of the next waypoint; kept across re-activation
    engine::Ref<engine::GameObject> temp;   // the waypoint being walked to

    /// Back to waypoint 0, standing as it stands.
    void on_enable() override;
    /// Schedules this frame's step, in frames that have game time.
    void update() override;

    /// Waits 0.1 s, then moves toward `temp` by speed × the frame time of the frame it runs in.
    engine::Routine walk_step();

    static void reflect(engine::TypeInfo<wallkingPerson>& t);
};

}  // namespace actors
