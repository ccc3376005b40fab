#include "platform/desktop/renderer3d.h"

#include <algorithm>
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
    glm::mat4 m(1);
    m[0] = glm::vec4(to_glm(rotation * Vector3::right() * scale.x), 0);
    m[1] = glm::vec4(to_glm(rotation * Vector3::up() * scale.y), 0);
    m[2] = glm::vec4(to_glm(rotation * Vector3::forward() * scale.z), 0);
    m[3] = glm::vec4(to_glm(position), 1);
    return m;
}

}  // namespace

struct Renderer3d::Frame {
    glm::mat4 view_projection;
    Vector3 eye, forward;
    float far_clip;
    float sight;   // beyond the far plane or the fog's wall nothing shows
    /// False for a sphere that cannot show: behind the eye or out of sight.
    [[nodiscard]] bool sees(Vector3 centre, float radius) const;
    Color fog_color;
    float fog_density;
    SkyLook sky;
    std::string sky_texture;
};

Renderer3d::~Renderer3d() {
    if (empty_vertex_array_) glDeleteVertexArrays(1, &empty_vertex_array_);
}

bool Renderer3d::init(std::string& error) {
    return scene_.build(shaders::scene_vertex, shaders::scene_fragment, error) && sky_.build(shaders::sky_vertex, shaders::sky_fragment, error);
}

engine::Camera* Renderer3d::drawing_camera(engine::World& world) {
    engine::Camera* best = nullptr;
    for (engine::GameObject* o : world.scene_order()) {
        if (!o->active_in_hierarchy()) continue;
        for (auto& cam : o->get_components<engine::Camera>())
            if (cam->is_active_and_enabled() && (!best || cam->depth > best->depth)) best = cam.get();
    }
    return best;
}

void Renderer3d::set_look(const Look& look, const engine::MaterialRef& material, Color paint, bool lamps_on) {
    const std::string& texture = look.texture == material_texture ? (material ? material->main_texture : std::string()) : look.texture;
    // A plain part skips the texture lookup, which is much of a software rasteriser's work.
    glUniform1i(scene_.uniform("u_textured"), texture.empty() ? 0 : 1);
    if (!texture.empty()) glBindTexture(GL_TEXTURE_2D, textures_.get(texture));
    const int mode = look.kind == Look::Kind::lamp ? 2 : look.kind == Look::Kind::painted ? 1 : 0;
    glUniform1i(scene_.uniform("u_mode"), mode);
    glUniform4f(scene_.uniform("u_paint"), paint.r, paint.g, paint.b, 1);
    const Color emit = look.lamp(lamps_on);
    glUniform4f(scene_.uniform("u_emit"), emit.r, emit.g, emit.b, 1);
}

bool Renderer3d::Frame::sees(Vector3 centre, float radius) const {
    const Vector3 to = centre - eye;
    if (engine::dot(to, forward) < -radius) return false;   // wholly behind the eye
    return to.magnitude() - radius <= sight;
}

void Renderer3d::draw_shape(const engine::Shape& shape, const Frame& f) {
    const auto& t = shape.transform();
    const Vector3 scale = t.lossy_scale();
    const float radius = shape.size.scaled(scale).magnitude();
    if (!f.sees(t.position(), radius)) return;
    const auto& parts = models_.gpu_parts(shape);
    if (parts.empty()) return;
    const glm::mat4 model = placement(t.position(), t.rotation(), scale);
    const glm::mat3 normal = glm::transpose(glm::inverse(glm::mat3(model)));
    glUniformMatrix4fv(scene_.uniform("u_model"), 1, GL_FALSE, glm::value_ptr(model));
    glUniformMatrix3fv(scene_.uniform("u_normal_matrix"), 1, GL_FALSE, glm::value_ptr(normal));
    const auto* as_model = dynamic_cast<const engine::Model*>(&shape);
    const bool lit = as_model && as_model->lamps_lit();
    for (const auto& part : parts) {
        set_look(part.look, shape.material, shape.color, lit);
        part.mesh.draw();
        ++draw_calls_;
    }
}

void Renderer3d::draw_batch(const Batch& batch, const Frame& f) {
    if (!f.sees(batch.centre, batch.radius)) return;
    const glm::mat4 model = glm::translate(glm::mat4(1), to_glm(batch.origin));
    const glm::mat3 normal(1);
    glUniformMatrix4fv(scene_.uniform("u_model"), 1, GL_FALSE, glm::value_ptr(model));
    glUniformMatrix3fv(scene_.uniform("u_normal_matrix"), 1, GL_FALSE, glm::value_ptr(normal));
    for (const auto& part : batch.parts) {
        set_look(part.look, part.material, {1, 1, 1, 1}, false);
        part.mesh.draw();
        ++draw_calls_;
    }
}

void Renderer3d::draw_sky(engine::World&, const Frame& f) {
    sky_.use();
    const glm::mat4 inverse = glm::inverse(f.view_projection);
    glUniformMatrix4fv(sky_.uniform("u_inverse_view_projection"), 1, GL_FALSE, glm::value_ptr(inverse));
    glUniform3f(sky_.uniform("u_eye"), f.eye.x, f.eye.y, f.eye.z);
    glUniform3f(sky_.uniform("u_fog_color"), f.fog_color.r, f.fog_color.g, f.fog_color.b);
    glUniform1f(sky_.uniform("u_haze"), f.fog_density > 0 ? f.sky.haze : 60);
    glUniform1i(sky_.uniform("u_sky"), 0);
    glBindTexture(GL_TEXTURE_2D, textures_.get(f.sky_texture));
    glEnable(GL_DEPTH_TEST);
    glDepthFunc(GL_LEQUAL);
    glDepthMask(GL_FALSE);
    // The core profile draws nothing without a vertex array, even one without attributes.
    if (!empty_vertex_array_) glGenVertexArrays(1, &empty_vertex_array_);
    glBindVertexArray(empty_vertex_array_);
    glDrawArrays(GL_TRIANGLES, 0, 3);
    glBindVertexArray(0);
    glDepthMask(GL_TRUE);
    ++draw_calls_;
}

void Renderer3d::draw(engine::World& world, int width, int height, float dt) {
    draw_calls_ = 0;
    glViewport(0, 0, width, height);
    glDisable(GL_BLEND);
    const engine::RenderSettings& settings = world.render_settings();
    engine::Camera* camera = drawing_camera(world);
    const Color clear = settings.fog ? settings.fog_color : camera ? camera->background : Color{0.1f, 0.1f, 0.1f, 1};
    glClearColor(clear.r, clear.g, clear.b, 1);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    if (!camera || width <= 0 || height <= 0) return;

    Frame f;
    const engine::Transform& ct = camera->transform();
    std::optional<Pose> followed;
    if (auto* player = world.find_with_tag("Player").get(); player && player->active_in_hierarchy())
        followed = Pose{player->transform().position(), player->transform().rotation()};
    const Pose eye = smoother_.update({ct.position(), ct.rotation()}, followed, dt);
    f.eye = eye.position;
    f.far_clip = camera->far_clip;
    const float aspect = static_cast<float>(width) / static_cast<float>(height);
    const glm::mat4 projection = glm::perspective(glm::radians(camera->field_of_view), aspect, std::max(camera->near_clip, 0.01f), camera->far_clip);
    const glm::mat4 view = glm::scale(glm::mat4(1), {1, 1, -1}) * glm::inverse(placement(eye.position, eye.rotation, Vector3::one()));
    f.view_projection = projection * view;
    f.sky_texture = settings.skybox ? settings.skybox->main_texture : std::string();
    f.sky = sky_look(f.sky_texture);
    f.fog_color = settings.fog ? settings.fog_color : camera->background;
    f.fog_density = settings.fog ? f.sky.fog_density : 0;
    f.forward = eye.rotation * Vector3::forward();
    // The fog hides 99 % of what lies beyond sqrt(ln 100) / density.
    f.sight = f.fog_density > 0 ? std::min(f.far_clip, 2.15f / f.fog_density) : f.far_clip;

    scene_.use();
    glEnable(GL_DEPTH_TEST);
    glDepthFunc(GL_LEQUAL);
    glEnable(GL_CULL_FACE);
    glCullFace(GL_BACK);
    // The engine's space is left-handed; seen through the mirrored view, outward faces wind clockwise.
    glFrontFace(GL_CW);
    glActiveTexture(GL_TEXTURE0);
    glUniform1i(scene_.uniform("u_texture"), 0);
    glUniformMatrix4fv(scene_.uniform("u_view_projection"), 1, GL_FALSE, glm::value_ptr(f.view_projection));
    glUniform3f(scene_.uniform("u_eye"), f.eye.x, f.eye.y, f.eye.z);
    glUniform3f(scene_.uniform("u_sun_direction"), toward_sun.x, toward_sun.y, toward_sun.z);
    glUniform3f(scene_.uniform("u_sun_color"), 0.62f, 0.6f, 0.55f);
    glUniform3f(scene_.uniform("u_ambient"), 0.5f, 0.52f, 0.56f);
    glUniform3f(scene_.uniform("u_fog_color"), f.fog_color.r, f.fog_color.g, f.fog_color.b);
    glUniform1f(scene_.uniform("u_fog_density"), f.fog_density);

    // Near things first, so that the depth test spares the pixels they hide from being shaded
    // again; the sky comes last and fills only what is left.
    batches_.begin_frame();
    std::map<std::tuple<engine::GameObject*, int, int>, std::vector<const engine::Model*>> statics;
    std::vector<std::pair<float, const engine::Shape*>> dynamic;
    for (engine::GameObject* o : world.scene_order()) {
        if (!o->active_in_hierarchy()) continue;
        for (auto& shape : o->get_components<engine::Shape>()) {
            if (!shape->is_active_and_enabled()) continue;
            auto* model = dynamic_cast<const engine::Model*>(shape.get());
            if (model && model->is_static && o->parent()) {
                const auto [cx, cz] = StaticBatches::cell(shape->transform().position());
                statics[{o->parent(), cx, cz}].push_back(model);
            }
            else dynamic.emplace_back(engine::distance(shape->transform().position(), f.eye), shape.get());
        }
    }
    std::sort(dynamic.begin(), dynamic.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
    for (const auto& [distance, shape] : dynamic) draw_shape(*shape, f);
    for (auto& [key, members] : statics) batches_.offer(*std::get<0>(key), {std::get<1>(key), std::get<2>(key)}, std::move(members), models_);
    std::vector<const Batch*> batches = batches_.draw_list();
    auto nearest = [&](const Batch* b) { return engine::distance(b->centre, f.eye) - b->radius; };
    std::sort(batches.begin(), batches.end(), [&](const Batch* a, const Batch* b) { return nearest(a) < nearest(b); });
    for (const Batch* batch : batches) draw_batch(*batch, f);
    glDisable(GL_CULL_FACE);
    if (settings.skybox) draw_sky(world, f);
    glDisable(GL_DEPTH_TEST);
}

}  // namespace desktop
