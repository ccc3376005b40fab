#pragma once
// mission_selection: the mode selection panel. Mode i is open while i is at most the stored "mode";
// its open button and its locked look swap each time the panel becomes enabled. A mode button
// opens the level panel on that mode's group of levels.

#include <vector>

#include "platform/engine/reflection.h"

namespace frontend {

class mission_selection : public engine::Component {
public:
    std::vector<engine::Ref<engine::GameObject>> unlock_mission;  // element i: mode i's open button
    std::vector<engine::Ref<engine::GameObject>> lock_mission;    // element i: mode i's locked look
    int temp = 0;                                                 // "mode" as last read
    engine::Ref<engine::GameObject> level_panel;                  // carries a level_selection

    void on_enable() override;

    void mode_btn_pressed(int no);
    void active_mode();

    static void reflect(engine::TypeInfo<mission_selection>& t);
};

}  // namespace frontend
