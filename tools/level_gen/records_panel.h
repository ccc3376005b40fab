#pragma once
// The menu's records panel, written as a prefab that the menu scene places beside its panels.

#include "scene_writer.h"

namespace tools {

/// The prefab file of the records panel: {"objects": [...]}, its root first.
json records_panel_prefab();

}  // namespace tools
