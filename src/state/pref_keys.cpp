#include "state/pref_keys.h"

#include "platform/engine/preferences.h"

namespace state {

int IntPref::get(const engine::Preferences& prefs) const { return prefs.get_int(name); }
void IntPref::set(engine::Preferences& prefs, int value) const { prefs.set_int(name, value); }
bool IntPref::present(const engine::Preferences& prefs) const { return prefs.has_key(name); }

bool IntPref::store_default_if_absent(engine::Preferences& prefs) const {
    if (!default_value || present(prefs)) return false;
    set(prefs, *default_value);
    return true;
}

float FloatPref::get(const engine::Preferences& prefs) const { return prefs.get_float(name); }
void FloatPref::set(engine::Preferences& prefs, float value) const { prefs.set_float(name, value); }
bool FloatPref::present(const engine::Preferences& prefs) const { return prefs.has_key(name); }

bool FloatPref::store_default_if_absent(engine::Preferences& prefs) const {
    if (!default_value || present(prefs)) return false;
    set(prefs, *default_value);
    return true;
}

void write_first_start_defaults(engine::Preferences& prefs) {
    for (const auto& key : first_start_keys) key.store_default_if_absent(prefs);
}

}  // namespace state
