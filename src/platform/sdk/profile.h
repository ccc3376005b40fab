#pragma once
// How a simulated network behaves for one ad format: whether it fills, how long a load takes,
// what it says when it does not fill, and what the viewer does with a shown ad.

#include <string>
#include <string_view>

#include <nlohmann/json.hpp>

namespace sdk {

/// What the viewer does with a shown rewarded video.
enum class Viewer { finish, skip, close_early, fail };

[[nodiscard]] std::string_view to_string(Viewer viewer);

struct Profile {
    double fill = 1;                 ///< chance that a load fills, 0..1 (true = 1, false = 0)
    double delay = 0.5;              ///< seconds from a load request to its answer
    std::string error = "No fill";   ///< error text of a load that does not fill (and of a failed show)
    Viewer viewer = Viewer::finish;  ///< rewarded videos only
    bool click = false;              ///< the viewer clicks a shown ad
    double duration = 1;             ///< seconds a full-screen ad stays on screen
};

/// Reads one profile object over `base`. Unknown keys and values of the wrong kind or range are
/// refused: returns false with `error` naming the key. `allow_viewer` is false for formats
/// without a viewer choice.
[[nodiscard]] bool profile_from_json(const nlohmann::json& j, bool allow_viewer, Profile& out, std::string& error);

}  // namespace sdk
