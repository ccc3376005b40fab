#pragma once
// What the desktop front end draws: shapes on objects, cameras, and the scene's rendering
// settings. The engine only stores them.

#include <string>

#include "platform/engine/assets.h"
#include "platform/engine/component.h"
#include "platform/engine/reflection.h"
#include "platform/math/color.h"

namespace engine {

class RenderSettings {
public:
    MaterialRef skybox;
    Color fog_color{0.5f, 0.5f, 0.5f, 1};
    bool fog = false;
    /// Back to the defaults (a new scene starts with its own settings).
    void reset() { *this = RenderSettings{}; }
};

/// A visible shape: "box", "cylinder", "sphere" or "plane", of `size` before the object's scale.
class Shape : public Component {
public:
    std::string kind = "box";
    Vector3 size = Vector3::one();
    Color color;
    MaterialRef material;
    static void reflect(TypeInfo<Shape>& t);
};

/// A shape drawn as a named mesh of the front end's library ("locomotive", "track", "signal",
/// "tree" ...) built to fit `size`. `color` paints the mesh's body, `label` is text it carries (a
/// speed board's number), and its lamps are lit while a component of type `lit_by` on the same
/// object is enabled. A static model never moves and is drawn batched with its siblings.
class Model : public Shape {
public:
    Model() { kind = "model"; }
    std::string mesh;
    std::string label;
    std::string lit_by;
    bool is_static = false;
    /// True while the lamps are lit: a component of type lit_by on this object is enabled.
    [[nodiscard]] bool lamps_lit() const;
    static void reflect(TypeInfo<Model>& t);
};

class Camera : public Component {
public:
    float field_of_view = 60;  // degrees, vertical
    float near_clip = 0.3f, far_clip = 1000;
    int depth = 0;  // the enabled camera with the highest depth draws
    Color background{0.4f, 0.6f, 0.9f, 1};
    static void reflect(TypeInfo<Camera>& t);
};

/// Moves its object straight toward `destination` at `speed` m/s every frame, turning to face it.
class NavAgent : public Component {
public:
    float speed = 3.5f;
    bool is_stopped = false;
    float stopping_distance = 0;
    [[nodiscard]] Vector3 destination() const { return destination_; }
    void set_destination(Vector3 d) {
        destination_ = d;
        has_destination_ = true;
    }
    [[nodiscard]] float remaining_distance() const;
    void update() override;
    static void reflect(TypeInfo<NavAgent>& t);

private:
    Vector3 destination_;
    bool has_destination_ = false;
    Vector3 facing_;              // the flat direction the last turn faced, unit length
    Quaternion facing_rotation_;  // the world rotation that turn gave
    bool facing_set_ = false;
};

}  // namespace engine
