/*
 * Builds scene data as nested JSON, each added object going to the end of one array.
 */
#include "support/scene_json.h"

#include <utility>

namespace support {

using nlohmann::json;

json ref(const std::string& id) { return {{"ref", id}}; }

json component(const std::string& type, json fields) {
    json c = {{"type", type}};
    if (!fields.empty()) c["fields"] = std::move(fields);
    return c;
}

SceneJson::SceneJson(std::string name) : scene_({{"name", std::move(name)}, {"objects", json::array()}}) {}

json& SceneJson::add(const std::string& id, std::vector<json> components, bool active) {
    auto& objects = scene_["objects"];
    // Wrapping the vector in json makes it an array, so an object without components gets []
    // rather than null.
    objects.push_back({{"id", id}, {"name", id}, {"active", active}, {"components", json(std::move(components))}});
    return objects.back();
}

}  // namespace support
