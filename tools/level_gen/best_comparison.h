#pragma once
// The line on the success and fail panels that compares the run with the level's best, the
// new-best mark, and the component that fills them and keeps the run in the record.

#include "scene_writer.h"

namespace tools {

/// Under the success and fail panels: the comparison texts and the new-best mark.
void add_best_comparison(Scene& s);

/// The HUD object's run recorder, wired to those texts.
json run_recorder_component();

}  // namespace tools
