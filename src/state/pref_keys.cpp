/*
 * Implements the typed preference keys: each read first decides whether the stored value is
 * absent, unreadable, unusable or good, and picks zero, the default or the value accordingly.
 * wrong_type and unusable describe a problem as text, with an empty string meaning none, and
 * store_default uses that text in its warning. Reading never repairs the store; that happens when
 * a default is stored.
 */
#include "state/pref_keys.h"

#include <algorithm>
#include <cstdio>

#include "platform/engine/log.h"
#include "platform/engine/preferences.h"

namespace state {

namespace {

using Type = engine::PrefValue::Type;

std::string shown(const engine::PrefValue& v) {
    if (v.type == Type::integer) return "an integer (" + std::to_string(v.i) + ")";
    char text[48];
    std::snprintf(text, sizeof text, "a float (%g)", static_cast<double>(v.f));
    return text;
}

std::string wrong_type(const engine::Preferences& prefs, std::string_view name, Type expected) {
    const auto v = prefs.get(name);
    // A key without a value also gives the empty answer, so callers test presence and readability
    // separately.
    if (!v || v->type == expected) return {};
    return shown(*v) + ", expected " + (expected == Type::integer ? "an integer" : "a float");
}

/// Stores `default_value` under a key that is absent or unusable; an unreadable row stays.
template <class Pref, class V>
bool store_default(const Pref& key, engine::Preferences& prefs, const std::optional<V>& default_value) {
    // Readability is tested before presence, so that a row the store can't read is never
    // overwritten by a default.
    if (!default_value || prefs.unreadable(key.name)) return false;
    if (key.present(prefs)) {
        const std::string problem = key.unusable(prefs);
        if (problem.empty()) return false;
        engine::log().warning("prefs", "the stored '" + std::string(key.name) + "' is " + problem +
                                           "; it is treated as missing and its default is stored again");
    }
    // Reached by absent keys without a warning and by unusable ones after it. A stored
    // "unlock_level" of 0 is below its lowest value 1, so it's warned about and replaced by 1.
    key.set(prefs, *default_value);
    return true;
}

}  // namespace

int IntPref::get(const engine::Preferences& prefs) const {
    // An absent key reads 0, not its default: "coins" gives 0 until its default 10 has been
    // stored.
    if (!present(prefs) && !prefs.unreadable(name)) return 0;
    return unusable(prefs).empty() && !prefs.unreadable(name) ? prefs.get_int(name) : default_value.value_or(0);
}
void IntPref::set(engine::Preferences& prefs, int value) const { prefs.set_int(name, value); }
bool IntPref::present(const engine::Preferences& prefs) const { return prefs.has_key(name); }
bool IntPref::store_default_if_absent(engine::Preferences& prefs) const { return store_default(*this, prefs, default_value); }

std::string IntPref::unusable(const engine::Preferences& prefs) const {
    // The type goes first because the range check below reads the integer member.
    if (auto problem = wrong_type(prefs, name, Type::integer); !problem.empty()) return problem;
    const auto v = prefs.get(name);
    if (v && lowest && v->i < *lowest) return std::to_string(v->i) + ", below the lowest valid value " + std::to_string(*lowest);
    return {};
}

float FloatPref::get(const engine::Preferences& prefs) const {
    if (!present(prefs) && !prefs.unreadable(name)) return 0;
    const float v = unusable(prefs).empty() && !prefs.unreadable(name) ? prefs.get_float(name) : default_value.value_or(0);
    // Clamping affects the result alone: a stored "sound_value" of 1.5 reads as 1 and stays 1.5 in
    // the store, since unusable checks just the type of a float key.
    return std::clamp(v, lowest, highest);
}
void FloatPref::set(engine::Preferences& prefs, float value) const { prefs.set_float(name, value); }
bool FloatPref::present(const engine::Preferences& prefs) const { return prefs.has_key(name); }
bool FloatPref::store_default_if_absent(engine::Preferences& prefs) const { return store_default(*this, prefs, default_value); }
std::string FloatPref::unusable(const engine::Preferences& prefs) const { return wrong_type(prefs, name, Type::floating); }

void write_first_start_defaults(engine::Preferences& prefs) {
    for (const auto& key : first_start_keys) key.store_default_if_absent(prefs);
}

}  // namespace state
