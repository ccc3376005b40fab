#pragma once
// Textures by name from assets/textures/NAME.png (decoded with stb_image), uploaded once with
// mipmaps and repeat wrapping. A name without a file draws plain white and is logged once.

#include <filesystem>
#include <map>
#include <string>
#include <string_view>

#include <epoxy/gl.h>

namespace desktop::gl {

class TextureCache {
public:
    explicit TextureCache(std::filesystem::path folder) : folder_(std::move(folder)) {}
    ~TextureCache();
    TextureCache(const TextureCache&) = delete;
    TextureCache& operator=(const TextureCache&) = delete;

    /// The texture of that name; "" gives plain white. Names with ".." or "/" at the start are
    /// refused (white).
    GLuint get(std::string_view name);
    /// True when NAME.png exists below the folder (checked once per name).
    bool has(std::string_view name);
    /// A texture from RGBA bytes, owned by the caller (freed with glDeleteTextures).
    static GLuint from_pixels(const unsigned char* rgba, int width, int height, bool smooth_and_repeat);

private:
    GLuint white();
    std::filesystem::path file(std::string_view name) const;
    std::filesystem::path folder_;
    std::map<std::string, GLuint, std::less<>> textures_;
    std::map<std::string, bool, std::less<>> exists_;
    GLuint white_ = 0;
};

}  // namespace desktop::gl
