#pragma once
// The meshes that Model components name, built in code for the model's size. A part whose look
// has the texture "@material" takes the model's material texture when drawn.

#include <string>

#include "platform/desktop/models/mesh_data.h"

namespace desktop {

inline constexpr const char* material_texture = "@material";

/// The parts of model `name` fitted to `size` (the object's box before scale), carrying `label`
/// where the model shows text. An unknown name gives no parts.
[[nodiscard]] PartList build_model(const std::string& name, engine::Vector3 size, const std::string& label);
/// True for a name build_model knows.
[[nodiscard]] bool known_model(const std::string& name);

namespace models {
// One builder per family of models; each fills `out` for the size and label it gets.
void locomotive(PartList& out, engine::Vector3 size, const std::string& label);
void wagon(PartList& out, engine::Vector3 size, const std::string& label);
void headlamp(PartList& out, engine::Vector3 size, const std::string& label);
void cabin_lamp(PartList& out, engine::Vector3 size, const std::string& label);
void fragment(PartList& out, engine::Vector3 size, const std::string& label);
void track(PartList& out, engine::Vector3 size, const std::string& label);
void points(PartList& out, engine::Vector3 size, const std::string& label);
void platform(PartList& out, engine::Vector3 size, const std::string& label);
void stop_marker(PartList& out, engine::Vector3 size, const std::string& label);
void signal(PartList& out, engine::Vector3 size, const std::string& label);
void speed_board(PartList& out, engine::Vector3 size, const std::string& label);
void tree(PartList& out, engine::Vector3 size, const std::string& label);
void drift(PartList& out, engine::Vector3 size, const std::string& label);
void building(PartList& out, engine::Vector3 size, const std::string& label);
void road(PartList& out, engine::Vector3 size, const std::string& label);
void car(PartList& out, engine::Vector3 size, const std::string& label);
void pedestrian(PartList& out, engine::Vector3 size, const std::string& label);
}  // namespace models

}  // namespace desktop
