#pragma once
// The world: the running scene and every engine service, stepped one frame at a time.
//
// Frame order (World::step):
//   1. work posted from other threads; input and user-interface events
//   2. pending starts
//   3. fixed steps of 0.02 s of scaled time: fixed_update on every component, then the physics
//      step (trigger enter/exit are collected during the step and dispatched after it)
//   4. update
//   5. delayed calls that came due (in due-time order), then routines that came due
//   6. late update
//   7. drawing (desktop front end, through the draw callback)
//   8. end of frame: destroyed objects are removed; a requested scene load replaces the scene

#include <cstdint>
#include <exception>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "platform/engine/assets.h"
#include "platform/engine/game_object.h"
#include "platform/engine/main_thread_queue.h"
#include "platform/engine/object_arena.h"
#include "platform/engine/random.h"
#include "platform/engine/reflection.h"
#include "platform/engine/time.h"

namespace engine {

class Application;
class AndroidBridge;
class Audio;
class Input;
class Collider;
class Physics;
class Rigidbody;
class Preferences;
class Recorder;
class RenderSettings;
class Scenes;
class Scheduler;
class Ui;

struct WorldOptions {
    std::filesystem::path assets = AssetDatabase::default_root();
    /// Preferences file; empty for an in-memory store.
    std::filesystem::path prefs_file;
    std::uint64_t seed = 1;
    /// Without a window, links are recorded only and nothing is drawn.
    bool headless = true;
    /// Background loads are still parsed on a worker thread, but the frame after the request
    /// waits for the parse, so a run at a fixed frame time does not depend on the machine's
    /// speed (the headless runner sets this).
    bool repeatable_loading = false;
};

class World {
public:
    explicit World(WorldOptions options = {});
    ~World();
    World(const World&) = delete;
    World& operator=(const World&) = delete;
    /// For a process about to end: the objects and components leave the world without being
    /// freed, to go with the process (the world's teardown runs no hooks either way, so nothing
    /// is skipped but the freeing). The world is empty afterwards.
    void leave_objects_to_process_exit();

    /// Runs one frame in the order above; `real_dt` is the real elapsed time in seconds.
    void step(float real_dt);

    // Objects -------------------------------------------------------------------------------
    /// A new active object at the root (or under `parent`), in the world at once.
    Ref<GameObject> create_object(std::string name, GameObject* parent = nullptr);
    /// Requests destruction: at the end of this frame, or `delay` scaled seconds later. The object's
    /// children go with it. Components get on_disable (if active) and on_destroy.
    void destroy(GameObject& object, float delay = 0);
    void destroy(Component& component);
    /// Copies an object tree (components and fields; references inside the tree point to the
    /// copies). The copy's awake and on-enable run before this returns.
    Ref<GameObject> instantiate(GameObject& original, GameObject* parent = nullptr);
    /// Builds a prefab's object tree at a world position and rotation.
    Ref<GameObject> instantiate(const PrefabRef& prefab, Vector3 position = {}, Quaternion rotation = {}, GameObject* parent = nullptr);
    /// Keeps a root object (and its tree) alive across scene loads.
    void dont_destroy_on_load(GameObject& object);
    [[nodiscard]] bool is_kept(const GameObject& object) const;

    /// First active object with the tag in scene order, or empty.
    [[nodiscard]] Ref<GameObject> find_with_tag(std::string_view tag) const;
    /// Every active object with the tag, in scene order.
    [[nodiscard]] std::vector<Ref<GameObject>> find_all_with_tag(std::string_view tag) const;
    /// The object at a path of names from the root joined with "/", active or not; or empty.
    [[nodiscard]] Ref<GameObject> find_path(std::string_view path) const;
    /// First component of type T on an active object, in scene order.
    template <class T>
    [[nodiscard]] Ref<T> find_object_of_type() const {
        for (auto* o : order())
            if (o->active_in_hierarchy())
                if (auto r = o->get_component<T>()) return r;
        return {};
    }
    template <class T>
    [[nodiscard]] std::vector<Ref<T>> find_objects_of_type() const {
        std::vector<Ref<T>> out;
        for (auto* o : order())
            if (o->active_in_hierarchy())
                for (auto& r : o->get_components<T>()) out.push_back(r);
        return out;
    }
    /// First component whose registered type is (or derives from) `type_name`, on an active object.
    [[nodiscard]] Component* find_object_of_type(std::string_view type_name) const;
    /// Root objects, in scene order (kept objects first).
    [[nodiscard]] std::vector<GameObject*> roots() const;
    /// Every object depth first, in hierarchy order (the order widgets draw in). Kept between
    /// hierarchy changes, so a call between changes costs a copy only.
    [[nodiscard]] std::vector<GameObject*> scene_order() const;
    /// Every collider in the world (enabled or not), in scene order. Rebuilt after hierarchy
    /// changes; do not keep it across a step.
    [[nodiscard]] const std::vector<Collider*>& colliders() const;
    /// Every rigid body in the world (enabled or not), in scene order; as colliders().
    [[nodiscard]] const std::vector<Rigidbody*>& rigidbodies() const;
    /// Changes whenever objects or components come or go or are re-parented (caches key on it).
    [[nodiscard]] std::uint64_t hierarchy_version() const { return hierarchy_version_; }
    /// Changes with the hierarchy and whenever an object or a component is switched on or off,
    /// so that caches of what is active need not walk the scene every frame. Never 0, and never
    /// the same in two worlds of the process.
    [[nodiscard]] std::uint64_t activity_version() const { return activity_version_; }
    [[nodiscard]] std::size_t object_count() const { return objects_.size(); }
    /// The object with that GameObject::id(), or nullptr.
    [[nodiscard]] GameObject* find_by_id(std::uint64_t id) const;

    // Services ------------------------------------------------------------------------------
    [[nodiscard]] Time& time() { return time_; }
    [[nodiscard]] const Time& time() const { return time_; }
    [[nodiscard]] Scheduler& scheduler() { return *scheduler_; }
    [[nodiscard]] Physics& physics() { return *physics_; }
    [[nodiscard]] Ui& ui() { return *ui_; }
    [[nodiscard]] Input& input() { return *input_; }
    [[nodiscard]] Audio& audio() { return *audio_; }
    [[nodiscard]] RenderSettings& render_settings() { return *render_; }
    [[nodiscard]] Preferences& prefs() { return *prefs_; }
    [[nodiscard]] Application& application() { return *application_; }
    [[nodiscard]] AndroidBridge& android() { return *android_; }
    [[nodiscard]] Scenes& scenes() { return *scenes_; }
    [[nodiscard]] AssetDatabase& assets() { return assets_; }
    [[nodiscard]] const AssetDatabase& assets() const { return assets_; }
    [[nodiscard]] Random& random() { return random_; }
    [[nodiscard]] MainThreadQueue& main_thread() { return main_thread_queue(); }
    [[nodiscard]] Recorder& recorder() { return *recorder_; }
    [[nodiscard]] bool headless() const { return options_.headless; }
    [[nodiscard]] const WorldOptions& options() const { return options_; }

    /// Called at step 7 of every frame (the desktop front end draws here).
    void set_draw_callback(std::function<void(World&)> draw) { draw_ = std::move(draw); }

    /// Runs `fn` as one step of component `c`: an exception is logged with the component type,
    /// object name and `what` (the hook or method; "what name" when a name is given), and does not
    /// leave this call. A template, so the hot path of every hook costs no wrapper or label.
    template <class Fn>
    void guarded(const Component* c, std::string_view what, Fn&& fn, std::string_view name = {}) {
        try {
            fn();
        } catch (...) {
            report_failure(c, what, name, std::current_exception());
        }
    }

    // For the scene builder and the engine's own parts --------------------------------------
    /// Puts staged objects (built but not yet in the world) into the world, in order, then runs
    /// awake and on-enable for every active one in that order.
    void adopt(const std::vector<std::shared_ptr<GameObject>>& staged, GameObject* parent);
    /// A new object that is not in the world yet (the scene builder fills it in).
    std::shared_ptr<GameObject> make_staged(std::string name);
    /// A new component of `type` (which must have `create`), made where the world's objects are.
    std::shared_ptr<Component> make_component(const ComponentType& type);
    /// Destroys every object that is not kept, at once (a scene change).
    void clear_scene();
    /// Runs the end-of-frame removal now.
    void flush_destroyed();

private:
    friend class GameObject;
    friend class Component;
    friend class Transform;
    void on_active_changed(GameObject& root);
    void transform_moved(const Transform& t);
    void report_failure(const Component* c, std::string_view what, std::string_view name, std::exception_ptr error);
    void refresh(Component& c);
    void attach_component(GameObject& object, std::shared_ptr<Component> c);
    void mark_destroy(GameObject& object);
    void remove_now(GameObject& object);
    void forget_components(const std::vector<std::shared_ptr<Component>>& removed);
    void hierarchy_changed() {
        components_changed();
        tag_lists_.clear();
    }
    /// Components came or went: the objects and their order stay, so do the tag lists.
    void components_changed() {
        order_dirty_ = true;
        ticking_dirty_ = true;
        ++hierarchy_version_;
        activity_changed();
    }
    void activity_changed();
    /// The cached scene order itself, for the engine's own loops that run no hooks.
    [[nodiscard]] const std::vector<GameObject*>& order() const;
    void rebuild_order() const;
    void rebuild_physics_lists() const;
    void forget_tag_lists() { tag_lists_.clear(); }
    /// The objects tagged `tag`, in scene order, whatever their state.
    [[nodiscard]] const std::vector<GameObject*>& tagged(std::string_view tag) const;
    enum class Hook { fixed_update, update, late_update };
    template <class Fn>
    void for_each_live(Hook hook, Fn&& fn);

    WorldOptions options_;
    AssetDatabase assets_;
    Time time_;
    Random random_;
    std::unique_ptr<Recorder> recorder_;                  // behind a pointer: its events hold JSON values
    ObjectArena arena_;  // where its objects and components are made
    std::vector<std::shared_ptr<GameObject>> objects_;    // creation order, world objects only
    std::vector<std::shared_ptr<Component>> components_;  // creation order
    std::vector<GameObject*> kept_;
    std::vector<std::weak_ptr<Component>> pending_start_;
    std::vector<Ref<GameObject>> destroy_queue_;
    bool has_destroyed_components_ = false;
    std::unique_ptr<Scheduler> scheduler_;
    std::unique_ptr<Physics> physics_;
    std::unique_ptr<Ui> ui_;
    std::unique_ptr<Input> input_;
    std::unique_ptr<Audio> audio_;
    std::unique_ptr<RenderSettings> render_;
    std::unique_ptr<Preferences> prefs_;
    std::unique_ptr<Application> application_;
    std::unique_ptr<AndroidBridge> android_;
    std::unique_ptr<Scenes> scenes_;
    std::function<void(World&)> draw_;
    // Scene order and the physics list, rebuilt lazily after the hierarchy changes: finds, ray
    // casts and every physics step walk them, and a level has thousands of objects.
    mutable bool order_dirty_ = true;
    mutable std::vector<GameObject*> order_;
    mutable std::vector<GameObject*> roots_;  // in creation order
    mutable bool physics_lists_dirty_ = true;  // colliders_ and bodies_, made from the order when asked for
    mutable std::vector<Collider*> colliders_;
    mutable std::vector<Rigidbody*> bodies_;
    // Per tag asked for, its objects in scene order: one scan of the order per tag and hierarchy
    // change, where each start step of a level would otherwise scan thousands of objects.
    struct TagHash {
        using is_transparent = void;  // NOLINT(readability-identifier-naming): the name the standard looks up
        std::size_t operator()(std::string_view s) const { return std::hash<std::string_view>{}(s); }
    };
    mutable std::unordered_map<std::string, std::vector<GameObject*>, TagHash, std::equal_to<>> tag_lists_;
    bool ticking_dirty_ = true;
    std::uint64_t hierarchy_version_ = 0;
    std::uint64_t activity_version_ = 0;  // set by the constructor
    // Live and started components whose class has the hook, in creation order; by Hook.
    std::vector<Component*> ticking_[3];
};

}  // namespace engine
