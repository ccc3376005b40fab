#pragma once
// The base of every component. The engine calls the virtual hooks in a fixed order:
//   awake (once, when the object is first active in the hierarchy)
//   on_enable (after awake, and whenever it becomes active and enabled again)
//   start (once, at the next update phase after it was first enabled, before its first update)
//   fixed_update (every physics step), update (every frame), late_update (after delayed calls)
//   on_disable (when it stops being active and enabled, and before destroy), on_destroy.
// Every hook runs inside a catch: an exception ends that hook only and is logged with the
// component's type and object.

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <typeinfo>
#include <vector>

#include "platform/engine/ref.h"
#include "platform/engine/routine.h"

namespace engine {

class Collider;
class ComponentType;
class GameObject;
class Transform;
class World;
struct Value;

class Component : public std::enable_shared_from_this<Component> {
public:
    Component() = default;
    virtual ~Component() = default;
    Component(const Component&) = delete;
    Component& operator=(const Component&) = delete;

    [[nodiscard]] GameObject& game_object() const;
    [[nodiscard]] Transform& transform() const;
    [[nodiscard]] World& world() const;
    /// The registered type (name, fields, methods).
    [[nodiscard]] const ComponentType& type() const { return *type_; }
    [[nodiscard]] std::string_view type_name() const;
    [[nodiscard]] Ref<Component> ref() { return Ref<Component>(shared_from_this()); }
    template <class T>
    [[nodiscard]] Ref<T> ref_as() {
        return Ref<T>(std::static_pointer_cast<T>(shared_from_this()));
    }

    [[nodiscard]] bool enabled() const { return enabled_; }
    /// Enables or disables; on_enable / on_disable follow at once when the object is active.
    void set_enabled(bool on);
    /// Enabled, and its object active in the hierarchy.
    [[nodiscard]] bool is_active_and_enabled() const { return live_; }
    [[nodiscard]] bool destroyed() const { return destroyed_; }

    // Hooks. Overrides do not need to call the base.
    virtual void awake() {}
    virtual void on_enable() {}
    virtual void start() {}
    virtual void update() {}
    virtual void fixed_update() {}
    virtual void late_update() {}
    virtual void on_disable() {}
    virtual void on_destroy() {}
    virtual void on_trigger_enter(Collider&) {}
    virtual void on_trigger_exit(Collider&) {}

    // Timing, by registered method or routine name, on scaled time.
    /// Calls the registered method `method` after `delay` seconds; fires even while the object is
    /// inactive, and is cancelled only when this component is destroyed or by cancel_invoke.
    void invoke(std::string_view method, float delay);
    /// Calls `method` after `delay` and then every `rate` seconds.
    void invoke_repeating(std::string_view method, float delay, float rate);
    /// Cancels pending calls of `method` (all of this component's calls when empty).
    void cancel_invoke(std::string_view method = {});
    [[nodiscard]] bool is_invoking(std::string_view method = {}) const;
    /// Starts the registered routine `name`; its first segment runs at once. On an inactive object
    /// it logs an error and does nothing.
    void start_routine(std::string_view name);
    /// Starts a routine object made by calling a routine member directly.
    void start_routine(Routine routine, std::string_view name = {});
    /// Stops this component's routines started under `name`.
    void stop_routine(std::string_view name);
    void stop_all_routines();

    /// Calls the registered method with no argument; false when it has none.
    bool call(std::string_view method);
    /// Calls a registered method with one argument of the kind it expects.
    bool call(std::string_view method, const Value& argument);

    // Shortcuts to the world's time.
    [[nodiscard]] float delta_time() const;
    [[nodiscard]] float time() const;

private:
    friend class World;
    friend class GameObject;
    friend class SceneBuilder;
    template <class>
    friend class TypeInfo;
    const ComponentType* type_ = nullptr;
    GameObject* owner_ = nullptr;
    bool enabled_ = true;
    bool awoken_ = false;
    bool started_ = false;
    bool start_pending_ = false;
    bool live_ = false;       // last notified active-and-enabled state
    bool destroyed_ = false;  // destroy requested
    bool removed_ = false;    // taken out of the world at the end of a frame
};

/// One answer per dynamic type, remembered by a small table per thread and answer kind: scans over
/// thousands of components (finds by type, the scene order) then pay for a dynamic_cast once per
/// type instead of once per component. Zero-initialised storage only, so a thread_local costs no
/// guard.
template <class Answer>
struct TypeMemo {
    struct Place {
        const std::type_info* type;
        Answer answer;
    };
    Place places[64];

    /// The answer for `type`, worked out by `work()` when not remembered.
    template <class Work>
    Answer get(const std::type_info& type, Work&& work) {
        Place& p = places[(reinterpret_cast<std::uintptr_t>(&type) >> 4) % 64];
        if (p.type != &type) p = {&type, work()};
        return p.answer;
    }
};

/// `c` as a T when its dynamic type is (or derives from) T, else nullptr; as dynamic_cast.
template <class T>
[[nodiscard]] T* component_cast(Component* c) {
    if constexpr (std::is_base_of_v<Component, T>) {
        thread_local TypeMemo<bool> is_t;
        if (!c) return nullptr;
        return is_t.get(typeid(*c), [c] { return dynamic_cast<T*>(c) != nullptr; }) ? static_cast<T*>(c) : nullptr;
    } else {
        return dynamic_cast<T*>(c);
    }
}

}  // namespace engine

// The accessors every hook uses, inline: the object is complete here (each header includes the
// other after its own class).
#include "platform/engine/game_object.h"

namespace engine {

inline GameObject& Component::game_object() const {
    if (!owner_) throw NullReferenceError("component is not attached to an object");
    return *owner_;
}
inline Transform& Component::transform() const { return game_object().transform(); }
inline World& Component::world() const { return game_object().world(); }

}  // namespace engine
