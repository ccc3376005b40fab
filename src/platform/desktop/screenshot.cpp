#include "platform/desktop/screenshot.h"

#include <ctime>

#include <stb_image_write.h>

namespace desktop {

bool write_png(const std::filesystem::path& file, const Pixels& pixels, std::string& error) {
    if (pixels.width <= 0 || pixels.height <= 0 || pixels.rgba.size() != static_cast<std::size_t>(pixels.width) * static_cast<std::size_t>(pixels.height) * 4) {
        error = "no picture to write";
        return false;
    }
    std::error_code ec;
    if (file.has_parent_path()) std::filesystem::create_directories(file.parent_path(), ec);
    if (ec) {
        error = "cannot make " + file.parent_path().string() + ": " + ec.message();
        return false;
    }
    // The frame's alpha is whatever blending left there; a picture of the screen is opaque.
    Pixels opaque = pixels;
    for (std::size_t i = 3; i < opaque.rgba.size(); i += 4) opaque.rgba[i] = 255;
    if (!stbi_write_png(file.c_str(), opaque.width, opaque.height, 4, opaque.rgba.data(), opaque.width * 4)) {
        error = "cannot write " + file.string();
        return false;
    }
    return true;
}

std::filesystem::path screenshot_name(const std::filesystem::path& folder) {
    const std::time_t now = std::time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
    char stamp[32];
    std::strftime(stamp, sizeof stamp, "%Y%m%d-%H%M%S", &local);
    std::filesystem::path file = folder / (std::string("screenshot-") + stamp + ".png");
    for (int n = 2; std::filesystem::exists(file); ++n) file = folder / (std::string("screenshot-") + stamp + "-" + std::to_string(n) + ".png");
    return file;
}

}  // namespace desktop
