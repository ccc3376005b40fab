#include "platform/desktop/key_names.h"

#include <array>
#include <utility>

namespace desktop {

std::string engine_key_name(std::string_view sdl_name) {
    std::string name;
    name.reserve(sdl_name.size());
    for (char c : sdl_name) name += (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c;
    // SDL runs these two words together; every other name already has the engine's spacing.
    static constexpr std::array<std::pair<std::string_view, std::string_view>, 2> spaced{{
        {"pageup", "page up"},
        {"pagedown", "page down"},
    }};
    for (const auto& [from, to] : spaced)
        if (name == from) return std::string(to);
    return name;
}

}  // namespace desktop
