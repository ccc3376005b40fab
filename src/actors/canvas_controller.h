#pragma once
// One interface object per player number; shows the current body's interface.

#include <vector>

#include "platform/engine/component.h"
#include "platform/engine/game_object.h"
#include "platform/engine/reflection.h"

namespace actors {

class canvas_controller : public engine::Component {
public:
    std::vector<engine::Ref<engine::GameObject>> canvas_players;  // by player number; entries may be empty
    int currunt = 0;                                              // the number last enabled

    /// Shows only the interface of player `n`; the shooter's (3) also gets its full size back.
    void enable_canvas(int n);
    void off_canvas();
    /// Shows the interface last enabled; the others stay as they are.
    void on_canvase();

    static void reflect(engine::TypeInfo<canvas_controller>& t);
};

}  // namespace actors
