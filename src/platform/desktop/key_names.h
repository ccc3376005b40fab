#pragma once
// The input system's key names ("w", "space", "left shift", "up") from SDL's key names.

#include <string>
#include <string_view>

namespace desktop {

/// SDL's name of a key ("Left Shift", "PageUp") as the engine names it ("left shift", "page up");
/// empty for a key without a name.
[[nodiscard]] std::string engine_key_name(std::string_view sdl_name);

}  // namespace desktop
