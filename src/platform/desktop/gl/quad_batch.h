#pragma once
// Screen-space rectangles in pixels (y down from the top left), plain or textured, blended over
// what is drawn. Rectangles with the same texture go out in one draw call.

#include <vector>

#include <epoxy/gl.h>

#include "platform/desktop/gl/shader.h"
#include "platform/engine/ui.h"
#include "platform/math/color.h"

namespace desktop::gl {

class QuadBatch {
public:
    QuadBatch() = default;
    ~QuadBatch();
    QuadBatch(const QuadBatch&) = delete;
    QuadBatch& operator=(const QuadBatch&) = delete;

    bool init(std::string& error);
    /// Starts a frame on a screen of `width` x `height` pixels.
    void begin(float width, float height);
    /// `r` filled with `texture` (0 = plain) from texture coordinates u0,v0 to u1,v1, tinted `c`.
    void add(const engine::Rect& r, engine::Color c, GLuint texture = 0, float u0 = 0, float v0 = 0, float u1 = 1, float v1 = 1);
    /// Sends what is waiting.
    void flush();
    [[nodiscard]] int draw_calls() const { return draw_calls_; }

private:
    Shader shader_, plain_;   // textured, and for plain rectangles
    GLuint vao_ = 0, vbo_ = 0, white_ = 0;
    GLuint texture_ = 0;
    std::vector<float> vertices_;
    float width_ = 1, height_ = 1;
    int draw_calls_ = 0;
};

}  // namespace desktop::gl
