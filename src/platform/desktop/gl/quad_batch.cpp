#include "platform/desktop/gl/quad_batch.h"

#include "platform/desktop/gl/texture_cache.h"

namespace desktop::gl {

namespace {

constexpr const char* vertex = R"(
layout(location = 0) in vec2 a_position;
layout(location = 1) in vec2 a_uv;
layout(location = 2) in vec4 a_color;
uniform vec2 u_screen;
out vec2 v_uv;
out vec4 v_color;
void main() {
    v_uv = a_uv;
    v_color = a_color;
    gl_Position = vec4(a_position.x / u_screen.x * 2.0 - 1.0, 1.0 - a_position.y / u_screen.y * 2.0, 0.0, 1.0);
}
)";

constexpr const char* fragment = R"(
in vec2 v_uv;
in vec4 v_color;
uniform sampler2D u_texture;
out vec4 o_color;
void main() { o_color = v_color * texture(u_texture, v_uv); }
)";

// Most of the widgets' area is plain colour, and a software rasteriser would look up the white
// texture for every one of its pixels.
constexpr const char* plain_fragment = R"(
in vec4 v_color;
out vec4 o_color;
void main() { o_color = v_color; }
)";

constexpr int floats_per_vertex = 8;

}  // namespace

QuadBatch::~QuadBatch() {
    if (vbo_) glDeleteBuffers(1, &vbo_);
    if (vao_) glDeleteVertexArrays(1, &vao_);
    if (white_) glDeleteTextures(1, &white_);
}

bool QuadBatch::init(std::string& error) {
    if (!shader_.build(vertex, fragment, error) || !plain_.build(vertex, plain_fragment, error)) return false;
    glGenVertexArrays(1, &vao_);
    glGenBuffers(1, &vbo_);
    glBindVertexArray(vao_);
    glBindBuffer(GL_ARRAY_BUFFER, vbo_);
    const GLsizei stride = floats_per_vertex * sizeof(float);
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(0, 2, GL_FLOAT, GL_FALSE, stride, nullptr);
    glEnableVertexAttribArray(1);
    glVertexAttribPointer(1, 2, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<const void*>(2 * sizeof(float)));
    glEnableVertexAttribArray(2);
    glVertexAttribPointer(2, 4, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<const void*>(4 * sizeof(float)));
    glBindVertexArray(0);
    const unsigned char pixel[4] = {255, 255, 255, 255};
    white_ = TextureCache::from_pixels(pixel, 1, 1, false);
    return true;
}

void QuadBatch::begin(float width, float height) {
    width_ = width > 0 ? width : 1;
    height_ = height > 0 ? height : 1;
    draw_calls_ = 0;
    vertices_.clear();
    runs_.clear();
    opaque_.clear();
}

void QuadBatch::add(const engine::Rect& r, engine::Color c, GLuint texture, float u0, float v0, float u1, float v1) {
    if (r.width <= 0 || r.height <= 0 || c.a <= 0) return;
    if (!texture) texture = white_;
    const bool blended = texture != white_ || c.a < 1;
    const std::size_t first = vertices_.size() / floats_per_vertex;
    if (runs_.empty() || runs_.back().texture != texture || runs_.back().blended != blended) runs_.push_back({texture, blended, first, 0});
    runs_.back().count += 6;
    if (!blended && r.width * r.height >= occluder_share * width_ * height_) opaque_.push_back(r);
    const float x0 = r.x, y0 = r.y, x1 = r.x + r.width, y1 = r.y + r.height;
    const float corners[6][4] = {{x0, y0, u0, v0}, {x1, y0, u1, v0}, {x1, y1, u1, v1},
                                 {x0, y0, u0, v0}, {x1, y1, u1, v1}, {x0, y1, u0, v1}};
    for (const auto& k : corners) vertices_.insert(vertices_.end(), {k[0], k[1], k[2], k[3], c.r, c.g, c.b, c.a});
}

void QuadBatch::flush() {
    if (runs_.empty()) return;
    glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
    glDisable(GL_DEPTH_TEST);
    glDisable(GL_CULL_FACE);
    glActiveTexture(GL_TEXTURE0);
    glBindVertexArray(vao_);
    glBindBuffer(GL_ARRAY_BUFFER, vbo_);
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(vertices_.size() * sizeof(float)), vertices_.data(), GL_STREAM_DRAW);
    for (Shader* shader : {&shader_, &plain_}) {
        shader->use();
        glUniform2f(shader->uniform("u_screen"), width_, height_);
        glUniform1i(shader->uniform("u_texture"), 0);
    }
    const Shader* in_use = nullptr;
    for (const Run& run : runs_) {
        Shader& shader = run.texture == white_ ? plain_ : shader_;
        if (&shader != in_use) {
            shader.use();
            in_use = &shader;
        }
        if (&shader == &shader_) glBindTexture(GL_TEXTURE_2D, run.texture);
        if (run.blended)
            glEnable(GL_BLEND);
        else
            glDisable(GL_BLEND);
        glDrawArrays(GL_TRIANGLES, static_cast<GLint>(run.first), static_cast<GLsizei>(run.count));
        ++draw_calls_;
    }
    glDisable(GL_BLEND);
    glBindVertexArray(0);
    vertices_.clear();
    runs_.clear();
}

}  // namespace desktop::gl
