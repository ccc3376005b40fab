#pragma once
// Draws the scene's shapes from the enabled camera with the highest depth: flat-shaded polygons
// sorted far to near (painter's algorithm), fogged by distance, over the sky colour.

#include <vector>

struct SDL_Renderer;

namespace engine {
class Camera;
class World;
}  // namespace engine

namespace desktop {

class Renderer3d {
public:
    explicit Renderer3d(SDL_Renderer* renderer) : renderer_(renderer) {}
    /// Clears to the sky and draws every shape of an active object.
    void draw(engine::World& world);

    /// The enabled camera on an active object with the highest depth (the first of equals), or null.
    [[nodiscard]] static engine::Camera* drawing_camera(engine::World& world);

private:
    SDL_Renderer* renderer_;
};

}  // namespace desktop
