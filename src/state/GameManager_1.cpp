#include "state/GameManager_1.h"

#include "platform/engine/world.h"
#include "state/pref_keys.h"

namespace state {

void GameManager_1::start() {
    auto& prefs = world().prefs();
    keys::sound_value.store_default_if_absent(prefs);
    Sound_value = keys::sound_value.get(prefs);
    keys::music_value.store_default_if_absent(prefs);
    Music_value = keys::music_value.get(prefs);
}

// Its flags are static, so scene files have nothing to set on it.
void GameManager_1::reflect(engine::TypeInfo<GameManager_1>&) {}

void register_types() { engine::types().add<GameManager_1>("GameManager_1"); }

}  // namespace state
