#pragma once
// level_selection: the level selection panel. Level i is open while i is at most the stored
// "unlock_level", recomputed each time the panel becomes enabled; a stored 16 (the win of the last
// level) is brought back to 15 here. The mode chosen picks which group of level buttons shows.

#include <vector>

#include "platform/engine/reflection.h"

namespace frontend {

class level_selection : public engine::Component {
public:
    static constexpr int last_level = 15;

    std::vector<engine::Ref<engine::GameObject>> unlock_level;  // element i: level i's open button
    std::vector<engine::Ref<engine::GameObject>> locked_level;  // element i: level i's locked look
    int temp = 0;                                               // "unlock_level" as last read, clamped
    std::vector<engine::Ref<engine::GameObject>> level_pack;    // element n: mode n's level buttons

    void on_enable() override { active_level(); }

    void active_level();
    /// Shows mode n's group (1 to 3); any other n shows none.
    void activemode(int n);

    static void reflect(engine::TypeInfo<level_selection>& t);
};

}  // namespace frontend
