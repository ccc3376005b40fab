#include "platform/desktop/image.h"

#include <stb_image_write.h>

namespace desktop {

std::string write_png(const Image& image, const std::filesystem::path& file) {
    const auto bytes = static_cast<std::size_t>(image.width) * static_cast<std::size_t>(image.height) * 4;
    if (image.width <= 0 || image.height <= 0 || image.rgba.size() != bytes)
        return "cannot write " + file.string() + ": the picture is empty or its size does not match its pixels";
    if (!stbi_write_png(file.c_str(), image.width, image.height, 4, image.rgba.data(), image.width * 4))
        return "cannot write " + file.string();
    return {};
}

}  // namespace desktop
