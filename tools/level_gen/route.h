#pragma once
// A level's route, read from its compact file (assets/levels/level_NN.json), laid out as track
// pieces with rails, junctions, stations, speed signs and a signal.

#include <filesystem>
#include <string>
#include <vector>

#include "scene_writer.h"

namespace tools {

/// Objects the level's route hands to the scene-wide parts (HUD track sets and hazards).
struct RouteOutput {
    std::string start_id;                // the train's start position
    std::vector<std::string> piece_ids;  // every track piece, first is the start piece
    float length = 0;                    // metres of the main route
    // The ground the route's track covers, branches included (world metres).
    float min_x = 0, max_x = 0, min_z = 0, max_z = 0;
};

/// Ids of the scene-wide parents a route puts its junction parts under.
struct SharedParents {
    std::string left_guides, right_guides, left_hazards, right_hazards;
    std::string grass, snow;  // environment sets
};

/// Lays out `level`'s route from `file` under the level object `level_id`, `x_offset` metres
/// across. Throws std::runtime_error naming the file, the element and the field for a fault, and
/// naming the file when the route with its scenery reaches more than `strip_half_width` metres
/// across from `x_offset` (0: any width).
RouteOutput build_route(Scene& s, const std::filesystem::path& file, int level, const std::string& level_id, float x_offset,
                        const SharedParents& shared, float strip_half_width = 0);

}  // namespace tools
