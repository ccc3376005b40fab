#pragma once
// What a level shows beyond its railway: drawn models, and the town along the line (a road and
// buildings beside it).

#include <string>
#include <vector>

#include "scene_writer.h"

namespace tools {

/// A Model component drawing mesh `mesh` of `size`; `fields` add to or override its fields.
json model(const std::string& mesh, json size, json fields = json::object());
/// A Model that never moves: drawn batched with the other static models under the same parent.
json static_model(const std::string& mesh, json size, json fields = json::object());

/// Static models of one mesh listed as numbers in one Scenery component, which builds them as
/// children of its object at load: far smaller to store and load than an object record each.
class SceneryList {
public:
    SceneryList(std::string mesh, std::string item_name, std::string material = {})
        : mesh_(std::move(mesh)), item_name_(std::move(item_name)), material_(std::move(material)) {}
    /// One model at (x, y, z) under the component's object, turned `yaw` degrees, of `size`.
    void add(float x, float y, float z, float yaw, float sx, float sy, float sz);
    /// The same, painted `color` (every model of a list is painted, or none).
    void add(float x, float y, float z, float yaw, float sx, float sy, float sz, const json& color);
    [[nodiscard]] json component() const;

private:
    std::string mesh_, item_name_, material_;
    json placements_ = json::array();
    json colors_ = json::array();
};

/// A point of the main line, heading in degrees (0 along +z, positive turns right).
struct LinePoint {
    float x = 0, z = 0, heading = 0;
};

/// A road 45 m left of the line and buildings beside it and on the right, under `parent`.
void add_town(Scene& s, const std::string& parent, const std::string& id_prefix, const std::vector<LinePoint>& line, int level);

}  // namespace tools
