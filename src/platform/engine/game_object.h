#pragma once
// A scene object: name, tag, active flag, a place in the hierarchy, a transform and components.
// Objects are owned by the world; hold them through Ref<GameObject>.

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/engine/ref.h"
#include "platform/engine/transform.h"

namespace engine {

class Component;
class ComponentType;
class World;
template <class T>
const ComponentType& component_type();

class GameObject : public std::enable_shared_from_this<GameObject> {
public:
    GameObject(World& world, std::string name);
    ~GameObject();
    GameObject(const GameObject&) = delete;
    GameObject& operator=(const GameObject&) = delete;

    std::string name;
    /// The object's tag ("Untagged" unless set).
    [[nodiscard]] const std::string& tag() const { return tag_; }
    /// Replaces the tag; the world's tag finds see it at once.
    void set_tag(std::string tag);

    [[nodiscard]] World& world() const { return world_; }
    [[nodiscard]] Transform& transform() { return transform_; }
    [[nodiscard]] const Transform& transform() const { return transform_; }
    [[nodiscard]] Ref<GameObject> ref() { return Ref<GameObject>(shared_from_this()); }
    /// Unique for the life of the process; never reused.
    [[nodiscard]] std::uint64_t id() const { return id_; }

    /// The object's own flag.
    [[nodiscard]] bool active_self() const { return active_self_; }
    /// True when this object and all its ancestors are active (and it is in the world).
    [[nodiscard]] bool active_in_hierarchy() const;
    /// Sets the own flag; enable and disable notifications run at once for the whole subtree.
    void set_active(bool active);
    [[nodiscard]] bool compare_tag(std::string_view t) const { return tag_ == t; }

    [[nodiscard]] GameObject* parent() const { return parent_; }
    [[nodiscard]] const std::vector<GameObject*>& children() const { return children_; }
    /// Child number `index`; throws IndexError when out of range.
    [[nodiscard]] GameObject& child(long long index) const;
    /// Descendant by a "/"-separated path of names, or nullptr (inactive ones included).
    [[nodiscard]] GameObject* find_child(std::string_view path) const;
    /// Names from the root joined with "/".
    [[nodiscard]] std::string path() const;

    /// Adds a component of type T (registered with the type registry); on an active object its
    /// awake and on-enable run before this returns.
    template <class T>
    Ref<T> add_component();
    /// Adds a component by its registered type name; empty handle for an unknown name.
    Ref<Component> add_component(std::string_view type_name);

    /// First component of type T on this object (enabled or not), or empty.
    template <class T>
    [[nodiscard]] Ref<T> get_component() const;
    template <class T>
    [[nodiscard]] std::vector<Ref<T>> get_components() const;
    /// First T on this object or its active descendants, depth first; inactive objects are skipped
    /// unless include_inactive.
    template <class T>
    [[nodiscard]] Ref<T> get_component_in_children(bool include_inactive = false) const;
    template <class T>
    [[nodiscard]] std::vector<Ref<T>> get_components_in_children(bool include_inactive = false) const;
    [[nodiscard]] const std::vector<std::shared_ptr<Component>>& components() const { return components_; }
    /// First component whose registered type is `type_name` (or derives from it), or nullptr.
    [[nodiscard]] Component* find_component(std::string_view type_name) const;

    /// Calls the registered method `method` on every component that has one. With `required`, an
    /// object without any receiver logs an error.
    void send_message(std::string_view method, bool required = true);

    /// True once destroy was requested (the object is removed at the end of the frame).
    [[nodiscard]] bool destroying() const { return destroying_; }

private:
    friend class World;
    friend class Transform;
    friend class Component;
    friend class SceneBuilder;
    void attach(std::shared_ptr<Component> component);

    World& world_;
    std::string tag_ = "Untagged";
    Transform transform_;
    std::uint64_t id_;
    bool active_self_ = true;
    bool in_world_ = false;  // staged objects (being built) are not in the world yet
    bool destroying_ = false;
    GameObject* parent_ = nullptr;
    std::vector<GameObject*> children_;
    std::vector<std::shared_ptr<Component>> components_;
};

}  // namespace engine

#include "platform/engine/component.h"

namespace engine {

template <class T>
Ref<T> GameObject::get_component() const {
    for (auto& c : components_)
        if (T* t = component_cast<T>(c.get()); t && !c->destroyed()) return Ref<T>(std::shared_ptr<T>(c, t));
    return {};
}

template <class T>
std::vector<Ref<T>> GameObject::get_components() const {
    std::vector<Ref<T>> out;
    for (auto& c : components_)
        if (T* t = component_cast<T>(c.get()); t && !c->destroyed()) out.emplace_back(std::shared_ptr<T>(c, t));
    return out;
}

template <class T>
Ref<T> GameObject::get_component_in_children(bool include_inactive) const {
    if (!include_inactive && !active_in_hierarchy()) return {};
    if (auto r = get_component<T>()) return r;
    for (auto* child : children_)
        if (auto r = child->get_component_in_children<T>(include_inactive)) return r;
    return {};
}

template <class T>
std::vector<Ref<T>> GameObject::get_components_in_children(bool include_inactive) const {
    std::vector<Ref<T>> out;
    if (!include_inactive && !active_in_hierarchy()) return out;
    for (auto& r : get_components<T>()) out.push_back(r);
    for (auto* child : children_)
        for (auto& r : child->get_components_in_children<T>(include_inactive)) out.push_back(r);
    return out;
}

template <class T>
Ref<T> GameObject::add_component() {
    auto created = std::make_shared<T>();
    created->type_ = &component_type<T>();
    attach(created);
    return Ref<T>(created);
}

}  // namespace engine
