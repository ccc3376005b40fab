#pragma once
// Asset kinds that scene data refers to by name. Clips and materials are shared: every reference
// to one name is the same object, so changing a material's texture changes it everywhere.

#include <filesystem>
#include <map>
#include <memory>
#include <mutex>
#include <string>

namespace engine {

struct AudioClip {
    std::string name;
    float length = 0;  // seconds
};

struct Material {
    std::string name;
    std::string main_texture;
};

/// A sprite or texture is only a name here; the desktop front end draws it.
struct Sprite {
    std::string name;
    bool operator==(const Sprite&) const = default;
    [[nodiscard]] bool empty() const { return name.empty(); }
};
struct Texture {
    std::string name;
    bool operator==(const Texture&) const = default;
    [[nodiscard]] bool empty() const { return name.empty(); }
};

/// A prefab file (prefab.h): an object tree in scene-file form, kept as parsed JSON.
struct Prefab;

using ClipRef = std::shared_ptr<const AudioClip>;
using MaterialRef = std::shared_ptr<Material>;
using PrefabRef = std::shared_ptr<const Prefab>;

/// The assets folder: audio clip table, material table, prefabs and resources.
class AssetDatabase {
public:
    /// Reads the tables below `root` (assets/audio/clips.json, assets/materials.json). A missing
    /// table is an empty one. Throws std::runtime_error for a malformed table.
    explicit AssetDatabase(std::filesystem::path root);

    [[nodiscard]] const std::filesystem::path& root() const { return root_; }
    /// The clip of that name, or null.
    [[nodiscard]] ClipRef clip(std::string_view name) const;
    /// The shared material of that name, or null.
    [[nodiscard]] MaterialRef material(std::string_view name) const;
    /// The prefab assets/prefabs/NAME.json, parsed once; null when there is no such file. Throws
    /// std::runtime_error for malformed JSON. Names with ".." or a leading "/" are refused (null).
    [[nodiscard]] PrefabRef prefab(std::string_view name) const;
    /// Registers a clip or material made in code (tests, generated content).
    void add_clip(AudioClip clip);
    void add_material(Material material);

    /// Where the assets are: $TRAINSIM_ASSETS, else ./assets, else the folder compiled in.
    static std::filesystem::path default_root();

private:
    std::filesystem::path root_;
    std::map<std::string, ClipRef, std::less<>> clips_;
    std::map<std::string, MaterialRef, std::less<>> materials_;
    mutable std::mutex prefab_mutex_;
    mutable std::map<std::string, PrefabRef, std::less<>> prefabs_;
};

}  // namespace engine
