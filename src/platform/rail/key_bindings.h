#pragma once
// The keys the player input reads, by the input system's key names ("w", "space", ...).

#include <string>

#include "platform/engine/codec.h"

namespace rail {

struct KeyBindings {
    std::string toggle_engine = "e";
    std::string forward = "w";
    std::string reverse = "s";
    std::string speed_up = "d";
    std::string speed_down = "a";
    std::string brakes = "space";
    std::string lights = "l";
    std::string internal_lights = "k";
    std::string honk = "h";
    std::string bell = "b";
    std::string right_cabin_door = "o";
};

}  // namespace rail

/// Reads an object of key names by binding name; omitted bindings keep their defaults, unknown
/// names and non-text values throw FieldError.
template <>
struct engine::FieldCodec<rail::KeyBindings> {
    static const char* kind() { return "an object of key names by binding"; }
    static void read(rail::KeyBindings& v, const nlohmann::json& j, LoadContext& ctx);
    static void write(const rail::KeyBindings& v, nlohmann::json& out, SaveContext& ctx);
};
