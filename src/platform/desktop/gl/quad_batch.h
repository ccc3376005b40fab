#pragma once
// Screen-space rectangles in pixels (y down from the top left), plain or textured, blended over
// what is drawn. A frame's rectangles are gathered first and sent together, so that what lies
// under the large opaque ones need not be drawn; rectangles in a row with the same texture go out
// in one draw call.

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
    /// `r` filled with `texture` (0 = plain) from texture coordinates u0,v0 to u1,v1, tinted `c`,
    /// drawn at the next flush() over the rectangles added before it.
    void add(const engine::Rect& r, engine::Color c, GLuint texture = 0, float u0 = 0, float v0 = 0, float u1 = 1, float v1 = 1);
    /// Draws what was added since begin() or the last flush.
    void flush();
    [[nodiscard]] int draw_calls() const { return draw_calls_; }
    /// The opaque plain rectangles added since begin() that cover at least `occluder_share` of the
    /// screen each: whatever lies under them will not show.
    [[nodiscard]] const std::vector<engine::Rect>& opaque_rects() const { return opaque_; }
    static constexpr float occluder_share = 0.01f;

private:
    struct Run {
        GLuint texture;
        bool blended;
        std::size_t first, count;  // vertices
    };
    Shader shader_, plain_;  // textured, and for plain rectangles
    GLuint vao_ = 0, vbo_ = 0, white_ = 0;
    std::vector<float> vertices_;
    std::vector<Run> runs_;
    std::vector<engine::Rect> opaque_;
    float width_ = 1, height_ = 1;
    int draw_calls_ = 0;
};

}  // namespace desktop::gl
