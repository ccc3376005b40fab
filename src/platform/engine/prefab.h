#pragma once
// A prefab file: an object tree in scene-file form, kept as parsed JSON (AssetDatabase::prefab).

#include <memory>
#include <string>

#include <nlohmann/json.hpp>

#include "platform/engine/json_tape.h"

namespace engine {

struct Prefab {
    std::string name;  // path below assets/prefabs without ".json"
    nlohmann::json data;
    std::shared_ptr<const JsonTape> tape = nullptr;  // `data` as a tape, for the scene builder; null: made when needed
};

}  // namespace engine
