#include "platform/desktop/renderer3d.h"

#include <algorithm>
#include <cmath>

#include <SDL.h>

#include "platform/desktop/mesh.h"
#include "platform/desktop/projection.h"
#include "platform/desktop/shading.h"
#include "platform/engine/game_object.h"
#include "platform/engine/render.h"
#include "platform/engine/world.h"

namespace desktop {

using engine::Color;
using engine::Vector3;

namespace {

Uint8 byte(float v) { return static_cast<Uint8>(std::lround(std::clamp(v, 0.0f, 1.0f) * 255)); }
SDL_Color to_sdl(Color c) { return {byte(c.r), byte(c.g), byte(c.b), byte(c.a)}; }

struct Polygon {
    float distance;   // sort key: mean distance of the corners from the eye
    std::vector<SDL_Vertex> corners;
};

struct Frame {
    View view;
    bool fog = false;
    Color fog_color;
    std::vector<Polygon> polygons;
};

Vector3 centroid(const std::vector<Vector3>& points) {
    Vector3 sum;
    for (const auto& p : points) sum += p;
    return sum / static_cast<float>(points.size());
}

/// Unit normal of a polygon from its first corners; zero for a degenerate one.
Vector3 face_normal(const std::vector<Vector3>& p) {
    for (std::size_t i = 2; i < p.size(); ++i) {
        const Vector3 n = engine::cross(p[1] - p[0], p[i] - p[0]);
        if (n.sqr_magnitude() > 1e-12f) return n.normalized();
    }
    return {};
}

void add_shape(Frame& frame, const engine::Shape& shape) {
    const engine::Transform& tr = shape.transform();
    const Mesh mesh = shape_mesh(shape.kind, shape.size, tr.lossy_scale());
    const Vector3 centre = tr.position();
    const Vector3 eye = frame.view.position;
    const Color base = shape.material ? material_color(shape.material->name) : shape.color;
    std::vector<Vector3> world;
    std::vector<Vector3> camera;
    for (const Face& face : mesh.faces) {
        world.clear();
        for (const auto& c : face.corners) world.push_back(tr.transform_point(c));
        Vector3 normal = face_normal(world);
        if (normal == Vector3{}) continue;
        const Vector3 middle = centroid(world);
        // Convex shapes: the outward side is the one away from the shape's centre.
        if (mesh.closed && engine::dot(normal, middle - centre) < 0) normal = -normal;
        const bool facing_away = engine::dot(normal, middle - eye) > 0;
        if (facing_away) {
            if (mesh.closed) continue;
            normal = -normal;   // the underside of a plane, lit as its own face
        }
        camera.clear();
        bool within_far = false;
        for (const auto& w : world) {
            camera.push_back(frame.view.to_camera(w));
            within_far = within_far || camera.back().z <= frame.view.far_clip;
        }
        if (!within_far) continue;
        const std::vector<Vector3> visible = clip_near(camera, frame.view.near_clip);
        if (visible.empty()) continue;

        const Color lit = shade(base, normal);
        Polygon poly{0, {}};
        for (const auto& c : visible) {
            const float d = c.magnitude();
            poly.distance += d;
            const engine::Vector2 s = frame.view.to_screen(c);
            const Color col = frame.fog ? blend(lit, frame.fog_color, fog_amount(d)) : lit;
            poly.corners.push_back({{s.x, s.y}, to_sdl(col), {0, 0}});
        }
        poly.distance /= static_cast<float>(visible.size());
        frame.polygons.push_back(std::move(poly));
    }
}

}  // namespace

engine::Camera* Renderer3d::drawing_camera(engine::World& world) {
    engine::Camera* best = nullptr;
    for (engine::GameObject* o : world.scene_order()) {
        if (!o->active_in_hierarchy()) continue;
        for (auto& cam : o->get_components<engine::Camera>())
            if (cam->is_active_and_enabled() && (!best || cam->depth > best->depth)) best = cam.get();
    }
    return best;
}

void Renderer3d::draw(engine::World& world) {
    int width = 0, height = 0;
    SDL_GetRendererOutputSize(renderer_, &width, &height);
    const engine::RenderSettings& settings = world.render_settings();
    engine::Camera* camera = drawing_camera(world);
    // With fog on, the horizon melts into the fog colour, so the sky takes it too.
    const Color sky = settings.fog ? settings.fog_color : camera ? camera->background : Color{0.1f, 0.1f, 0.1f, 1};
    const SDL_Color clear = to_sdl(sky);
    SDL_SetRenderDrawColor(renderer_, clear.r, clear.g, clear.b, 255);
    SDL_RenderClear(renderer_);
    if (!camera || width <= 0 || height <= 0) return;

    Frame frame;
    const engine::Transform& eye = camera->transform();
    frame.view = View{eye.position(), eye.rotation(), camera->field_of_view, std::max(camera->near_clip, 0.01f), camera->far_clip,
                      static_cast<float>(width), static_cast<float>(height)};
    frame.fog = settings.fog;
    frame.fog_color = settings.fog_color;
    for (engine::GameObject* o : world.scene_order()) {
        if (!o->active_in_hierarchy()) continue;
        for (auto& shape : o->get_components<engine::Shape>())
            if (shape->is_active_and_enabled()) add_shape(frame, *shape);
    }

    std::stable_sort(frame.polygons.begin(), frame.polygons.end(), [](const Polygon& a, const Polygon& b) { return a.distance > b.distance; });
    std::vector<SDL_Vertex> triangles;
    for (const Polygon& p : frame.polygons)
        for (std::size_t i = 1; i + 1 < p.corners.size(); ++i) {
            triangles.push_back(p.corners[0]);
            triangles.push_back(p.corners[i]);
            triangles.push_back(p.corners[i + 1]);
        }
    // One call keeps the triangles in list order, which is the far-to-near order.
    if (!triangles.empty()) SDL_RenderGeometry(renderer_, nullptr, triangles.data(), static_cast<int>(triangles.size()), nullptr, 0);
}

}  // namespace desktop
