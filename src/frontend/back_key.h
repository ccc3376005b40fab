#pragma once
// back_key: the Escape key (and the phone's back key, which the front end reports as Escape) goes
// back one step. `panels` and `buttons` pair up: the first listed panel that is active in the
// hierarchy has its button clicked, exactly as a player's click would (so the button's own
// handlers decide what "back" means there). List inner panels before the ones holding them. When
// none is open and `root_panel` is, `on_root` runs instead (the menu asks before quitting).

#include <string>
#include <vector>

#include "platform/engine/event_list.h"
#include "platform/engine/reflection.h"
#include "platform/engine/ui.h"

namespace frontend {

class back_key : public engine::Component {
public:
    std::string key = "escape";
    std::vector<engine::Ref<engine::GameObject>> panels;
    std::vector<engine::Ref<engine::Button>> buttons;  // buttons[i] is clicked when panels[i] is open
    engine::Ref<engine::GameObject> root_panel;        // optional
    engine::EventList on_root;

    void update() override;
    /// One step back, as if the key went down now.
    void go_back();

    static void reflect(engine::TypeInfo<back_key>& t);
};

}  // namespace frontend
