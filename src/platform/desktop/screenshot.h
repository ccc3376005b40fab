#pragma once
// Pictures of the window as PNG files.

#include <filesystem>
#include <string>

#include "platform/desktop/window.h"

namespace desktop {

/// Writes `pixels` to `file` as a PNG, making its folder; false with the reason in `error`.
bool write_png(const std::filesystem::path& file, const Pixels& pixels, std::string& error);
/// A fresh name in `folder` for a screenshot taken now: screenshot-YYYYMMDD-HHMMSS[-N].png.
[[nodiscard]] std::filesystem::path screenshot_name(const std::filesystem::path& folder);

}  // namespace desktop
