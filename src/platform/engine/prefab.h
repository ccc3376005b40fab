#pragma once
// A prefab file: an object tree in scene-file form, kept as parsed JSON (AssetDatabase::prefab).

#include <string>

#include <nlohmann/json.hpp>

namespace engine {

struct Prefab {
    std::string name;  // path below assets/prefabs without ".json"
    nlohmann::json data;
};

}  // namespace engine
