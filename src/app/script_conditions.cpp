/*
 * Evaluates the conditions of expect and until against the running game. check finds the entry by
 * the condition's first word, verifies the number of words and calls the entry's test, which
 * returns whether it holds and writes what it found into got for the failure message. Something
 * the game may still bring about, such as a missing object or component, makes a test false, so
 * until can keep waiting for it. A name or value that cannot be right, such as an unknown field,
 * goes to malformed instead and ends the wait at once.
 */
#include "app/script_conditions.h"

#include <algorithm>
#include <cmath>
#include <optional>

#include <fmt/format.h>
#include <nlohmann/json.hpp>

#include "app/runner.h"
#include "platform/engine/log.h"
#include "platform/engine/preferences.h"
#include "platform/engine/reflection.h"
#include "platform/engine/scenes.h"
#include "platform/engine/ui.h"
#include "platform/engine/world.h"

namespace app {

namespace {
// Names recur among the commands (pref, ...); batched builds compile both files as one unit.
namespace condition_entries {

using nlohmann::json;

// Strings are put in quotes as they are, because dump would escape characters such as line breaks;
// other values are shown as JSON.
std::string show(const json& j) { return j.is_string() ? "\"" + j.get<std::string>() + "\"" : j.dump(); }

// Numbers are compared as doubles with a tolerance, so a stored float 0.1, which widens to about
// 0.1000000015, equals a written 0.1, and an integer 3 equals 3.0. Other kinds must match exactly.
bool same(const json& a, const json& b) {
    if (a.is_number() && b.is_number()) return std::fabs(a.get<double>() - b.get<double>()) <= 1e-4;
    return a == b;
}

// Splits at the first dot, so "A.b.c" gives "A" and "b.c". Both halves must be non-empty: ".x" and
// "x." are refused.
std::pair<std::string, std::string> split_dot(Runner& r, const std::string& s) {
    const auto dot = s.find('.');
    if (dot == std::string::npos || dot == 0 || dot + 1 == s.size()) r.malformed("'" + s + "' is not TYPE.FIELD");
    return {s.substr(0, dot), s.substr(dot + 1)};
}

// Serves both active and inactive. An object that does not exist satisfies neither, so "inactive
// PATH" cannot pass because of a misspelt path.
bool active(Runner& r, const Condition& c, std::string& got) {
    engine::GameObject* o = r.object_at(c[1]);
    if (!o) {
        got = "no such object";
        return false;
    }
    const bool is_active = o->active_in_hierarchy();
    got = is_active ? "active" : "inactive";
    return is_active == (c[0] == "active");
}

bool text(Runner& r, const Condition& c, std::string& got) {
    engine::GameObject* o = r.object_at(c[1]);
    if (!o) {
        got = "no such object";
        return false;
    }
    auto t = o->get_component<engine::Text>();
    if (!t) {
        got = "no text widget";
        return false;
    }
    got = "\"" + t->text + "\"";
    return t->text == c[2];
}

std::string show(const engine::PrefValue& v) {
    return v.type == engine::PrefValue::Type::integer ? std::to_string(v.i) : fmt::format("{}", v.f);
}

// The stored type decides the comparison. An integer needs a whole decimal integer, so "5.0" does
// not match a stored 5 and simply fails; a float is compared within 1e-4.
bool pref(Runner& r, const Condition& c, std::string& got) {
    auto v = r.world().prefs().get(c[1]);
    if (!v) {
        got = "no such key";
        return false;
    }
    got = show(*v);
    if (v->type == engine::PrefValue::Type::integer) {
        long long i = 0;
        return parse_int(c[2], i) && i == v->i;
    }
    return std::fabs(r.number(c[2]) - v->f) <= 1e-4f;
}

bool nopref(Runner& r, const Condition& c, std::string& got) {
    auto v = r.world().prefs().get(c[1]);
    got = v ? show(*v) : "no such key";
    return !v;
}

bool static_field(Runner& r, const Condition& c, std::string& got) {
    auto& s = engine::statics();
    if (!s.has(c[1])) r.malformed("no static field '" + c[1] + "'");
    const json v = s.get(c[1]);
    got = show(v);
    return same(v, r.value_like(v, c[2]));
}

// Looks at the first component of the type that the runner finds. Having none is false, which lets
// until wait for one to appear; a field the component lacks is a mistake in the script.
bool field(Runner& r, const Condition& c, std::string& got) {
    auto [type, name] = split_dot(r, c[1]);
    engine::Component* comp = r.first_of(type);
    if (!comp) {
        got = "no active " + type;
        return false;
    }
    const std::optional<json> v = engine::field_value(*comp, name);
    if (!v) r.malformed(type + " has no field '" + name + "'");
    got = show(*v);
    return same(*v, r.value_like(*v, c[2]));
}

bool scene(Runner& r, const Condition& c, std::string& got) {
    got = r.world().scenes().active_name();
    return got == c[1];
}

bool timescale(Runner& r, const Condition& c, std::string& got) {
    const float scale = r.world().time().time_scale();
    got = fmt::format("{}", scale);
    return std::fabs(scale - r.number(c[1])) <= 1e-4f;
}

// Serves log, which needs at least one matching line, and nolog, which needs none.
bool log_line(Runner&, const Condition& c, std::string& got) {
    const int n = engine::log().count(c[1]);
    got = fmt::format("{} matching line(s)", n);
    return (n > 0) == (c[0] == "log");
}

bool logcount(Runner& r, const Condition& c, std::string& got) {
    long long want = 0;
    if (!parse_int(c[2], want)) r.malformed("'" + c[2] + "' is not a count");
    const int n = engine::log().count(c[1]);
    got = std::to_string(n);
    return n == want;
}

bool found(Runner& r, const Condition& c, std::string& got) {
    const bool is_found = r.first_of(c[1]) != nullptr;
    got = is_found ? "found" : "not found";
    return is_found == (c[0] == "found");
}

// Tests the object a reference field points to, not the component that holds the field. The
// expected word is checked first, so a typo is reported even while no such component exists.
bool ref(Runner& r, const Condition& c, std::string& got) {
    if (c[2] != "active" && c[2] != "inactive") r.malformed("'ref' takes active or inactive");
    auto [type, name] = split_dot(r, c[1]);
    engine::Component* comp = r.first_of(type);
    if (!comp) {
        got = "no active " + type;
        return false;
    }
    // Two levels of absence: an empty optional means there is no such reference field, while a
    // null pointer inside it means the field is there but refers to nothing. The latter counts as
    // neither active nor inactive.
    const std::optional<engine::GameObject*> target = engine::field_target(*comp, name);
    if (!target) r.malformed(type + " has no reference field '" + name + "'");
    engine::GameObject* o = *target;
    if (!o) {
        got = "an empty reference";
        return false;
    }
    got = o->active_in_hierarchy() ? "active" : "inactive";
    return got == c[2];
}

// The two numbers are the count of words after the name, which check enforces, and the position of
// the word that describe puts in quotes. Names that share a test are told apart there by c[0].
const ScriptCondition conditions[] = {
    {"active", "active PATH", 1, 0, active},
    {"inactive", "inactive PATH", 1, 0, active},
    {"text", "text PATH \"TEXT\"", 2, 2, text},
    {"pref", "pref KEY VALUE", 2, 0, pref},
    {"nopref", "nopref KEY", 1, 0, nopref},
    {"static", "static CLASS.FIELD VALUE", 2, 0, static_field},
    {"field", "field TYPE.FIELD VALUE", 2, 0, field},
    {"scene", "scene NAME", 1, 0, scene},
    {"timescale", "timescale VALUE", 1, 0, timescale},
    {"log", "log \"TEXT\"", 1, 1, log_line},
    {"nolog", "nolog \"TEXT\"", 1, 1, log_line},
    {"logcount", "logcount \"TEXT\" N", 2, 1, logcount},
    {"found", "found TYPE", 1, 0, found},
    {"notfound", "notfound TYPE", 1, 0, found},
    {"ref", "ref TYPE.FIELD active|inactive", 2, 0, ref},
};

const ScriptCondition* find_condition(std::string_view name) {
    const auto it = std::find_if(std::begin(conditions), std::end(conditions), [&](const ScriptCondition& c) { return c.name == name; });
    return it == std::end(conditions) ? nullptr : &*it;
}

}  // namespace condition_entries
}  // namespace

std::span<const ScriptCondition> script_conditions() { return condition_entries::conditions; }

// The condition must have at least its name; until and expect refuse an empty one before calling.
bool check(Runner& runner, const Condition& condition, std::string& got) {
    const ScriptCondition* entry = condition_entries::find_condition(condition[0]);
    if (!entry) runner.malformed("unknown condition '" + condition[0] + "'");
    // The extra one is the name itself: pref takes 2 arguments, so 3 words. The tests index c[1]
    // and c[2] relying on this check.
    if (condition.size() != static_cast<std::size_t>(entry->arguments) + 1)
        runner.malformed(fmt::format("condition '{}' takes {} argument(s)", condition[0], entry->arguments));
    return entry->holds(runner, condition, got);
}

std::string describe(const Condition& condition) {
    const ScriptCondition* entry = condition_entries::find_condition(condition[0]);
    std::string out;
    for (std::size_t i = 0; i < condition.size(); ++i) {
        if (i) out += ' ';
        // Quotes a word that contains a space or sits at the entry's quoted position: the words
        // text, HUD and 10 come out as text HUD "10", since the quoted position of text is 2. An
        // unknown name has no entry, so only the space rule applies.
        const bool quote = condition[i].find(' ') != std::string::npos || (entry && i > 0 && static_cast<int>(i) == entry->quoted);
        out += quote ? "\"" + condition[i] + "\"" : condition[i];
    }
    return out;
}

}  // namespace app
