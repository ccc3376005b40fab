#pragma once
// The level scene: every level's track, the environment sets, the train and the level's panels,
// generated from a few tables so that sixteen levels stay consistent.

#include <nlohmann/json.hpp>

namespace tools {

/// The whole scene file, deterministic.
nlohmann::ordered_json level_scene();

}  // namespace tools
