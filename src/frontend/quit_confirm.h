#pragma once
// quit_confirm: asks before the game is left by the back key. `ask` shows the question panel;
// its "quit" button is bound to the menu's quit and its "stay" button to `cancel`.

#include "platform/engine/reflection.h"

namespace frontend {

class quit_confirm : public engine::Component {
public:
    engine::Ref<engine::GameObject> confirm_panel;

    void ask();
    void cancel();

    static void reflect(engine::TypeInfo<quit_confirm>& t);
};

}  // namespace frontend
