#pragma once
// Pixels read back from the window, and writing them as a PNG file.

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

namespace desktop {

/// 8-bit RGBA pixels, rows from the top of the picture.
struct Image {
    int width = 0;
    int height = 0;
    std::vector<std::uint8_t> rgba;  // width * height * 4 bytes
};

/// Writes `image` to `file` as a PNG. Returns an empty string, or what went wrong with the file.
std::string write_png(const Image& image, const std::filesystem::path& file);

}  // namespace desktop
