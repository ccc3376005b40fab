#pragma once
// Scene and prefab files as data, and their building into scene objects: strict, with one message
// naming the file, object and field of the first fault (or, for the lint, of every fault).

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "platform/engine/json_tape.h"
#include "platform/engine/ref.h"
#include "platform/engine/scenes.h"

namespace engine {

class AssetDatabase;
class GameObject;
class RenderSettings;
class World;

/// A scene or prefab file read and parsed, not yet built. Plain data: made on any thread.
struct SceneData {
    std::string name;
    std::string file;  // for messages
    nlohmann::json json;  // data made in code; read only while `tape` is null
    std::shared_ptr<const JsonTape> tape = nullptr;  // data read from a file
};

/// Reads and parses a scene file; throws SceneError for a missing file or malformed JSON.
SceneData parse_scene_file(const std::filesystem::path& file, std::string name);

/// The scene's document as a tape: its own, or one made from `json`.
std::shared_ptr<const JsonTape> scene_tape(const SceneData& data);

/// The scene's "render" section (skybox material, fog); throws SceneError naming the field.
RenderSettings read_render_settings(const SceneData& data, const AssetDatabase& assets);

/// Builds scene data into staged objects and adopts them into the world. Strict: the first fault
/// throws SceneError and nothing is adopted. `lint` collects every fault instead.
class SceneBuilder {
public:
    explicit SceneBuilder(World& world) : world_(world) {}
    /// Builds the objects of `data` under `parent` (root when null) and adopts them into the world;
    /// returns the first root object built. Throws SceneError and adopts nothing on a fault.
    GameObject* build(const SceneData& data, GameObject* parent = nullptr);
    /// Builds the objects without putting them in the world (no hooks run). Throws SceneError.
    std::vector<std::shared_ptr<GameObject>> stage(const SceneData& data);
    /// Every fault of `data`, one line each ("file: object 'x': field 'y': what"); builds nothing.
    std::vector<std::string> lint(const SceneData& data);
    /// Copies an object tree; references inside it point to the copies, others stay.
    Ref<GameObject> clone(GameObject& original, GameObject* parent);

private:
    struct Staging;
    void stage_objects(Staging& s, JsonValue objects, const std::string& scope, int depth);
    void stage_object(Staging& s, JsonValue record, std::size_t index, const std::string& scope, int depth);
    World& world_;
};

}  // namespace engine
