#include "platform/desktop/gl/texture_cache.h"

#include <stb_image.h>

#include "platform/engine/log.h"

namespace desktop::gl {

namespace {
bool safe(std::string_view name) { return !name.empty() && name.front() != '/' && name.find("..") == std::string_view::npos; }
}  // namespace

TextureCache::~TextureCache() {
    for (auto& [name, id] : textures_)
        if (id != white_) glDeleteTextures(1, &id);
    if (white_) glDeleteTextures(1, &white_);
}

GLuint TextureCache::from_pixels(const unsigned char* rgba, int width, int height, bool smooth_and_repeat) {
    GLuint id = 0;
    glGenTextures(1, &id);
    glBindTexture(GL_TEXTURE_2D, id);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, width, height, 0, GL_RGBA, GL_UNSIGNED_BYTE, rgba);
    const GLint wrap = smooth_and_repeat ? GL_REPEAT : GL_CLAMP_TO_EDGE;
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, wrap);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, wrap);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    if (smooth_and_repeat) {
        glGenerateMipmap(GL_TEXTURE_2D);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR_MIPMAP_NEAREST);
    } else {
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    }
    return id;
}

GLuint TextureCache::white() {
    if (!white_) {
        const unsigned char pixel[4] = {255, 255, 255, 255};
        white_ = from_pixels(pixel, 1, 1, false);
    }
    return white_;
}

std::filesystem::path TextureCache::file(std::string_view name) const { return folder_ / (std::string(name) + ".png"); }

bool TextureCache::has(std::string_view name) {
    if (!safe(name)) return false;
    if (auto it = exists_.find(name); it != exists_.end()) return it->second;
    std::error_code ec;
    const bool found = std::filesystem::is_regular_file(file(name), ec);
    exists_.emplace(std::string(name), found);
    return found;
}

GLuint TextureCache::get(std::string_view name) {
    if (name.empty()) return white();
    if (auto it = textures_.find(name); it != textures_.end()) return it->second;
    GLuint id = white();
    if (!safe(name)) {
        engine::log().warning("render", "texture name '" + std::string(name) + "' is refused; drawing it plain");
    } else {
        int w = 0, h = 0, channels = 0;
        const std::string path = file(name).string();
        if (unsigned char* pixels = stbi_load(path.c_str(), &w, &h, &channels, 4)) {
            id = from_pixels(pixels, w, h, true);
            stbi_image_free(pixels);
        } else {
            engine::log().warning("render", "texture " + path + " cannot be read (" + stbi_failure_reason() + "); drawing it plain");
        }
    }
    textures_.emplace(std::string(name), id);
    return id;
}

}  // namespace desktop::gl
