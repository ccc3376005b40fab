#pragma once
// Scene management: the build list, loading by name or index at the end of the frame, reload,
// background loading, and the scene-loaded notification list.
//
// A scene file (assets/scenes/NAME.json) is data:
//   { "name": "Demo",
//     "render": { "skybox": "Sky_Grass", "fog": true, "fog_color": [0.5, 0.6, 0.7] },
//     "objects": [
//       { "id": "cam", "name": "Main Camera", "tag": "MainCamera", "active": true,
//         "parent": "rig", "position": [0, 2, -8], "rotation": [10, 0, 0], "scale": [1, 1, 1],
//         "prefab": "Train",                       // optional: the object is built from a prefab
//         "components": [ { "type": "Camera", "enabled": true, "fields": { "depth": 1 } } ] } ] }
// Loading is strict: an unknown component type or field, a value of the wrong kind, a dangling
// reference or malformed JSON fails the load with one message naming the file, object and field,
// and the current scene stays as it was. Reading and building are in scene_builder.h.

#include <filesystem>
#include <functional>
#include <memory>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "platform/engine/assets.h"
#include "platform/engine/ref.h"

namespace engine {

class GameObject;
class World;
class RenderSettings;

struct SceneData;

class SceneError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

/// Progress of a background load.
class AsyncLoad {
public:
    /// 0..0.9 while reading, 0.9 while waiting for activation, 1 when done (as game loaders expect).
    [[nodiscard]] float progress() const { return progress_; }
    [[nodiscard]] bool is_done() const { return done_; }
    /// The scene is only put in place once this is true (the default).
    bool allow_scene_activation = true;
    [[nodiscard]] const std::string& error() const { return error_; }

private:
    friend class Scenes;
    float progress_ = 0;
    bool done_ = false;
    std::string error_;
};

class Scenes {
public:
    /// Reads the build list (assets/scenes/build.json: {"scenes": ["Intro", "MainMenu", ...]}).
    explicit Scenes(World& world);
    ~Scenes();

    [[nodiscard]] const std::vector<std::string>& build_list() const { return build_list_; }
    void set_build_list(std::vector<std::string> names) { build_list_ = std::move(names); }
    /// Index of a scene name in the build list, or -1.
    [[nodiscard]] int build_index(std::string_view name) const;

    /// Requests a load that replaces the scene at the end of the frame (kept objects survive).
    /// An unknown name or index logs an error and changes nothing.
    void load(std::string_view name);
    void load(int build_index);
    void reload();
    /// Loads by index in the background: the file is parsed on a worker thread, and the scene is
    /// built at the end of the first frame after parsing finished and activation is allowed.
    std::shared_ptr<AsyncLoad> load_async(int build_index);

    /// Loads a scene now (tests, the runner's start). Returns false (with the error logged) when
    /// the file fails; the current scene is left as it was.
    bool load_now(std::string_view name);
    /// Builds a scene from data already in memory (tests): same as load_now otherwise.
    bool load_data(const SceneData& data);

    [[nodiscard]] const std::string& active_name() const { return active_name_; }
    [[nodiscard]] int active_index() const { return build_index(active_name_); }

    /// Called after every load with the scene's name.
    void add_loaded_listener(std::function<void(const std::string&)> listener);
    /// Frame step 8: performs a requested or finished background load.
    void end_of_frame();
    [[nodiscard]] std::filesystem::path file_of(std::string_view name) const;

private:
    struct Background;
    bool replace_with(const SceneData& data);
    World& world_;
    std::vector<std::string> build_list_;
    std::string active_name_;
    std::string requested_;
    std::vector<std::function<void(const std::string&)>> listeners_;
    std::vector<std::unique_ptr<Background>> background_;
};

}  // namespace engine
