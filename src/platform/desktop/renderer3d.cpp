/*
 * Draws the world through its deepest camera with OpenGL. Each frame, draw() refreshes the scene
 * index, rebuilds the static batches if the index reports a change, and works out a Frame that the
 * drawing steps read. Single shapes and batches pass through use_look(), which picks the program
 * and its uniforms; their marks are only queued in marks_ and blended once the solid surfaces are
 * down. The program in use is remembered in current_, so code that binds another one must keep it
 * in step. init() has to succeed before the first draw().
 */
#include "platform/desktop/renderer3d.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <map>
#include <tuple>
#include <vector>

#include <glm/gtc/matrix_transform.hpp>
#include <glm/gtc/type_ptr.hpp>

#include "platform/desktop/gl/texture_cache.h"
#include "platform/desktop/models/model_library.h"
#include "platform/desktop/scene_shaders.h"
#include "platform/desktop/sky_look.h"
#include "platform/engine/game_object.h"
#include "platform/engine/render.h"
#include "platform/engine/world.h"

namespace desktop {

using engine::Color;
using engine::Vector3;

namespace {

const Vector3 toward_sun = Vector3{-0.45f, 0.8f, -0.4f}.normalized();

glm::vec3 to_glm(Vector3 v) { return {v.x, v.y, v.z}; }

/// Object to world: the engine's own rotation of the axes, so both agree on every convention.
glm::mat4 placement(Vector3 position, engine::Quaternion rotation, Vector3 scale) {
    // The columns are the images of the object's axes. Scale is applied before rotation, so an
    // uneven scale stretches along the object's own axes, not the world's.
    glm::mat4 m(1);
    m[0] = glm::vec4(to_glm(rotation * Vector3::right() * scale.x), 0);
    m[1] = glm::vec4(to_glm(rotation * Vector3::up() * scale.y), 0);
    m[2] = glm::vec4(to_glm(rotation * Vector3::forward() * scale.z), 0);
    m[3] = glm::vec4(to_glm(position), 1);
    return m;
}

}  // namespace

// What the steps of one frame share, worked out once in draw() and then only read. The planes are
// in world space with unit normals, so a plane test gives a distance that can be compared with a
// radius.
struct Renderer3d::Frame {
    glm::mat4 view_projection;
    glm::mat4 view_rotation_projection;  // without the eye's position, for the sky
    Vector3 eye, forward;
    float far_clip;
    float sight;         // beyond the far plane or the fog's wall nothing shows
    glm::vec4 sides[4];  // the view's left, right, bottom and top planes, facing in
    /// False for a sphere that cannot show: behind the eye, outside the view or out of sight.
    [[nodiscard]] bool sees(Vector3 centre, float radius) const;
    Color fog_color;
    float fog_density;
    SkyLook sky;
    std::string sky_texture;
};

Renderer3d::~Renderer3d() = default;

bool Renderer3d::init(std::string& error) {
    using namespace shaders;
    const std::string v = scene_vertex, f = scene_fragment;
    // Each scene program is the same source behind a different prefix, and marks take the textured
    // prefix as well. The chain stops at the first program that fails to build, and the sky dome
    // is then not made.
    if (!plain_.build(v, f, error) || !textured_.build(std::string(textured) + v, std::string(textured) + f, error) ||
        !lamp_.build(std::string(lamp) + v, std::string(lamp) + f, error) ||
        !mark_.build(std::string(mark) + textured + v, std::string(mark) + textured + f, error) ||
        !sky_.build(sky_vertex, sky_fragment, error))
        return false;
    sky_dome_ = gl::GpuMesh(sky_dome());
    return true;
}

engine::Camera* Renderer3d::drawing_camera(engine::World& world) {
    // A separate index, so that asking for the camera does not use up the change report of index_,
    // on which draw() relies to rebuild its batches.
    SceneIndex index;
    index.update(world);
    return SceneIndex::deepest(index.cameras());
}

gl::Shader& Renderer3d::use_look(const Look& look, const engine::MaterialRef& material, Color paint, bool lamps_on, const Placement& at) {
    // material_texture stands for the texture of the shape's own material; with no material the
    // name is empty, which leads to the plain program below. The conditional makes a temporary
    // string, kept alive by the reference until the function returns.
    const std::string& texture = look.texture == material_texture ? (material ? material->main_texture : std::string()) : look.texture;
    const bool lit_lamp = look.kind == Look::Kind::lamp && look.shines(lamps_on);
    gl::Shader& program = lit_lamp ? lamp_ : look.is_mark() ? mark_ : texture.empty() ? plain_ : textured_;
    // Parts in a row with the same program skip the switch.
    if (&program != current_) {
        program.use();
        current_ = &program;
    }
    glUniformMatrix4fv(program.uniform("u_model"), 1, GL_FALSE, glm::value_ptr(at.model));
    // A lit lamp shows its own colour, so it needs no normals, tint or texture.
    if (lit_lamp) {
        glUniform3f(program.uniform("u_emit"), look.lamp_on.r, look.lamp_on.g, look.lamp_on.b);
        return program;
    }
    glUniformMatrix3fv(program.uniform("u_normal_matrix"), 1, GL_FALSE, glm::value_ptr(at.normal));
    // A lamp that is off is dark glass under the sun like any other surface.
    const Color tint = look.kind == Look::Kind::lamp ? look.lamp(lamps_on) : look.kind == Look::Kind::painted ? paint : Color{1, 1, 1, 1};
    glUniform3f(program.uniform("u_paint"), tint.r, tint.g, tint.b);
    if (!texture.empty()) glBindTexture(GL_TEXTURE_2D, textures_.get(texture));
    return program;
}

bool Renderer3d::Frame::sees(Vector3 centre, float radius) const {
    const Vector3 to = centre - eye;
    // The test is on the nearest point of the sphere, so one that straddles the eye's plane is
    // kept. The same holds below: with a sight of 500, a sphere of radius 10 is drawn at distance
    // 505 and dropped at 511.
    if (engine::dot(to, forward) < -radius) return false;  // wholly behind the eye
    if (to.magnitude() - radius > sight) return false;
    for (const glm::vec4& side : sides)
        if (side.x * centre.x + side.y * centre.y + side.z * centre.z + side.w < -radius) return false;
    return true;
}

void Renderer3d::draw_shape(const engine::Shape& shape, const Frame& f) {
    const auto& t = shape.transform();
    const Vector3 scale = t.lossy_scale();
    // The whole diagonal, not half of it: a size of 2 x 2 x 1 gives 3, while the corners of that
    // box lie 1.5 from its middle. The margin lets a model reach somewhat past its size without
    // vanishing at the edge of the view.
    const float radius = shape.size.scaled(scale).magnitude();
    if (!f.sees(t.position(), radius)) return;
    const auto& parts = models_.gpu_parts(shape);
    if (parts.empty()) return;
    Placement at;
    at.model = placement(t.position(), t.rotation(), scale);
    // The inverse transpose keeps normals at right angles to their surfaces under an uneven scale,
    // where the model matrix itself would tilt them.
    at.normal = glm::transpose(glm::inverse(glm::mat3(at.model)));
    const auto* as_model = dynamic_cast<const engine::Model*>(&shape);
    const bool lit = as_model && as_model->lamps_lit();
    const float distance = engine::distance(t.position(), f.eye) - radius;
    for (const auto& part : parts) {
        // A limit of 0 means the part shows at any distance. Otherwise the near side of the sphere
        // counts: at 30 away with radius 5, a part limited to 25 is still drawn.
        if (part.look.within > 0 && distance > part.look.within) continue;
        if (part.look.is_mark()) {
            // The queue holds pointers to the look and the mesh, so the model's parts must stay in
            // place until draw_marks() has run.
            if (part.look.kind != Look::Kind::glow || part.look.shines(lit)) marks_.push_back({&part.look, shape.material, at, &part.mesh});
            continue;
        }
        use_look(part.look, shape.material, shape.color, lit, at);
        part.mesh.draw();
        ++draw_calls_;
    }
}

void Renderer3d::draw_batch(const Batch& batch, const Frame& f) {
    if (!f.sees(batch.centre, batch.radius)) return;
    Placement at;
    // A batch is only moved, never turned or scaled, so its meshes must already hold the rotation
    // and scale of the objects in them.
    at.model = glm::translate(glm::mat4(1), to_glm(batch.origin));
    for (const auto& part : batch.parts) {
        if (part.look.is_mark()) {
            // Static models have no lamp switch: their glows stay dark.
            if (part.look.kind == Look::Kind::darken) marks_.push_back({&part.look, part.material, at, &part.mesh});
            continue;
        }
        use_look(part.look, part.material, {1, 1, 1, 1}, false, at);
        part.mesh.draw();
        ++draw_calls_;
    }
    for (const auto& tile : batch.details) {
        // Each tile has its own distance limit and its own view test, so a large batch draws just
        // the details near the eye.
        if (engine::distance(tile.centre, f.eye) - tile.radius > tile.look.within || !f.sees(tile.centre, tile.radius)) continue;
        use_look(tile.look, {}, {1, 1, 1, 1}, false, at);
        tile.mesh.draw();
        ++draw_calls_;
    }
}

void Renderer3d::draw_marks() {
    if (marks_.empty()) return;
    // A darkening mark's colour times the one under it, a glow's added in proportion to it; the
    // depth test keeps marks under what covers them.
    glEnable(GL_BLEND);
    // Marks are tested against depth but do not write it, so overlapping marks cannot hide one
    // another.
    glDepthMask(GL_FALSE);
    for (const Mark& mark : marks_) {
        const bool glow = mark.look->kind == Look::Kind::glow;
        // The source is multiplied by what is on the screen, and a glow also keeps the old colour.
        // A source of 0.4 over 0.5 gives 0.2 for a darkening mark and 0.7 for a glow.
        glBlendFunc(GL_DST_COLOR, glow ? GL_ONE : GL_ZERO);
        gl::Shader& program = use_look(*mark.look, mark.material, {1, 1, 1, 1}, glow, mark.at);
        // The source colour that leaves the screen as it was: 0 under the glow's blending, 1 under
        // the darkening one.
        const float unchanged = glow ? 0.0f : 1.0f;
        glUniform3f(program.uniform("u_unchanged"), unchanged, unchanged, unchanged);
        mark.mesh->draw();
        ++draw_calls_;
    }
    // Clearing the depth buffer obeys this mask too, so leaving it off would keep the next frame's
    // clear from working.
    glDepthMask(GL_TRUE);
    glDisable(GL_BLEND);
    marks_.clear();
}

void Renderer3d::draw_sky(const Frame& f) {
    sky_.use();
    // Noted here because the sky binds its program without use_look().
    current_ = &sky_;
    glUniformMatrix4fv(sky_.uniform("u_view_rotation_projection"), 1, GL_FALSE, glm::value_ptr(f.view_rotation_projection));
    glUniform3f(sky_.uniform("u_fog_color"), f.fog_color.r, f.fog_color.g, f.fog_color.b);
    glUniform1f(sky_.uniform("u_haze"), f.fog_density > 0 ? f.sky.haze : 60);
    glUniform1i(sky_.uniform("u_sky"), 0);
    glBindTexture(GL_TEXTURE_2D, textures_.get(f.sky_texture));
    // The dome lies on the far plane: it fills only what no object covers, and is seen from inside.
    glDisable(GL_CULL_FACE);
    glDepthMask(GL_FALSE);
    sky_dome_.draw();
    glDepthMask(GL_TRUE);
    ++draw_calls_;
}

void Renderer3d::set_frame_uniforms(gl::Shader& program, const Frame& f) {
    // Uniforms stay with their program, so one call per frame serves all later switches. This
    // binds the program without noting it in current_, which is still null at that point, so the
    // first use_look() binds its own.
    program.use();
    glUniformMatrix4fv(program.uniform("u_view_projection"), 1, GL_FALSE, glm::value_ptr(f.view_projection));
    glUniform1i(program.uniform("u_texture"), 0);
    glUniform3f(program.uniform("u_eye"), f.eye.x, f.eye.y, f.eye.z);
    glUniform3f(program.uniform("u_view_forward"), f.forward.x, f.forward.y, f.forward.z);
    glUniform3f(program.uniform("u_sun_direction"), toward_sun.x, toward_sun.y, toward_sun.z);
    glUniform3f(program.uniform("u_sun_color"), 0.62f, 0.6f, 0.55f);
    glUniform3f(program.uniform("u_ambient"), 0.5f, 0.52f, 0.56f);
    glUniform3f(program.uniform("u_fog_color"), f.fog_color.r, f.fog_color.g, f.fog_color.b);
    glUniform1f(program.uniform("u_fog_density"), f.fog_density);
}

void Renderer3d::mark_covered(const std::vector<engine::Rect>& covered, int width, int height) {
    if (covered.empty()) return;
    glEnable(GL_SCISSOR_TEST);
    // Depth 0 is the nearest there is, so whatever is drawn later fails the depth test in these
    // rectangles and its pixels are not shaded.
    glClearDepth(0);
    for (const engine::Rect& r : covered) {
        // Only whole pixels inside the rectangle; GL counts rows from the bottom.
        const int x0 = std::max(0, static_cast<int>(std::ceil(r.x))), x1 = std::min(width, static_cast<int>(std::floor(r.x + r.width)));
        // For y 10.4 and height 20 on a screen 720 high, rows 11 up to 30 are whole; GL then gets
        // a start of 690 and a height of 19.
        const int y0 = std::max(0, static_cast<int>(std::ceil(r.y))), y1 = std::min(height, static_cast<int>(std::floor(r.y + r.height)));
        if (x1 <= x0 || y1 <= y0) continue;
        glScissor(x0, height - y1, x1 - x0, y1 - y0);
        glClear(GL_DEPTH_BUFFER_BIT);
    }
    // Both settings outlast this function: a clear depth of 0 would hide the whole next frame, and
    // the scissor would confine drawing to the last rectangle.
    glClearDepth(1);
    glDisable(GL_SCISSOR_TEST);
}

void Renderer3d::draw(engine::World& world, int width, int height, float dt, const std::vector<engine::Rect>& covered) {
    draw_calls_ = 0;
    // Other code may have bound a program since the last frame, so the remembered one no longer
    // counts.
    current_ = nullptr;
    glViewport(0, 0, width, height);
    glDisable(GL_BLEND);
    const engine::RenderSettings& settings = world.render_settings();
    if (index_.update(world)) batches_.sync(index_.static_groups(), models_);
    engine::Camera* camera = SceneIndex::deepest(index_.cameras());
    const Color clear = settings.fog ? settings.fog_color : camera ? camera->background : Color{0.1f, 0.1f, 0.1f, 1};
    glClearColor(clear.r, clear.g, clear.b, 1);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    // The screen is already cleared, so without a camera it shows the plain colour. This also
    // keeps a zero height out of the aspect ratio.
    if (!camera || width <= 0 || height <= 0) return;
    mark_covered(covered, width, height);

    Frame f;
    const engine::Transform& ct = camera->transform();
    std::optional<Pose> followed;
    if (auto* player = world.find_with_tag("Player").get(); player && player->active_in_hierarchy())
        followed = Pose{player->transform().position(), player->transform().rotation()};
    const Pose eye = smoother_.update({ct.position(), ct.rotation()}, followed, dt);
    f.eye = eye.position;
    f.far_clip = camera->far_clip;
    const float aspect = static_cast<float>(width) / static_cast<float>(height);
    // A near plane at 0 would leave the depth buffer unable to tell distances apart, hence the
    // lower bound.
    const glm::mat4 projection =
        glm::perspective(glm::radians(camera->field_of_view), aspect, std::max(camera->near_clip, 0.01f), camera->far_clip);
    // The engine's camera looks along +z and GL's along -z, so z is flipped after the move into
    // camera space.
    const glm::mat4 view = glm::scale(glm::mat4(1), {1, 1, -1}) * glm::inverse(placement(eye.position, eye.rotation, Vector3::one()));
    f.view_projection = projection * view;
    // Dropping the translation keeps the dome centred on the eye however far the camera travels.
    f.view_rotation_projection = projection * glm::mat4(glm::mat3(view));
    // The side planes of the view from the rows of the matrix: each row 3 plus or minus row 0 or 1.
    const glm::mat4 rows = glm::transpose(f.view_projection);
    // A visible point has x between -w and w after projection, so w + x >= 0 is the left plane and
    // w - x >= 0 the right one.
    f.sides[0] = rows[3] + rows[0];
    f.sides[1] = rows[3] - rows[0];
    f.sides[2] = rows[3] + rows[1];
    f.sides[3] = rows[3] - rows[1];
    // Divided by the length of the normal, so that sees() can compare the result with a radius.
    for (glm::vec4& side : f.sides) side /= glm::length(glm::vec3(side));
    f.sky_texture = settings.skybox ? settings.skybox->main_texture : std::string();
    f.sky = sky_look(f.sky_texture);
    f.fog_color = settings.fog ? settings.fog_color : camera->background;
    f.fog_density = settings.fog ? f.sky.fog_density : 0;
    f.forward = eye.rotation * Vector3::forward();
    // The fog hides 99 % of what lies beyond sqrt(ln 100) / density.
    f.sight = f.fog_density > 0 ? std::min(f.far_clip, 2.15f / f.fog_density) : f.far_clip;

    glEnable(GL_DEPTH_TEST);
    // Equal depth has to pass: the sky dome lies at the far plane, where the buffer still holds
    // the cleared 1.
    glDepthFunc(GL_LEQUAL);
    glEnable(GL_CULL_FACE);
    glCullFace(GL_BACK);
    // The engine's space is left-handed; seen through the mirrored view, outward faces wind clockwise.
    glFrontFace(GL_CW);
    glActiveTexture(GL_TEXTURE0);
    // The sky program is left out, as draw_sky() sets its uniforms itself.
    for (gl::Shader* program : {&plain_, &textured_, &lamp_, &mark_}) set_frame_uniforms(*program, f);
    marks_.clear();

    // Near things first, so that the depth test spares the pixels they hide from being shaded
    // again. A backdrop larger than the sight (the ground) lies behind everything on it, so it
    // comes after the rest; then the marks on surfaces, and the sky last of all fills only what
    // is left.
    dynamic_.clear();
    for (const auto& ref : index_.shapes()) {
        const engine::Shape* shape = ref.get();
        if (!shape || !shape->is_active_and_enabled()) continue;
        const float radius = shape->size.scaled(shape->transform().lossy_scale()).magnitude();
        // The largest float marks a backdrop. Sorting puts these at the end, so the first one
        // found splits the list in two.
        const float order = radius >= f.sight ? std::numeric_limits<float>::max() : engine::distance(shape->transform().position(), f.eye);
        dynamic_.emplace_back(order, shape);
    }
    std::sort(dynamic_.begin(), dynamic_.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
    const auto backdrops =
        std::find_if(dynamic_.begin(), dynamic_.end(), [](const auto& d) { return d.first == std::numeric_limits<float>::max(); });
    for (auto it = dynamic_.begin(); it != backdrops; ++it) draw_shape(*it->second, f);
    batch_order_ = batches_.batches();
    // Measured to the near side of the batch, and negative when the eye is inside it, which puts
    // the surrounding batch first.
    auto nearest = [&](const Batch* b) { return engine::distance(b->centre, f.eye) - b->radius; };
    std::sort(batch_order_.begin(), batch_order_.end(), [&](const Batch* a, const Batch* b) { return nearest(a) < nearest(b); });
    for (const Batch* batch : batch_order_) draw_batch(*batch, f);
    for (auto it = backdrops; it != dynamic_.end(); ++it) draw_shape(*it->second, f);
    draw_marks();
    if (settings.skybox) draw_sky(f);
    glDisable(GL_CULL_FACE);
    glDisable(GL_DEPTH_TEST);
}

}  // namespace desktop
