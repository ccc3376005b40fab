#pragma once
// The level scene: every level's route (from assets/levels), the environment sets, the train,
// the HUD and the level's panels, generated so that sixteen levels stay consistent.

#include <filesystem>

#include <nlohmann/json.hpp>

namespace tools {

/// The whole scene file, deterministic; routes are read from `assets`/levels.
nlohmann::ordered_json level_scene(const std::filesystem::path& assets);

}  // namespace tools
