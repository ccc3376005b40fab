/*
 * Carries out script commands. Each handler receives the Runner and a split line, whose word 0 is
 * the command's name, and acts on the world, the preferences, the static fields or the window. A
 * table ties names to handlers, and find_command searches it. Handlers report through two Runner
 * calls: malformed for a line that cannot be carried out as written, and failed for one the
 * running game did not satisfy, with what was wanted and what was found. They use the checked
 * values straight afterwards, so neither call may return.
 */
#include "app/script_commands.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <stdexcept>

#include <fmt/format.h>
#include <nlohmann/json.hpp>

#include "app/frame_driver.h"
#include "app/runner.h"
#include "app/script_conditions.h"
#include "platform/desktop/touch_events.h"
#include "platform/engine/input.h"
#include "platform/engine/preferences.h"
#include "platform/engine/random.h"
#include "platform/engine/reflection.h"
#include "platform/engine/scenes.h"
#include "platform/engine/ui.h"
#include "platform/engine/world.h"

namespace app {

namespace {
// Names recur among the conditions (pref, ...); batched builds compile both files as one unit.
namespace command_entries {

using Words = std::vector<std::string>;

void wait(Runner& r, const ScriptLine& l) { r.frames_for(r.number(l.words[1])); }

void frames(Runner& r, const ScriptLine& l) {
    long long n = 0;
    if (!parse_int(l.words[1], n) || n < 0) r.malformed("'" + l.words[1] + "' is not a frame count");
    for (long long i = 0; i < n; ++i) r.frame();
}

// Alternates tests and frames until the condition holds or the time limit, 60 seconds by default,
// is used up. The limit is counted in frames, not by the clock.
void until(Runner& r, const ScriptLine& l) {
    Condition cond(l.words.begin() + 1, l.words.end());
    double within = 60;
    // The optional tail is cut off before the rest is taken as the condition: "scene Main within
    // 5" leaves "scene Main" and 5 seconds. A bare "within 5" leaves nothing and is refused below.
    if (cond.size() >= 2 && cond[cond.size() - 2] == "within") {
        within = r.number(cond.back());
        cond.resize(cond.size() - 2);
    }
    if (cond.empty()) r.malformed("'until' needs a condition");
    std::string got;
    const long long limit = std::llround(within * r.fps());
    // The test comes before the frame, so a condition that already holds costs no frame. With a
    // limit of 2 seconds at 50 frames a second, limit is 100: up to 100 frames run, and the state
    // after the last one is still tested before the command fails.
    for (long long i = 0;; ++i) {
        if (check(r, cond, got)) break;
        if (i >= limit) r.failed(describe(cond) + fmt::format(" within {} s", within), got);
        r.frame();
    }
}

// Tests once, on the world as the previous command left it; unlike until, it runs no frames to let
// the condition come true.
void expect(Runner& r, const ScriptLine& l) {
    const Condition cond(l.words.begin() + 1, l.words.end());
    if (cond.empty()) r.malformed("'expect' needs a condition");
    std::string got;
    if (!check(r, cond, got)) r.failed(describe(cond), got);
}

/// click, down and up: a pointer on the widget of the object at PATH, then the frame that
/// dispatches it.
void pointer(Runner& r, const ScriptLine& l) {
    const std::string& cmd = l.words[0];
    engine::GameObject* target = r.object_at(l.words[1]);
    if (!target) r.failed("an object at '" + l.words[1] + "' to " + cmd, "none");
    auto& ui = r.world().ui();
    // Each of these calls answers with an empty string for success or a reason, which becomes the
    // "found" part of the failure message.
    const std::string error = cmd == "click" ? ui.click(*target) : cmd == "down" ? ui.pointer_down(*target) : ui.pointer_up(*target);
    if (!error.empty()) r.failed("'" + l.words[1] + "' to take a " + cmd, error);
    r.frame();
}

void key(Runner& r, const ScriptLine& l) {
    if (l.words[1] != "down" && l.words[1] != "up") r.malformed("'key' takes down or up");
    r.key(l.words[2], l.words[1] == "down");
}

// Reads the word after METHOD as the kind of argument the method declares. Numbers must fill the
// whole word, text is passed as written, and objects and components are both named by @PATH.
engine::Value call_argument(Runner& r, const engine::MethodInfo& m, const std::string& arg) {
    long long i = 0;
    float f = 0;
    switch (m.arg) {
        case engine::ArgKind::integer:
            if (!parse_int(arg, i)) r.malformed("'" + arg + "' is not an integer");
            return static_cast<int>(i);
        case engine::ArgKind::floating:
            if (!parse_float(arg, f)) r.malformed("'" + arg + "' is not a number");
            return f;
        case engine::ArgKind::text: return arg;
        case engine::ArgKind::object:
        case engine::ArgKind::component: {
            if (arg.empty() || arg[0] != '@') r.malformed("an object argument is written @PATH");
            engine::GameObject* o = r.object_at(arg.substr(1));
            if (!o) r.failed("an object at '" + arg.substr(1) + "'", "none");
            if (m.arg == engine::ArgKind::object) return o->ref();
            // A component argument is the first component of the object at PATH; the test keeps
            // front() off an empty list, and an object without components gives an empty Value.
            if (!o->components().empty()) return o->components().front()->ref();
            return {};
        }
        case engine::ArgKind::none: break;
    }
    return {};
}

// The checks build on each other: the method is looked up in the type of the component found, and
// whether an argument is due depends on that method. A missing component is a failure, since
// another moment of the game may have one, while an unregistered method is a mistake in the
// script.
void call(Runner& r, const ScriptLine& l) {
    const Words& w = l.words;
    if (w.size() != 3 && w.size() != 4) r.malformed("'call' takes TYPE METHOD [ARG]");
    const std::string& type = w[1];
    const std::string& method = w[2];
    engine::Component* c = r.first_of(type);
    if (!c) r.failed("an active " + type + " to call " + method, "none");
    const engine::MethodInfo* m = c->type().method(method);
    if (!m) r.malformed(type + " has no registered method '" + method + "'");
    const bool has_arg = w.size() == 4;
    if (m->arg != engine::ArgKind::none && !has_arg) r.malformed(method + " takes " + std::string(engine::to_string(m->arg)) + " argument");
    if (m->arg == engine::ArgKind::none && has_arg) r.malformed(method + " takes no argument");
    const engine::Value value = has_arg ? call_argument(r, *m, w[3]) : engine::Value{};
    r.world().guarded(c, "call " + method, [&] { m->call(*c, value); });
}

void slider(Runner& r, const ScriptLine& l) { r.widget<engine::Slider>(l.words[1])->set_value(r.number(l.words[2])); }

void toggle(Runner& r, const ScriptLine& l) {
    if (l.words[2] != "on" && l.words[2] != "off") r.malformed("'toggle' takes on or off");
    r.widget<engine::Toggle>(l.words[1])->set_is_on(l.words[2] == "on");
}

void pref(Runner& r, const ScriptLine& l) {
    const Words& w = l.words;
    auto& prefs = r.world().prefs();
    if (w.size() == 5 && w[1] == "set") {
        if (w[3] == "int") {
            long long i = 0;
            if (!parse_int(w[4], i)) r.malformed("'" + w[4] + "' is not an integer");
            // parse_int accepts the whole long long range, so 2147483648 gets this far; without
            // this test the cast below would store a different number.
            if (i < std::numeric_limits<int>::min() || i > std::numeric_limits<int>::max())
                r.malformed("'" + w[4] + "' does not fit a stored integer (32 bits)");
            prefs.set_int(w[2], static_cast<int>(i));
        } else if (w[3] == "float") {
            prefs.set_float(w[2], r.number(w[4]));
        } else {
            r.malformed("'pref set' takes int or float");
        }
    } else if (w.size() == 3 && w[1] == "delete") {
        prefs.delete_key(w[2]);
    } else {
        r.malformed("'pref' takes set KEY int|float VALUE or delete KEY");
    }
}

void set_static(Runner& r, const ScriptLine& l) {
    const std::string& name = l.words[1];
    auto& s = engine::statics();
    if (!s.has(name)) r.malformed("no static field '" + name + "'");
    try {
        // The field's current value tells value_like what kind of value to read from the word. A
        // std::invalid_argument from reading or storing it is reported as a malformed line.
        s.set(name, r.value_like(s.get(name), l.words[2]));
    } catch (const std::invalid_argument& e) {
        r.malformed(e.what());
    }
}

void seed(Runner& r, const ScriptLine& l) {
    long long n = 0;
    if (!parse_int(l.words[1], n)) r.malformed("'" + l.words[1] + "' is not a seed");
    // A negative seed is accepted and wraps modulo 2^64, so -1 seeds with 18446744073709551615.
    // Seeds above 9223372036854775807 cannot be written, because parse_int refuses them.
    r.world().random().seed(static_cast<std::uint64_t>(n));
}

void load(Runner& r, const ScriptLine& l) {
    r.world().scenes().load(l.words[1]);
    r.frame();  // scenes change at the end of a frame
}

void autopilot(Runner& r, const ScriptLine& l) {
    if (l.words[1] != "on" && l.words[1] != "off") r.malformed("'autopilot' takes on or off");
    r.set_autopilot(l.words[1] == "on");
}

void screenshot(Runner& r, const ScriptLine& l) {
    if (!r.driver().windowed())
        r.malformed("'screenshot' needs a window, and this run has none (trainsim play --script on a display has one)");
    const std::filesystem::path file = l.words[1];
    // Passes a pointer to a local, so the picture has to be written before frame returns;
    // WindowDriver drops the pointer at the end of its frame for the same reason.
    r.frame(&file);
}

/// A finger at fractions of the window, or on the middle of an object's widget, through the
/// window's events.
void touch(Runner& r, const ScriptLine& l) {
    const Words& w = l.words;
    // The word count selects the form: four words, as in "touch down 1 @PATH", aim at an object,
    // and five, as in "touch down 1 0.5 0.5", give the position directly.
    if (w.size() != 4 && w.size() != 5) r.malformed("'touch' takes down|up FINGER X Y, or down|up FINGER @PATH");
    if (w[1] != "down" && w[1] != "up") r.malformed("'touch' takes down or up");
    if (!r.driver().windowed()) r.malformed("'touch' needs a window; run the script with trainsim play --script");
    long long finger = 0;
    if (!parse_int(w[2], finger)) r.malformed("'" + w[2] + "' is not a finger number");
    float x = 0, y = 0;
    if (w.size() == 4) {
        if (w[3].empty() || w[3][0] != '@') r.malformed("'touch' takes X Y or @PATH");
        engine::GameObject* target = r.object_at(w[3].substr(1));
        // Only an active object can be touched. The pointer commands have no such test here and
        // leave any refusal to the interface.
        if (!target || !target->active_in_hierarchy()) r.failed("an active object at '" + w[3].substr(1) + "' to touch", "none");
        const engine::Rect rect = r.world().ui().screen_rect(*target);
        const engine::Vector2 screen = r.world().ui().screen();
        // Takes the middle of the widget as a fraction of the screen: a rect at x 100, 200 wide,
        // on a screen 800 wide gives (100 + 100) / 800 = 0.25.
        x = (rect.x + rect.width / 2) / screen.x;
        y = (rect.y + rect.height / 2) / screen.y;
    } else {
        x = r.number(w[3]);
        y = r.number(w[4]);
    }
    // Covers both forms, so a widget whose middle lies outside the window is refused here too.
    if (x < 0 || x > 1 || y < 0 || y > 1) r.malformed("a touch is at fractions of the window, 0 to 1");
    // The touch is only queued at this point; the frame that follows polls the window's events and
    // lets the game see it.
    if (!desktop::push_touch(finger, w[1] == "down", x, y)) r.failed("the touch to be queued", "refused");
    r.frame();
}

// A fixed count lets a handler index its words without testing the size; handlers marked -1 must
// test it themselves before they index. click, down and up share one handler, which tells them
// apart by word 0, so renaming one of them here means changing pointer as well. The forms are
// vectors, so the table is filled during static initialization and should not be read from another
// file's static initializers.
const ScriptCommand commands[] = {
    {"wait", {"wait SECONDS"}, 1, false, wait},
    {"frames", {"frames N"}, 1, false, frames},
    {"until", {"until CONDITION [within SECONDS]"}, -1, false, until},
    {"click", {"click PATH"}, 1, true, pointer},
    {"down", {"down PATH"}, 1, true, pointer},
    {"up", {"up PATH"}, 1, true, pointer},
    {"key", {"key down|up NAME"}, 2, true, key},
    {"call", {"call TYPE METHOD [ARG]"}, -1, true, call},
    {"slider", {"slider PATH VALUE"}, 2, true, slider},
    {"toggle", {"toggle PATH on|off"}, 2, true, toggle},
    {"pref", {"pref set KEY int|float VALUE", "pref delete KEY"}, -1, true, pref},
    {"set", {"set CLASS.FIELD VALUE"}, 2, true, set_static},
    {"seed", {"seed N"}, 1, true, seed},
    {"load", {"load SCENE"}, 1, true, load},
    {"autopilot", {"autopilot on|off"}, 1, true, autopilot},
    {"screenshot", {"screenshot PATH"}, 1, false, screenshot},
    {"touch", {"touch down|up FINGER X Y", "touch down|up FINGER @PATH"}, -1, false, touch},
    {"expect", {"expect CONDITION"}, -1, false, expect},
};

}  // namespace command_entries
}  // namespace

std::span<const ScriptCommand> script_commands() { return command_entries::commands; }

// Compares exactly, including case. The result points into the static table, so callers may keep
// it and must not free it.
const ScriptCommand* find_command(std::string_view name) {
    const auto& table = command_entries::commands;
    const auto it = std::find_if(std::begin(table), std::end(table), [&](const ScriptCommand& c) { return c.name == name; });
    return it == std::end(table) ? nullptr : &*it;
}

}  // namespace app
