/*
 * Calls the registration functions of the program's parts one after another: the engine first,
 * then the rail and ad packages, the session flags and game state, the level, the frontend, the
 * actors and the demo. It only forwards and returns nothing. A part that gains a registration
 * function of its own needs a call added here to be included.
 */
#include "app/register_all.h"

#include "actors/register_types.h"
#include "ads/adpater/register_adapters.h"
#include "ads/register_types.h"
#include "app/demo/demo_controller.h"
#include "frontend/register_loading.h"
#include "frontend/register_menu.h"
#include "frontend/register_selection.h"
#include "level/register_hazards.h"
#include "level/register_hud.h"
#include "level/register_stations.h"
#include "level/register_types.h"
#include "platform/engine/engine_types.h"
#include "platform/engine/world.h"
#include "platform/rail/register_types.h"
#include "state/GameManager_1.h"
#include "state/session_flags.h"

namespace app {

void register_all() {
    engine::register_engine_types();
    rail::register_types();
    Pelmora::register_types();
    Pelmora::Adpater::register_adapters();
    state::register_session_flags();
    state::register_types();
    level::register_types();
    level::register_hud();
    level::register_stations();
    level::register_hazards();
    frontend::register_menu();
    frontend::register_selection();
    frontend::register_loading();
    actors::register_types();
    demo::register_types();
}

}  // namespace app
