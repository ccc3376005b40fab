/*
 * Converts key bindings to and from JSON through one table that pairs each name with a pointer to
 * its member. Reading looks every JSON key up in the table; writing walks the table from end to
 * end.
 */
#include "platform/rail/key_bindings.h"

#include <nlohmann/json.hpp>

#include <array>
#include <utility>

namespace {

using NamedKey = std::pair<const char*, std::string rail::KeyBindings::*>;

// One list for reading and writing, so a new binding cannot be readable but not saved.
constexpr std::array<NamedKey, 11> bindings{{
    {"toggle_engine", &rail::KeyBindings::toggle_engine},
    {"forward", &rail::KeyBindings::forward},
    {"reverse", &rail::KeyBindings::reverse},
    {"speed_up", &rail::KeyBindings::speed_up},
    {"speed_down", &rail::KeyBindings::speed_down},
    {"brakes", &rail::KeyBindings::brakes},
    {"lights", &rail::KeyBindings::lights},
    {"internal_lights", &rail::KeyBindings::internal_lights},
    {"honk", &rail::KeyBindings::honk},
    {"bell", &rail::KeyBindings::bell},
    {"right_cabin_door", &rail::KeyBindings::right_cabin_door},
}};

}  // namespace

void engine::FieldCodec<rail::KeyBindings>::read(rail::KeyBindings& v, const nlohmann::json& j, LoadContext&) {
    if (!j.is_object()) throw_expected(kind(), j);
    // Starts from the values v already has, so an object with only "forward" changes that binding
    // alone. Working on a copy also leaves v unchanged when a later key throws.
    rail::KeyBindings out = v;
    for (const auto& [key, value] : j.items()) {
        const NamedKey* found = nullptr;
        for (const auto& b : bindings)
            if (key == b.first) found = &b;
        if (!found) throw FieldError("unknown key binding \"" + key + "\"");
        if (!value.is_string()) throw FieldError("\"" + key + "\": expected a text, got " + json_kind(value));
        // Stores the text as it stands; whether it names a real key is not checked here.
        out.*(found->second) = value.get<std::string>();
    }
    v = std::move(out);
}

void engine::FieldCodec<rail::KeyBindings>::write(const rail::KeyBindings& v, nlohmann::json& out, SaveContext&) {
    out = nlohmann::json::object();
    // Writes bindings that still have their default too, so a saved object does not depend on the
    // defaults.
    for (const auto& [name, member] : bindings) out[name] = v.*member;
}
