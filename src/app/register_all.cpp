#include "app/register_all.h"

#include "app/demo/demo_controller.h"
#include "platform/engine/world.h"
#include "state/GameManager_1.h"
#include "state/session_flags.h"

namespace app {

void register_all() {
    engine::register_engine_types();
    demo::register_types();
    state::register_session_flags();
    state::register_types();
}

}  // namespace app
