#pragma once
// Shared by the level benchmarks: keep the train driving within its level.

#include "platform/engine/input.h"
#include "platform/rail/train_controller.h"

namespace bench {

/// Holds forward or reverse so the train runs back and forth at up to 15 m/s and stays on the
/// level's track however many frames a benchmark runs.
inline void drive_back_and_forth(engine::Input& input, const rail::TrainController& train) {
    if (train.speed > 15) {
        input.set_key("w", false);
        input.set_key("s", true);
    } else if (train.speed < -15) {
        input.set_key("s", false);
        input.set_key("w", true);
    }
}

}  // namespace bench
