// Session flags: their values at process start and their script names.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "platform/engine/reflection.h"
#include "state/GameManager_1.h"
#include "state/session_flags.h"

namespace {

using nlohmann::json;
using namespace state;

// One row ties a script name to the C++ field it should reach. The field is held as a function
// rather than a value, so each call reads what the field contains now, not what it held when the
// table was built.
struct Flag {
    std::string name;
    // The literal's JSON type counts too: 0.0 is a floating-point number and 0 an integer, and the
    // tests check for that difference.
    json start;
    json (*read)();  // the C++ field
    json changed;    // a value other than the start value, of the same type
};

const std::vector<Flag> flags = {
    {"GameManager_1.Music_value", 0.0, [] { return json(GameManager_1_flags::Music_value); }, 1.0},
    {"GameManager_1.Sound_value", 0.0, [] { return json(GameManager_1_flags::Sound_value); }, 0.5},
    {"GameManager_1.is_player_sound", true, [] { return json(GameManager_1_flags::is_player_sound); }, false},
    {"GameManager_1.is_level_selection", false, [] { return json(GameManager_1_flags::is_level_selection); }, true},
    {"GameManager_1.is_left_track", false, [] { return json(GameManager_1_flags::is_left_track); }, true},
    {"GameManager_1.is_right_track", false, [] { return json(GameManager_1_flags::is_right_track); }, true},
    {"GameManager_1.level_no", 0, [] { return json(GameManager_1_flags::level_no); }, 5},
    {"GameController.is_passenger_pick", false, [] { return json(GameController_flags::is_passenger_pick); }, true},
    {"GameController.is_passenger_drop", false, [] { return json(GameController_flags::is_passenger_drop); }, true},
    {"GameController.is_start_game", false, [] { return json(GameController_flags::is_start_game); }, true},
    {"ingamegui.is_stop", false, [] { return json(ingamegui_flags::is_stop); }, true},
    {"other_game_controler.is_end", false, [] { return json(other_game_controler_flags::is_end); }, true},
    {"weaponSelection.player_no", 1, [] { return json(weaponSelection_flags::player_no); }, 2},
};

// Read during static initialisation, before any test or component of this binary can write a flag.
const std::vector<json> at_process_start = [] {
    // Variables of one file are initialised in the order they are defined, so the table above is
    // complete here. Moving this snapshot above it would read a vector that is not yet
    // constructed.
    std::vector<json> v;
    v.reserve(std::size(flags));
    for (const auto& f : flags) v.push_back(f.read());
    return v;
}();

TEST(SessionFlags, StartWithTheirValuesAtProcessStart) {
    for (std::size_t i = 0; i < flags.size(); ++i) {
        EXPECT_EQ(at_process_start[i], flags[i].start) << flags[i].name;
        // JSON numbers compare by value across types, so 0 equals 0.0; only this check notices an
        // integer field where a floating-point one is expected.
        EXPECT_EQ(at_process_start[i].type(), flags[i].start.type()) << flags[i].name;
    }
}

TEST(SessionFlags, ScriptsReadAndWriteTheSameFieldsByClassDotName) {
    register_session_flags();
    register_session_flags();
    auto& s = engine::statics();
    for (const auto& f : flags) {
        // A missing name ends the test here, before anything is read or written through it.
        ASSERT_TRUE(s.has(f.name)) << f.name;
        const json saved = f.read();
        EXPECT_EQ(s.get(f.name), saved) << f.name;
        EXPECT_EQ(s.get(f.name).type(), f.start.type()) << f.name;

        // Written by name and read back through the field: if "GameManager_1.Music_value" were
        // bound to another field, the read would still give the old value instead of 1.0.
        s.set(f.name, f.changed);
        EXPECT_EQ(f.read(), f.changed) << f.name << " is registered with another field";
        s.set(f.name, saved);
    }
}

}  // namespace
