/*
 * Loads the clip and material tables when the database is built, and prefab files when they are
 * first asked for. Table entries are checked one by one and stored through add_clip and
 * add_material, the same way in as for assets made in code. A missing file means an empty table or
 * a null prefab, while a malformed one throws. The prefab cache is filled from a const method
 * under a mutex; the clip and material maps have no lock, so adding to them must not overlap with
 * lookups on other threads.
 */
#include "platform/engine/assets.h"

#include <algorithm>
#include <cstdlib>
#include <optional>
#include <stdexcept>
#include <string_view>

#include <nlohmann/json.hpp>

#include "platform/engine/codec.h"
#include "platform/engine/prefab.h"
#include "platform/engine/strict_json.h"

namespace engine {

namespace {

namespace fs = std::filesystem;
using nlohmann::json;

[[noreturn]] void malformed(const fs::path& file, const std::string& why) {
    throw std::runtime_error("malformed asset file " + file.string() + ": " + why);
}

/// The parsed file, or nothing when there is no such file (a folder in its place is a fault).
std::optional<json> read_json(const fs::path& file) {
    std::error_code ec;
    // With an error code given, exists returns false instead of throwing, so a path that cannot be
    // examined counts as missing too.
    if (!fs::exists(file, ec)) return std::nullopt;
    try {
        return strict_json::read_file(file);
    } catch (const StrictJsonError& e) {
        // Turned into a plain std::runtime_error, so callers need not know the parser's error
        // type.
        throw std::runtime_error(e.what());
    }
}

/// The entries of a table file {"<key>": [{...}, ...]}.
const json& table_entries(const json& doc, const fs::path& file, const char* key) {
    // The key must be known to exist before doc[key]: on a const object, looking up an absent key
    // is undefined. The result points into doc, which has to stay alive while the entries are
    // walked.
    if (!doc.is_object() || !doc.contains(key) || !doc[key].is_array())
        malformed(file, std::string("expected an object with an array \"") + key + "\"");
    return doc[key];
}

std::string entry_text(const json& entry, const fs::path& file, const char* key, bool required) {
    // Only an absent optional key gives an empty text; a key that is present with null or a number
    // is malformed.
    if (!entry.contains(key)) {
        if (required) malformed(file, std::string("an entry has no \"") + key + "\": " + entry.dump());
        return {};
    }
    const auto& v = entry[key];
    if (!v.is_string()) malformed(file, std::string("\"") + key + "\" must be a text: " + entry.dump());
    return v.get<std::string>();
}

// Prefab names come from scene files: they must stay below assets/prefabs.
bool safe_prefab_name(std::string_view name) {
    // A NUL would end the path early once it reaches the system, so the file opened would differ
    // from the name checked.
    if (name.empty() || name.front() == '/' || name.find('\0') != std::string_view::npos) return false;
    std::size_t start = 0;
    // Checks each piece between slashes: "a/../b" yields "a", then "..", and is refused, while
    // "a..b" is a single piece and passes. After the last piece start is size + 1, which ends the
    // loop.
    while (start <= name.size()) {
        const auto end = std::min(name.find('/', start), name.size());
        if (name.substr(start, end - start) == "..") return false;
        start = end + 1;
    }
    return true;
}

}  // namespace

AssetDatabase::AssetDatabase(std::filesystem::path root) : root_(std::move(root)) {
    const auto clips_file = root_ / "audio" / "clips.json";
    if (auto doc = read_json(clips_file)) {
        for (const auto& entry : table_entries(*doc, clips_file, "clips")) {
            if (!entry.is_object()) malformed(clips_file, "an entry is not an object: " + entry.dump());
            AudioClip clip;
            clip.name = entry_text(entry, clips_file, "name", true);
            if (!entry.contains("length")) malformed(clips_file, "clip '" + clip.name + "' has no \"length\"");
            try {
                clip.length = read_number(entry["length"], "a number");
            } catch (const FieldError& e) {
                // read_number knows nothing of the file or the clip, so both are added to its
                // message here.
                malformed(clips_file, "clip '" + clip.name + "': field 'length': " + e.what());
            }
            add_clip(std::move(clip));
        }
    }
    const auto materials_file = root_ / "materials.json";
    if (auto doc = read_json(materials_file)) {
        for (const auto& entry : table_entries(*doc, materials_file, "materials")) {
            if (!entry.is_object()) malformed(materials_file, "an entry is not an object: " + entry.dump());
            Material m;
            m.name = entry_text(entry, materials_file, "name", true);
            m.main_texture = entry_text(entry, materials_file, "main_texture", false);
            add_material(std::move(m));
        }
    }
}

ClipRef AssetDatabase::clip(std::string_view name) const {
    auto it = clips_.find(name);
    return it == clips_.end() ? nullptr : it->second;
}

MaterialRef AssetDatabase::material(std::string_view name) const {
    auto it = materials_.find(name);
    return it == materials_.end() ? nullptr : it->second;
}

// Puts a new object in the map, so of two entries with one name the later wins, and a ClipRef
// handed out before keeps the old clip. The name is copied first because the clip is moved from
// below.
void AssetDatabase::add_clip(AudioClip clip) {
    std::string name = clip.name;
    clips_[std::move(name)] = std::make_shared<const AudioClip>(std::move(clip));
}

void AssetDatabase::add_material(Material material) {
    // Changed in place, so references already handed out see the new values.
    if (auto it = materials_.find(material.name); it != materials_.end()) {
        *it->second = std::move(material);
        return;
    }
    std::string name = material.name;
    materials_.emplace(std::move(name), std::make_shared<Material>(std::move(material)));
}

PrefabRef AssetDatabase::prefab(std::string_view name) const {
    if (!safe_prefab_name(name)) return nullptr;
    // Held while the file is read as well, so two threads asking for one prefab parse it once;
    // requests for other prefabs wait meanwhile.
    std::lock_guard lock(prefab_mutex_);
    if (auto it = prefabs_.find(name); it != prefabs_.end()) return it->second;
    const auto file = root_ / "prefabs" / (std::string(name) + ".json");
    auto data = read_json(file);
    // A miss is not cached: the next request looks at the disk again and finds a file added since.
    if (!data) return nullptr;
    // The tape has to be built before the next line moves the JSON into the prefab.
    auto tape = std::make_shared<const JsonTape>(JsonTape::from_json(*data));
    auto prefab = std::make_shared<const Prefab>(Prefab{std::string(name), std::move(*data), std::move(tape)});
    prefabs_.emplace(std::string(name), prefab);
    return prefab;
}

std::filesystem::path AssetDatabase::default_root() {
    // A variable that is set but empty counts as unset.
    if (const char* env = std::getenv("TRAINSIM_ASSETS"); env && *env) return env;
    std::error_code ec;
    if (fs::is_directory("assets", ec)) {
        // Made absolute so that a later change of working directory does not move the assets.
        auto absolute = fs::absolute("assets", ec);
        return ec ? fs::path("assets") : absolute;
    }
#ifdef TRAINSIM_ASSETS_DIR
    return TRAINSIM_ASSETS_DIR;
#else
    return "assets";
#endif
}

}  // namespace engine
