#pragma once
// Scene data built in code, object by object, for tests that load a small scene.

#include <string>
#include <vector>

#include <nlohmann/json.hpp>

namespace support {

/// {"ref": id}: a reference to the scene object with that id.
[[nodiscard]] nlohmann::json ref(const std::string& id);
/// A component entry: {"type": type, "fields": fields}, without "fields" when there are none.
[[nodiscard]] nlohmann::json component(const std::string& type, nlohmann::json fields = nlohmann::json::object());

class SceneJson {
public:
    explicit SceneJson(std::string name);
    /// Adds an object with `id`, named after it; the entry returned (to set a tag, parent or
    /// position) is good until the next add.
    nlohmann::json& add(const std::string& id, std::vector<nlohmann::json> components = {}, bool active = true);
    /// {"name": ..., "objects": [...]}.
    [[nodiscard]] const nlohmann::json& to_json() const { return scene_; }

private:
    nlohmann::json scene_;
};

}  // namespace support
