/*
 * Keeps the scene's objects and components, runs their life cycle hooks and advances them frame by
 * frame. New objects are staged and then adopted; refresh compares each component's flags with its
 * object's state and runs awake, on_enable or on_disable on a change. Destruction only marks and
 * queues until flush_destroyed, so raw pointers stay usable during the frame's loops. Structural
 * changes raise dirty flags, and the scene order, tag lists, physics lists and tick lists are
 * rebuilt at their next use. Component hooks run through guarded, so one that throws is logged and
 * the frame goes on.
 */
#include "platform/engine/world.h"

#include <algorithm>
#include <atomic>

#include <fmt/format.h>

#include "platform/engine/allocator.h"
#include "platform/engine/animator.h"
#include "platform/engine/application.h"
#include "platform/engine/audio.h"
#include "platform/engine/engine_types.h"
#include "platform/engine/input.h"
#include "platform/engine/log.h"
#include "platform/engine/physics.h"
#include "platform/engine/prefab.h"
#include "platform/engine/preferences.h"
#include "platform/engine/recorder.h"
#include "platform/engine/render.h"
#include "platform/engine/scene_builder.h"
#include "platform/engine/scenes.h"
#include "platform/engine/scheduler.h"
#include "platform/engine/ui.h"

namespace engine {

namespace {
/// One count for every world of the process, so that no two worlds ever show the same version.
std::uint64_t next_activity_version() {
    // Atomic, so worlds changing on different threads still draw distinct numbers. The first
    // number handed out is 1, which leaves 0 for a cache that has seen no world yet.
    static std::atomic<std::uint64_t> last{0};
    return ++last;
}
}  // namespace

void World::activity_changed() { activity_version_ = next_activity_version(); }

// options_ is declared before assets_ and random_, so both read the member after the parameter has
// been moved into it. Scheduler, Application and Scenes receive a world still under construction:
// a service created further down is a null pointer until its own line has run.
World::World(WorldOptions options)
    : options_(std::move(options)), assets_(options_.assets), random_(options_.seed), recorder_(std::make_unique<Recorder>()) {
    activity_changed();
    tune_allocator();
    register_engine_types();
    scheduler_ = std::make_unique<Scheduler>(*this);
    physics_ = std::make_unique<Physics>();
    ui_ = std::make_unique<Ui>();
    input_ = std::make_unique<Input>();
    audio_ = std::make_unique<Audio>();
    render_ = std::make_unique<RenderSettings>();
    prefs_ = options_.prefs_file.empty() ? std::make_unique<Preferences>() : std::make_unique<Preferences>(options_.prefs_file);
    application_ = std::make_unique<Application>(*this);
    android_ = std::make_unique<AndroidBridge>();
    scenes_ = std::make_unique<Scenes>(*this);
    // The recorder already exists here, made in the initializer list, so both observers can use it
    // from their first call.
    time_.set_observer([this](float scale) { recorder_->record("timescale", {{"value", scale}}); });
    // An empty optional means the key was deleted. Setting "level" to the integer 3 records key
    // "level" with int 3; deleting it records the key with deleted true.
    prefs_->set_observer([this](std::string_view key, const std::optional<PrefValue>& v) {
        nlohmann::json d = {{"key", key}};
        if (!v)
            d["deleted"] = true;
        else if (v->type == PrefValue::Type::integer)
            d["int"] = v->i;
        else
            d["float"] = v->f;
        if (prefs_->writes_lost()) d["saved"] = false;  // the store could not be opened for writing
        recorder_->record("pref", d);
    });
}

World::~World() {
    // Tear down without hooks: components may reach services that are going away.
    scheduler_.reset();
    // With the flag down, refresh returns at its first test, so no hook can start from here on.
    for (auto& o : objects_) o->in_world_ = false;
    components_.clear();
    objects_.clear();
}

void World::leave_objects_to_process_exit() {
    struct Left {
        std::vector<std::shared_ptr<GameObject>> objects;
        std::vector<std::shared_ptr<Component>> components;
    };
    // Held through a static, so that leak checkers count them as kept, not lost.
    static auto* left = new std::vector<Left>();
    // The static list takes over the shared pointers, so no owner count drops and no destructor
    // runs.
    left->push_back({std::move(objects_), std::move(components_)});
    // A moved-from vector is valid but its content is unspecified; clearing makes both lists
    // surely empty.
    objects_.clear();
    components_.clear();
    kept_.clear();
    // The cached order, tag and tick lists still point at the objects just handed over, so they
    // must be rebuilt before their next use.
    hierarchy_changed();
}

void World::transform_moved(const Transform& t) { physics_->transform_moved(t); }

// Called from the catch block in guarded. Rethrowing the stored exception is how its type is
// recovered, so that what() can be read.
void World::report_failure(const Component* c, std::string_view what, std::string_view name, std::exception_ptr error) {
    std::string message;
    try {
        std::rethrow_exception(std::move(error));
    } catch (const std::exception& e) {
        message = e.what();
    } catch (...) {
        // Not ours to understand, but it must not cross the frame either.
        message = "an exception of unknown type";
    }
    // Building the path may itself throw; the question mark then stays and the original failure is
    // still logged.
    std::string object = "?";
    try {
        if (c) object = c->game_object().path();
    } catch (...) {
    }
    // With what "call" and name "Open" the label is "call Open"; with no name it is just the hook,
    // such as "awake".
    const std::string label = name.empty() ? std::string(what) : fmt::format("{} {}", what, name);
    log().error("engine", fmt::format("{} in {} on '{}': {}", label, c ? c->type_name() : "engine", object, message));
}

// Life cycle --------------------------------------------------------------------------------

void World::refresh(Component& c) {
    // Safe to call repeatedly: hooks run only when the wanted state differs from live_, so a
    // second call without a change does nothing. A component without an owner, or whose object is
    // still staged, is left for adopt.
    GameObject* owner = c.owner_;
    if (!owner || !owner->in_world_) return;
    if (owner->active_in_hierarchy() && !c.awoken_ && !c.destroyed_) {
        // Set before the hook, so that a refresh triggered from inside awake does not run it
        // again. enabled_ is not tested: a disabled component on an active object still gets
        // awake, but not on_enable.
        c.awoken_ = true;
        guarded(&c, "awake", [&] { c.awake(); });
    }
    // Worked out after awake, which may have disabled or destroyed the component or switched its
    // object off.
    const bool should_live = !c.destroyed_ && c.enabled_ && owner->in_world_ && owner->active_in_hierarchy();
    if (should_live != c.live_) activity_changed();
    if (should_live && !c.live_) {
        c.live_ = true;
        ticking_dirty_ = true;
        guarded(&c, "on_enable", [&] { c.on_enable(); });
        // start_pending_ stays set while the component waits, so switching it off and on before
        // its start does not queue it twice. The queue holds weak pointers and keeps nothing
        // alive.
        if (!c.started_ && !c.start_pending_) {
            c.start_pending_ = true;
            pending_start_.push_back(c.weak_from_this());
        }
    } else if (!should_live && c.live_) {
        c.live_ = false;
        ticking_dirty_ = true;
        guarded(&c, "on_disable", [&] { c.on_disable(); });
    }
}

void World::on_active_changed(GameObject& root) {
    activity_changed();
    // Collect first: hooks may re-parent, activate or destroy objects of this subtree.
    std::vector<Ref<GameObject>> subtree;
    std::vector<GameObject*> stack{&root};
    while (!stack.empty()) {
        GameObject* o = stack.back();
        stack.pop_back();
        subtree.push_back(o->ref());
        // Pushed in reverse because the stack returns the last entry first: children Left, Right
        // go in as Right, Left and are visited as Left, Right.
        for (auto it = o->children_.rbegin(); it != o->children_.rend(); ++it) stack.push_back(*it);
    }
    // One list reused for every object's components (a level switched off is thousands of
    // objects); a copy still, as hooks may add or remove components.
    std::vector<std::shared_ptr<Component>> comps;
    for (auto& ref : subtree) {
        // Hooks of earlier objects may have emptied this reference.
        GameObject* o = ref.get();
        if (!o) continue;
        // The state is read afresh for each object, not taken from the root: a child switched off
        // by itself stays inactive when its parent is switched on.
        if (!o->active_in_hierarchy()) scheduler_->stop_object(*o);
        comps.assign(o->components_.begin(), o->components_.end());
        for (auto& c : comps) refresh(*c);
    }
}

void World::attach_component(GameObject&, std::shared_ptr<Component> c) {
    // Taken before the move empties the pointer; the list then owns the component and keeps the
    // reference valid. The component is listed before its hooks run.
    Component& added = *c;
    components_.push_back(std::move(c));
    components_changed();
    refresh(added);
}

Ref<GameObject> World::create_object(std::string name, GameObject* parent) {
    auto o = make_staged(std::move(name));
    adopt({o}, parent);
    return o->ref();
}

std::shared_ptr<GameObject> World::make_staged(std::string name) { return arena_.make<GameObject>(*this, std::move(name)); }

std::shared_ptr<Component> World::make_component(const ComponentType& type) { return type.create_in ? type.create_in(arena_) : type.create(); }

// Works in two passes, so that the first object's awake can already find the last one in the
// world. The list at least doubles when full: with 100 of 100 places used, one more object
// reserves 200.
void World::adopt(const std::vector<std::shared_ptr<GameObject>>& staged, GameObject* parent) {
    hierarchy_changed();
    // Room for a whole scene at once, but growing by doubling: objects made one at a time come
    // through here too, and an exact reserve would copy the list for each of them.
    if (const std::size_t needed = objects_.size() + staged.size(); needed > objects_.capacity())
        objects_.reserve(std::max(needed, 2 * objects_.capacity()));
    for (auto& o : staged) {
        // Only the roots of the staged trees are hung under the new parent; objects that already
        // have one keep their place.
        if (!o->parent_ && parent) {
            o->transform().forget_placement();
            o->parent_ = parent;
            parent->children_.push_back(o.get());
        }
        o->in_world_ = true;
        objects_.push_back(o);
        for (auto& c : o->components_) components_.push_back(c);
    }
    // Activity is tested when each object's turn comes, since a hook of an earlier one may have
    // switched it off.
    for (auto& o : staged) {
        if (!o->active_in_hierarchy()) continue;
        // By index, up to the components it came with: a hook may add components (which refresh
        // themselves as they attach) or end the frame's removals early.
        const std::size_t count = o->components_.size();
        for (std::size_t i = 0; i < count && i < o->components_.size(); ++i) refresh(*o->components_[i]);
    }
}

// Destruction -------------------------------------------------------------------------------

void World::destroy(GameObject& object, float delay) {
    // A zero or negative delay queues the object for the coming flush.
    if (delay > 0) {
        scheduler_->destroy_later(object, delay);
        return;
    }
    mark_destroy(object);
}

void World::mark_destroy(GameObject& object) {
    // Destroying an object twice queues it once. Only this object is flagged; its children are
    // flagged in remove_now.
    if (object.destroying_) return;
    object.destroying_ = true;
    destroy_queue_.push_back(object.ref());
}

void World::destroy(Component& component) {
    if (component.destroyed_) return;
    // The component stays in its lists until the flush, but the flag already keeps it from
    // ticking, starting or being enabled.
    component.destroyed_ = true;
    has_destroyed_components_ = true;
}

void World::flush_destroyed() {
    // Hooks run by a removal may destroy further objects. These land in the emptied queue and the
    // next round takes them, so one flush also clears what it causes.
    while (!destroy_queue_.empty()) {
        auto queue = std::move(destroy_queue_);
        destroy_queue_.clear();
        // If a parent and its child are both queued, removing the parent takes the child along,
        // and the in_world_ test then skips the child's own entry.
        for (auto& ref : queue)
            if (GameObject* o = ref.get(); o && o->in_world_) remove_now(*o);
    }
    if (has_destroyed_components_) {
        // Lowered before the hooks run, so that a component destroyed by one of them raises it
        // again instead of being lost.
        has_destroyed_components_ = false;
        std::vector<std::shared_ptr<Component>> removed;
        for (auto& o : objects_) {
            // A copy, because the loop erases from the object's own list.
            auto comps = o->components_;
            for (auto& c : comps) {
                if (!c->destroyed_) continue;
                if (c->live_) {
                    c->live_ = false;
                    guarded(c.get(), "on_disable", [&] { c->on_disable(); });
                }
                // A component whose object was never active has had no awake, and so gets no
                // on_destroy.
                if (c->awoken_) guarded(c.get(), "on_destroy", [&] { c->on_destroy(); });
                scheduler_->forget(*c);
                std::erase(o->components_, c);
                // This list shares ownership, so the component outlives its removal from the
                // object until forget_components has finished.
                removed.push_back(c);
            }
        }
        forget_components(removed);
    }
}

void World::forget_components(const std::vector<std::shared_ptr<Component>>& removed) {
    if (removed.empty()) return;
    components_changed();
    // Marking first lets a single pass drop them all: 200 removed out of 5000 cost one walk of the
    // list, not 200 searches.
    for (auto& c : removed) c->removed_ = true;
    std::erase_if(components_, [](const std::shared_ptr<Component>& c) { return c->removed_; });
}

// Runs in stages over the whole subtree: every on_disable, then every on_destroy, then the
// unlinking. An on_destroy hook can therefore still reach the other objects of the tree.
void World::remove_now(GameObject& object) {
    hierarchy_changed();
    std::vector<GameObject*> subtree;
    std::vector<GameObject*> stack{&object};
    while (!stack.empty()) {
        GameObject* o = stack.back();
        stack.pop_back();
        subtree.push_back(o);
        for (auto* c : o->children_) stack.push_back(c);
    }
    for (GameObject* o : subtree) {
        o->destroying_ = true;
        for (auto& c : o->components_) {
            // Set before on_disable, so that a refresh from inside the hook cannot bring the
            // component back to life.
            c->destroyed_ = true;
            if (c->live_) {
                c->live_ = false;
                guarded(c.get(), "on_disable", [&] { c->on_disable(); });
            }
        }
    }
    for (GameObject* o : subtree) {
        for (auto& c : o->components_) {
            if (c->awoken_) guarded(c.get(), "on_destroy", [&] { c->on_destroy(); });
            scheduler_->forget(*c);
        }
        scheduler_->stop_object(*o);
    }
    std::vector<std::shared_ptr<Component>> removed;
    for (GameObject* o : subtree) {
        o->in_world_ = false;
        // kept_ holds plain pointers, which would dangle once the object is freed.
        std::erase(kept_, o);
        removed.insert(removed.end(), o->components_.begin(), o->components_.end());
    }
    // The hooks may have moved part of the tree under a surviving parent: no survivor may keep a
    // pointer to a removed object.
    for (GameObject* o : subtree)
        if (o->parent_ && o->parent_->in_world_) std::erase(o->parent_->children_, o);
    object.transform().forget_placement();
    object.parent_ = nullptr;
    forget_components(removed);
    // Comes last because objects_ may hold the final owner of the object, which the lines above
    // still use.
    std::erase_if(objects_, [](const std::shared_ptr<GameObject>& o) { return !o->in_world_; });
}

// roots() returns a copy, so the walk does not depend on the cached list. Marking the roots is
// enough, as their children go with them; objects queued earlier in the frame are flushed too.
void World::clear_scene() {
    for (GameObject* root : roots())
        if (!is_kept(*root)) mark_destroy(*root);
    flush_destroyed();
}

void World::dont_destroy_on_load(GameObject& object) {
    // The object itself is kept, not its former ancestor: a child is detached first and then
    // listed as a root of its own.
    GameObject* root = &object;
    if (object.parent_) {
        log().warning("engine", "keep across scene loads works on root objects only; '" + object.path() + "' is made a root");
        object.transform().set_parent(nullptr, true);
    }
    if (!is_kept(*root)) kept_.push_back(root);
}

// Matches listed roots only; a child of a kept object gives false, although it survives along with
// its root.
bool World::is_kept(const GameObject& object) const { return std::find(kept_.begin(), kept_.end(), &object) != kept_.end(); }

// Copies --------------------------------------------------------------------------------------

Ref<GameObject> World::instantiate(GameObject& original, GameObject* parent) { return SceneBuilder(*this).clone(original, parent); }

Ref<GameObject> World::instantiate(const PrefabRef& prefab, Vector3 position, Quaternion rotation, GameObject* parent) {
    if (!prefab) throw NullReferenceError("instantiate of an empty prefab");
    // A prefab that has a tape passes that and an empty JSON value; otherwise its JSON data is
    // copied. A prefab named "Door" gets the source name "prefabs/Door.json".
    SceneData data{prefab->name, "prefabs/" + prefab->name + ".json", prefab->tape ? nlohmann::json() : prefab->data, prefab->tape};
    GameObject* root = SceneBuilder(*this).build(data, parent);
    if (!root) return {};
    root->transform().set_position(position);
    root->transform().set_rotation(rotation);
    return root->ref();
}

// Finding -------------------------------------------------------------------------------------

namespace {
// Children go with a destroyed parent, so they are on their way out as well.
bool leaving(const GameObject& o) {
    // The walk starts at the object itself and is needed because mark_destroy flags only the
    // object it was given.
    for (const GameObject* p = &o; p; p = p->parent())
        if (p->destroying()) return true;
    return false;
}
}  // namespace

const std::vector<GameObject*>& World::tagged(std::string_view tag) const {
    const auto& all = order();  // first: a hierarchy change clears the lists and dirties the order
    if (auto found = tag_lists_.find(tag); found != tag_lists_.end()) return found->second;
    std::vector<GameObject*> list;
    for (auto* o : all)
        if (o->tag() == tag) list.push_back(o);
    // A tag without objects is stored as an empty list, so asking again does not scan. The
    // returned reference survives later insertions, but not the clearing of the lists.
    return tag_lists_.emplace(std::string(tag), std::move(list)).first->second;
}

Ref<GameObject> World::find_with_tag(std::string_view tag) const {
    // The cached list ignores state, so activity and pending destruction are tested on each call.
    for (auto* o : tagged(tag))
        if (o->active_in_hierarchy() && !leaving(*o)) return o->ref();
    return {};
}

std::vector<Ref<GameObject>> World::find_all_with_tag(std::string_view tag) const {
    std::vector<Ref<GameObject>> out;
    for (auto* o : tagged(tag))
        if (o->active_in_hierarchy() && !leaving(*o)) out.push_back(o->ref());
    return out;
}

Ref<GameObject> World::find_path(std::string_view path) const {
    // For "Level/Doors/Left" the root name is "Level" and find_child gets "Doors/Left". Without a
    // slash, substr runs to the end and the whole path is the root name.
    const auto slash = path.find('/');
    const std::string_view first = path.substr(0, slash);
    if (order_dirty_) rebuild_order();
    for (GameObject* o : roots_) {
        // Root names may repeat: if the rest of the path is not found under one, the next root of
        // that name is tried.
        if (o->name != first || o->destroying_) continue;
        if (slash == std::string_view::npos) return o->ref();
        if (GameObject* found = o->find_child(path.substr(slash + 1))) return found->ref();
    }
    return {};
}

Component* World::find_object_of_type(std::string_view type_name) const {
    for (auto* o : order())
        if (o->active_in_hierarchy())
            if (Component* c = o->find_component(type_name)) return c;
    return nullptr;
}

GameObject* World::find_by_id(std::uint64_t id) const {
    // A linear search in creation order that also finds inactive objects and those awaiting
    // removal.
    for (auto& o : objects_)
        if (o->id() == id) return o.get();
    return nullptr;
}

std::vector<GameObject*> World::roots() const {
    if (order_dirty_) rebuild_order();
    return roots_;
}

void World::rebuild_order() const {
    order_.clear();
    order_.reserve(objects_.size());
    roots_.clear();
    std::vector<GameObject*> stack;
    for (auto& o : objects_) {
        if (o->parent_) continue;
        roots_.push_back(o.get());
        stack.push_back(o.get());
        // Depth first, parent before children: a Door with children Handle and Lock, where Handle
        // holds a Spring, gives Door, Handle, Spring, Lock.
        while (!stack.empty()) {
            GameObject* n = stack.back();
            stack.pop_back();
            order_.push_back(n);
            for (auto it = n->children_.rbegin(); it != n->children_.rend(); ++it) stack.push_back(*it);
        }
    }
    order_dirty_ = false;
    // The physics lists are derived from this order, so each rebuild makes them stale.
    physics_lists_dirty_ = true;
}

// Apart from the order: finds rebuild the order after every change, and only the physics needs
// every component looked at.
void World::rebuild_physics_lists() const {
    const auto& all = order();
    colliders_.clear();
    bodies_.clear();
    for (GameObject* n : all)
        for (auto& c : n->components_) {
            // The static casts below do no check of their own, so the role must agree with the
            // component's real class.
            const PhysicsRole role = physics_role(*c);
            if (role == PhysicsRole::collider)
                colliders_.push_back(static_cast<Collider*>(c.get()));
            else if (role == PhysicsRole::body)
                bodies_.push_back(static_cast<Rigidbody*>(c.get()));
        }
    physics_lists_dirty_ = false;
}

const std::vector<GameObject*>& World::order() const {
    if (order_dirty_) rebuild_order();
    return order_;
}

std::vector<GameObject*> World::scene_order() const { return order(); }

const std::vector<Collider*>& World::colliders() const {
    // Both flags are needed: a structural change raises only order_dirty_, and
    // physics_lists_dirty_ follows when the order is rebuilt, perhaps by a find long before the
    // physics asks.
    if (order_dirty_ || physics_lists_dirty_) rebuild_physics_lists();
    return colliders_;
}

const std::vector<Rigidbody*>& World::rigidbodies() const {
    if (order_dirty_ || physics_lists_dirty_) rebuild_physics_lists();
    return bodies_;
}

// The frame -----------------------------------------------------------------------------------

template <class Fn>
void World::for_each_live(Hook hook, Fn&& fn) {
    // Only live, started components tick; most of a large scene (the levels not played) does not,
    // so the lists are kept and rebuilt after a change. Components added during the loop wait for
    // their start; removed ones stay until the end of the frame, so the pointers stay valid.
    if (ticking_dirty_) {
        for (auto& list : ticking_) list.clear();
        for (auto& c : components_) {
            if (!c->live_ || !c->started_) continue;
            // A component without a registered type cannot say which hooks it has, so it goes into
            // all three lists.
            const ComponentType* type = c->type_;
            if (!type || type->has_fixed_update) ticking_[static_cast<int>(Hook::fixed_update)].push_back(c.get());
            if (!type || type->has_update) ticking_[static_cast<int>(Hook::update)].push_back(c.get());
            if (!type || type->has_late_update) ticking_[static_cast<int>(Hook::late_update)].push_back(c.get());
        }
        ticking_dirty_ = false;
    }
    const auto& list = ticking_[static_cast<int>(hook)];
    // Hooks may raise ticking_dirty_ meanwhile, but the lists are rebuilt only at the start of a
    // later call, so this one stays unchanged during the loop.
    const std::size_t n = list.size();
    for (std::size_t i = 0; i < n; ++i) {
        Component* c = list[i];
        // Checked again because an earlier hook in this loop may have disabled or destroyed the
        // component.
        if (c->live_ && c->started_ && !c->destroyed_) fn(*c);
    }
}

void World::step(float real_dt) {
    // A negative time counts as zero, and a long stall is cut to max_delta, which also limits the
    // catch-up steps below. At scale 0.5, a 0.016 s frame advances scaled time by 0.008 s.
    time_.unscaled_delta_ = std::min(std::max(real_dt, 0.0f), Time::max_delta);
    time_.delta_ = time_.unscaled_delta_ * time_.scale_;
    time_.time_ += time_.delta_;
    time_.unscaled_ += time_.unscaled_delta_;
    ++time_.frame_;
    recorder_->set_clock(time_.time(), time_.frame_);

    // 1. other threads' work, input and interface events
    main_thread_queue().run_pending();
    input_->begin_frame();
    ui_->dispatch(*this);

    // 2. pending starts
    auto starting = std::move(pending_start_);
    // Components enabled by a start hook join this new queue and start in the next frame, so the
    // loop is bounded.
    pending_start_.clear();
    for (auto& weak : starting) {
        auto c = weak.lock();
        if (!c || c->destroyed_ || c->started_) continue;
        // start_pending_ is left set, so the next enable does not add a second entry.
        if (!c->live_) {
            pending_start_.push_back(weak);  // disabled before its start: waits for the next enable
            continue;
        }
        // Set before the hook, so a start that throws is not tried again.
        c->started_ = true;
        c->start_pending_ = false;
        ticking_dirty_ = true;
        guarded(c.get(), "start", [&] { c->start(); });
    }

    // 3. fixed steps
    time_.fixed_accumulator_ += time_.delta_;
    // With nothing left over, a 0.05 s frame runs two steps and carries 0.01 s; the next such
    // frame has 0.06 s and runs three. The small tolerance lets a sum that rounding left just
    // under a full step still count.
    while (time_.fixed_accumulator_ + 1e-6 >= Time::fixed_delta) {
        time_.fixed_accumulator_ -= Time::fixed_delta;
        for_each_live(Hook::fixed_update, [this](Component& c) { guarded(&c, "fixed_update", [&] { c.fixed_update(); }); });
        physics_->step(*this, Time::fixed_delta);
    }
    // A step taken through the tolerance can leave a tiny negative rest, which is dropped here.
    if (time_.fixed_accumulator_ < 0) time_.fixed_accumulator_ = 0;

    // 4. update
    for_each_live(Hook::update, [this](Component& c) { guarded(&c, "update", [&] { c.update(); }); });

    // 5. delayed calls, then routines
    scheduler_->run_due();

    // 6. late update
    for_each_live(Hook::late_update, [this](Component& c) { guarded(&c, "late_update", [&] { c.late_update(); }); });

    // 7. drawing
    if (draw_) draw_(*this);

    // 8. end of frame
    flush_destroyed();
    // Runs after the flush, so objects destroyed during the frame have had their hooks before a
    // scene change begins.
    scenes_->end_of_frame();
}

}  // namespace engine
