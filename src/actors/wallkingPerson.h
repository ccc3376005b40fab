#pragma once
// A pedestrian that slides from waypoint to waypoint at a fixed speed, turning to each waypoint's
// facing as it arrives. Each frame schedules one step 0.1 s later, so the walk trails the frames
// that caused it by 0.1 s. The steps wait in a queue that one routine works off, rather than as a
// routine each: the same steps in the same frames, without a routine started every frame.

#include <deque>
#include <vector>

#include "platform/engine/component.h"
#include "platform/engine/game_object.h"
#include "platform/engine/reflection.h"
#include "platform/engine/routine.h"

namespace actors {

class wallkingPerson : public engine::Component {
public:
    std::vector<engine::Ref<engine::GameObject>> waypoint;  // the loop
    float speed = 2;                                        // units per second
    int count = 0;                                          // index of the next waypoint; kept across re-activation
    engine::Ref<engine::GameObject> temp;                   // the waypoint being walked to

    /// Back to waypoint 0, standing as it stands.
    void on_enable() override;
    /// Deactivation stops the walk and drops the steps still waiting, as it stops any routine.
    void on_disable() override;
    /// Schedules this frame's step, in frames that have game time.
    void update() override;

    /// Waits 0.1 s, then makes one step.
    engine::Routine walk_step();
    /// Runs each queued step in the first frame its 0.1 s have passed; ends when none is waiting.
    engine::Routine walk();

    static void reflect(engine::TypeInfo<wallkingPerson>& t);

private:
    /// Moves toward `temp` by speed × the frame time of the frame it runs in.
    void step();

    std::deque<double> steps_due_;  // scaled times, in the order the frames scheduled them
    bool walking_ = false;          // the walk routine is running
};

}  // namespace actors
