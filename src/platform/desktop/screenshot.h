#pragma once
// Names for the screenshots the player takes.

#include <filesystem>

namespace desktop {

/// A fresh name in `folder` for a screenshot taken now: screenshot-YYYYMMDD-HHMMSS[-N].png.
[[nodiscard]] std::filesystem::path screenshot_name(const std::filesystem::path& folder);

}  // namespace desktop
