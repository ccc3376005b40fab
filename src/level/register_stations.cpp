/*
 * Binds scene-file names to the components that make up a station stop: its zones, doors, lights,
 * sounds and announcements. Renaming a string here would break scenes that use the old name.
 */
#include "level/register_stations.h"

#include "level/interactiveSoundManager.h"
#include "level/lightonoff.h"
#include "level/randomannocement.h"
#include "level/stationEntryExit.h"
#include "level/traindoorandstaircontroller.h"
#include "platform/engine/reflection.h"

namespace level {

void register_stations() {
    auto& t = engine::types();
    t.add<interactiveSoundManager>("interactiveSoundManager");
    t.add<traindoorandstaircontroller>("traindoorandstaircontroller");
    t.add<randomannocement>("randomannocement");
    t.add<lightonoff>("lightonoff");
    t.add<stationEntryExit>("stationEntryExit");
}

}  // namespace level
