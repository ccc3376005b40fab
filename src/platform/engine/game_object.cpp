/*
 * Keeps an object's place in the hierarchy, its active state and its components, and tells the
 * world when one of these changes in a way it must act on. A staged object has in_world_ false: it
 * counts as inactive, and its changes to components and active flag stay local.
 */
#include "platform/engine/game_object.h"

#include <atomic>

#include "platform/engine/log.h"
#include "platform/engine/reflection.h"
#include "platform/engine/world.h"

namespace engine {

namespace {
std::atomic<std::uint64_t> next_object_id{1};
}

// transform_ receives *this before id_, parent_ and children_ are initialised, so its constructor
// must not read them.
GameObject::GameObject(World& world, std::string name) : name(std::move(name)), world_(world), transform_(*this), id_(next_object_id++) {}

GameObject::~GameObject() = default;

bool GameObject::active_in_hierarchy() const {
    if (!in_world_) return false;
    for (const GameObject* o = this; o; o = o->parent_)
        if (!o->active_self_) return false;
    return true;
}

void GameObject::set_tag(std::string tag) {
    if (tag_ == tag) return;
    tag_ = std::move(tag);
    world_.forget_tag_lists();
}

// Compares the effective state before and after. Under an inactive parent both are false, so only
// the flag changes and the world is not notified.
void GameObject::set_active(bool active) {
    if (active_self_ == active) return;
    const bool before = active_in_hierarchy();
    active_self_ = active;
    if (in_world_ && before != active_in_hierarchy()) world_.on_active_changed(*this);
}

GameObject& GameObject::child(long long index) const { return *at(children_, index, "child of '" + name + "'"); }

// An empty path gives this object. For "a/b" the first pass finds "a" and strips two characters,
// the second finds "b" and stops. Among siblings of equal name the first one not being destroyed
// is taken, with no return to the others if the rest of the path fails.
GameObject* GameObject::find_child(std::string_view path) const {
    const GameObject* at_node = this;
    while (!path.empty()) {
        const auto slash = path.find('/');
        const std::string_view part = path.substr(0, slash);
        const GameObject* next = nullptr;
        for (auto* c : at_node->children_)
            if (c->name == part && !c->destroying_) {
                next = c;
                break;
            }
        if (!next) return nullptr;
        at_node = next;
        if (slash == std::string_view::npos) break;
        path.remove_prefix(slash + 1);
    }
    return const_cast<GameObject*>(at_node);
}

std::string GameObject::path() const { return parent_ ? parent_->path() + "/" + name : name; }

Ref<Component> GameObject::add_component(std::string_view type_name) {
    const ComponentType* type = types().find(type_name);
    if (!type || !type->create) return {};
    auto created = world_.make_component(*type);
    // Set before attach, because on an active object attach runs awake, which may already need the
    // type.
    created->type_ = type;
    attach(created);
    return Ref<Component>(created);
}

// Owner and list entry are in place before the world is told, so hooks that run during the attach
// can reach the object and find the component.
void GameObject::attach(std::shared_ptr<Component> component) {
    component->owner_ = this;
    components_.push_back(component);
    if (in_world_) world_.attach_component(*this, std::move(component));
}

Component* GameObject::find_component(std::string_view type_name) const {
    for (auto& c : components_)
        if (!c->destroyed() && c->type().is_a(type_name)) return c.get();
    return nullptr;
}

void GameObject::send_message(std::string_view method, bool required) {
    bool received = false;
    // Copy: a receiver may add or remove components.
    auto targets = components_;
    for (auto& c : targets) {
        if (c->destroyed()) continue;
        // A method that expects an argument does not count as a receiver. One that throws does,
        // since the flag is set before the call.
        if (const MethodInfo* m = c->type().method(method); m && m->arg == ArgKind::none) {
            received = true;
            world_.guarded(c.get(), method, [&] { m->call(*c, Value{}); });
        }
    }
    if (!received && required) log().error("engine", "SendMessage " + std::string(method) + " has no receiver on '" + path() + "'");
}

}  // namespace engine
