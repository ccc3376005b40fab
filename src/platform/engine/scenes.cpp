/*
 * Switches the world from one scene to another, by name, by build index or from data already in
 * memory. load only notes a request and load_async parses on a worker thread; end_of_frame then
 * carries out at most one switch per call, while load_now and load_data switch at once. These
 * paths meet in replace_with, which reads settings and stages objects first, so a scene with a
 * fault leaves the current one in place. Plain requests share one slot where the latest wins, but
 * background loads queue up.
 */
#include "platform/engine/scenes.h"

#include <array>
#include <chrono>
#include <future>

#include "platform/engine/codec.h"
#include "platform/engine/log.h"
#include "platform/engine/recorder.h"
#include "platform/engine/render.h"
#include "platform/engine/scene_builder.h"
#include "platform/engine/strict_json.h"
#include "platform/engine/world.h"

namespace engine {

using nlohmann::json;

// One queued background load. `parsing` holds the worker's result until end_of_frame moves it into
// `parsed`, where it waits for activation; `handle` is shared with the caller, who may keep it
// after the entry is erased.
struct Scenes::Background {
    std::string name;
    std::shared_ptr<AsyncLoad> handle;
    std::future<SceneData> parsing;
    std::optional<SceneData> parsed;
};

Scenes::Scenes(World& world) : world_(world) {
    const auto file = world_.assets().root() / "scenes" / "build.json";
    std::error_code ec;
    if (!std::filesystem::exists(file, ec)) return;
    try {
        const json j = strict_json::read_file(file);
        // Names are added one at a time, so those ahead of a malformed entry stay: ["a", 3] keeps
        // "a" and logs the error.
        for (const auto& name : j.at("scenes")) build_list_.push_back(name.get<std::string>());
    } catch (const std::exception& e) {
        log().error("scene", file.string() + ": malformed build list: " + e.what());
    }
}

// Defined here, where Background is complete, because destroying the entries needs the full type.
// A future from std::async waits in its destructor, so an unfinished parse holds this up.
Scenes::~Scenes() = default;

int Scenes::build_index(std::string_view name) const {
    for (std::size_t i = 0; i < build_list_.size(); ++i)
        if (build_list_[i] == name) return static_cast<int>(i);
    return -1;
}

std::filesystem::path Scenes::file_of(std::string_view name) const {
    return world_.assets().root() / "scenes" / (std::string(name) + ".json");
}

void Scenes::load(std::string_view name) {
    // A listed name is accepted without looking for its file; if that is missing, the load fails
    // later in end_of_frame and the current scene stays.
    if (build_index(name) < 0 && !std::filesystem::exists(file_of(name))) {
        log().error("scene", "Scene '" + std::string(name) + "' couldn't be loaded because it is not in the build list");
        return;
    }
    requested_ = std::string(name);
}

void Scenes::load(int index) {
    if (index < 0 || static_cast<std::size_t>(index) >= build_list_.size()) {
        log().error("scene", "Scene with build index " + std::to_string(index) + " couldn't be loaded: the build list has " +
                                 std::to_string(build_list_.size()) + " scenes");
        return;
    }
    requested_ = build_list_[static_cast<std::size_t>(index)];
}

void Scenes::reload() {
    if (active_name_.empty()) return;
    requested_ = active_name_;
}

std::shared_ptr<AsyncLoad> Scenes::load_async(int index) {
    auto handle = std::make_shared<AsyncLoad>();
    if (index < 0 || static_cast<std::size_t>(index) >= build_list_.size()) {
        handle->error_ = "no scene with build index " + std::to_string(index);
        log().error("scene", "Scene with build index " + std::to_string(index) + " couldn't be loaded in the background");
        return handle;
    }
    auto bg = std::make_unique<Background>();
    bg->name = build_list_[static_cast<std::size_t>(index)];
    bg->handle = handle;
    // The worker gets its own copies of the path and name, so it reads nothing of this object.
    // What it throws is kept in the future until get().
    bg->parsing = std::async(std::launch::async, [file = file_of(bg->name), name = bg->name] { return parse_scene_file(file, name); });
    background_.push_back(std::move(bg));
    return handle;
}

bool Scenes::load_now(std::string_view name) {
    try {
        return replace_with(parse_scene_file(file_of(name), std::string(name)));
    } catch (const SceneError& e) {
        log().error("scene", e.what());
        return false;
    }
}

bool Scenes::load_data(const SceneData& data) {
    try {
        return replace_with(data);
    } catch (const SceneError& e) {
        log().error("scene", e.what());
        return false;
    }
}

RenderSettings read_render_settings(const SceneData& data, const AssetDatabase& assets) {
    RenderSettings settings;
    const auto tape = scene_tape(data);
    const auto render = tape->root().find("render");
    if (!render) return settings;
    const JsonValue r = *render;
    // Throws on each call, so the code after a failed check can rely on what was checked.
    auto fail = [&](const std::string& what) { throw SceneError(data.file + ": render: " + what); };
    if (!r.is_object()) fail("expected an object");
    for (std::size_t i = 0; i < r.size(); ++i) {
        const std::string_view key = r.key(i);
        const JsonValue value = r.member(i);
        if (key == "skybox") {
            if (!value.is_string()) fail("field 'skybox': expected a material name");
            const std::string name(value.text());
            settings.skybox = assets.material(name);
            if (!settings.skybox) fail("field 'skybox': no material named '" + name + "'");
        } else if (key == "fog") {
            if (!value.is_boolean()) fail("field 'fog': expected a boolean");
            settings.fog = value.boolean();
        } else if (key == "fog_color") {
            // Alpha starts at 1 and three numbers leave it so: [0.5, 0.6, 0.7] gives {0.5, 0.6,
            // 0.7, 1}.
            std::array<float, 4> c{0, 0, 0, 1};
            if (!value.is_array() || (value.size() != 3 && value.size() != 4)) fail("field 'fog_color': expected 3 or 4 numbers");
            try {
                for (std::size_t k = 0; k < value.size(); ++k) c[k] = read_number(value.element(k).to_json(), "a number");
            } catch (const FieldError& e) {
                fail(std::string("field 'fog_color': ") + e.what());
            }
            settings.fog_color = {c[0], c[1], c[2], c[3]};
        } else {
            fail("unknown field '" + std::string(key) + "'");
        }
    }
    return settings;
}

bool Scenes::replace_with(const SceneData& data) {
    // Everything that can fail happens before the current scene is touched.
    RenderSettings settings = read_render_settings(data, world_.assets());
    auto staged = SceneBuilder(world_).stage(data);

    world_.clear_scene();
    world_.render_settings() = settings;
    // Set before the objects are adopted, so code run by the adoption already finds the new
    // scene's name and render settings.
    active_name_ = data.name;
    world_.adopt(staged, nullptr);
    world_.recorder().record("scene", {{"name", data.name}, {"index", build_index(data.name)}});
    log().debug("scene", "loaded scene '" + data.name + "'");
    // Iterates over a copy, since a listener may add another one and so reallocate the list; the
    // new one is first called at the next load.
    auto listeners = listeners_;
    for (auto& listener : listeners) {
        try {
            listener(data.name);
        } catch (const std::exception& e) {
            log().error("scene", std::string("scene-loaded listener failed: ") + e.what());
        }
    }
    return true;
}

void Scenes::add_loaded_listener(std::function<void(const std::string&)> listener) { listeners_.push_back(std::move(listener)); }

void Scenes::end_of_frame() {
    for (auto& bg : background_) {
        // Waiting here ties the frame in which a parse is picked up to the request, not to the
        // worker's speed.
        if (!bg->parsed && bg->parsing.valid() && world_.options().repeatable_loading) bg->parsing.wait();
        // get() leaves the future invalid, so valid() keeps a failed parse from being read a
        // second time.
        if (!bg->parsed && bg->parsing.valid() && bg->parsing.wait_for(std::chrono::seconds(0)) == std::future_status::ready) {
            try {
                bg->parsed = bg->parsing.get();
                bg->handle->progress_ = 0.9f;
            } catch (const std::exception& e) {
                // Whatever the worker met, the game goes on with the scene it has.
                bg->handle->error_ = e.what();
                log().error("scene", e.what());
            }
        }
    }
    // One background scene a frame, in request order, once its activation is allowed.
    for (auto it = background_.begin(); it != background_.end(); ++it) {
        auto& bg = **it;
        if (!bg.handle->error_.empty()) {
            // Erasing invalidates `it`, so the scan stops; a plain request can still load below in
            // this same call.
            background_.erase(it);
            break;
        }
        if (bg.parsed && bg.handle->allow_scene_activation) {
            // Handle and data are taken out first, because erasing destroys the entry that holds
            // them.
            auto handle = bg.handle;
            SceneData data = std::move(*bg.parsed);
            background_.erase(it);
            // The background scene overrides a pending request. Clearing before the load keeps a
            // request that a listener makes during it, which then waits for the next call.
            requested_.clear();
            if (load_data(data)) {
                handle->progress_ = 1;
                handle->done_ = true;
            } else {
                handle->error_ = "the scene failed to load";
            }
            return;
        }
    }
    if (!requested_.empty()) {
        // Emptied before loading for the same reason: a listener's new request must not be wiped
        // afterwards.
        const std::string name = std::exchange(requested_, {});
        load_now(name);
    }
}

}  // namespace engine
