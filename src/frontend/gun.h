#pragma once
// gun: one item card of the vehicle selection screen. It shows its unlocked panel when the stored
// ownership key of its item is 1 and its locked panel when it is 0, for the family the screen
// shows (weaponSelection.player_no).

#include "platform/engine/reflection.h"

namespace frontend {

class gun : public engine::Component {
public:
    int gun_no = 0;  // the item number in its family, 1 to 3
    engine::Ref<engine::GameObject> unlock_panel;
    engine::Ref<engine::GameObject> locked_panel;

    void start() override;
    void on_enable() override { active_panel(); }

    void active_panel();
    void active_character();
    void active_bike();
    void active_butterfly();

    static void reflect(engine::TypeInfo<gun>& t);
};

}  // namespace frontend
