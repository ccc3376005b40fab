// SDL's key names as the input system names its keys.

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "platform/desktop/key_names.h"

namespace {

// Maps SDL key names to the input system's: letters become lower case, "PageUp" and "PageDown"
// gain a space, and an empty name stays empty. Each pair is checked separately, with the SDL name
// in the failure message.
TEST(KeyNames, SdlNamesBecomeTheInputSystemsNames) {
    const std::vector<std::pair<std::string, std::string>> cases{
        {"W", "w"},
        {"Space", "space"},
        {"Left Shift", "left shift"},
        {"Up", "up"},
        {"Return", "return"},
        {"PageUp", "page up"},
        {"PageDown", "page down"},
        {"Keypad 1", "keypad 1"},
        {"1", "1"},
        {"", ""},
    };
    for (const auto& [sdl, engine_name] : cases) EXPECT_EQ(desktop::engine_key_name(sdl), engine_name) << sdl;
}

}  // namespace
