#pragma once
// Draws the scene from the enabled camera with the highest depth in OpenGL: every active shape
// and model lit by one sun and an ambient term, with distance fog in the fog colour when the
// settings turn fog on, lit lamps in their own colour, then the sky from the render settings' sky
// material behind them. Static models are drawn in batches (see StaticBatches); what lies
// behind the eye, outside the view or past the fog is skipped.

#include <optional>
#include <string>
#include <vector>

#include <glm/glm.hpp>

#include "platform/desktop/camera_smoother.h"
#include "platform/desktop/gl/gpu_mesh.h"
#include "platform/desktop/gl/shader.h"
#include "platform/desktop/model_cache.h"
#include "platform/desktop/scene_index.h"
#include "platform/desktop/static_batches.h"
#include "platform/engine/ui.h"

namespace engine {
class Camera;
class Shape;
class World;
}  // namespace engine

namespace desktop {

namespace gl {
class TextureCache;
}

class Renderer3d {
public:
    explicit Renderer3d(gl::TextureCache& textures) : textures_(textures) {}
    ~Renderer3d();
    Renderer3d(const Renderer3d&) = delete;
    Renderer3d& operator=(const Renderer3d&) = delete;
    /// Compiles the shaders; false with the reason in `error` when the driver refuses them.
    bool init(std::string& error);
    /// Draws the world into the current framebuffer of `width` x `height` pixels, `dt` unscaled
    /// seconds after the last frame (for the camera's easing). Nothing is drawn inside `covered`
    /// (pixel rectangles from the top left that something opaque will be drawn over).
    void draw(engine::World& world, int width, int height, float dt, const std::vector<engine::Rect>& covered = {});
    /// Draw calls issued by the last draw().
    [[nodiscard]] int draw_calls() const { return draw_calls_; }

    /// The enabled camera on an active object with the highest depth (the first of equals), or null.
    [[nodiscard]] static engine::Camera* drawing_camera(engine::World& world);

private:
    struct Frame;
    struct Placement {
        glm::mat4 model{1};
        glm::mat3 normal{1};
    };
    /// A part blended with what lies under it, drawn once everything opaque is.
    struct Mark {
        const Look* look;
        engine::MaterialRef material;
        Placement at;
        const gl::GpuMesh* mesh;
    };
    void draw_marks();
    void draw_sky(const Frame& f);
    void draw_shape(const engine::Shape& shape, const Frame& f);
    void draw_batch(const Batch& batch, const Frame& f);
    void set_frame_uniforms(gl::Shader& program, const Frame& f);
    /// Sets the depth in `covered` to the nearest, so that nothing drawn after passes there.
    static void mark_covered(const std::vector<engine::Rect>& covered, int width, int height);
    /// Switches to the program for a part of `look` placed `at` and sets its look.
    gl::Shader& use_look(const Look& look, const engine::MaterialRef& material, engine::Color paint, bool lamps_on, const Placement& at);

    gl::TextureCache& textures_;
    // One program per kind of surface: a software rasteriser pays for every branch on every pixel.
    gl::Shader plain_, textured_, lamp_, mark_, sky_;
    gl::Shader* current_ = nullptr;
    std::vector<Mark> marks_;
    gl::GpuMesh sky_dome_;
    ModelCache models_;
    SceneIndex index_;
    StaticBatches batches_;
    // Kept between frames so that a frame allocates nothing.
    std::vector<std::pair<float, const engine::Shape*>> dynamic_;
    std::vector<const Batch*> batch_order_;
    CameraSmoother smoother_;
    int draw_calls_ = 0;
};

}  // namespace desktop
