#pragma once
// The text of a generated scene file: one top-level object record a line (so that a change to
// the level shows as a change to the objects it touches), no other blanks, and every number that
// holds a float written with the fewest digits that read back as that float (the engine reads
// scene numbers into floats, so 0.2 loads exactly as 0.20000000298023224 does).

#include <string>

#include "scene_writer.h"

namespace tools {

/// The scene `{"name", "render", "objects": [...]}` as the text of its file, ending in a newline.
[[nodiscard]] std::string scene_text(json scene);

}  // namespace tools
