/*
 * Resolves names to component types, members and static fields, and turns values into JSON or
 * typed arguments. A member lookup starts at the component's own type and follows the base links
 * upward, then the caller uses the function stored in the entry it found. The type registry is one
 * shared object with two indexes, by name and by C++ type, which an override changes together and
 * restores together. Static fields go through a separate shared table whose entries read and write
 * the registered variables directly.
 */
#include "platform/engine/reflection.h"

#include <fmt/format.h>
#include <nlohmann/json.hpp>

#include "platform/engine/game_object.h"

namespace engine {

namespace {
// Linear search that returns a pointer into the list itself, so the result is good only while that
// list isn't resized.
template <class List>
auto* find_named(const List& list, std::string_view name) {
    for (auto& item : list)
        if (item.name == name) return &item;
    // The operand of decltype is never evaluated, so naming front() is fine even when the list is
    // empty.
    return static_cast<decltype(&list.front())>(nullptr);
}
}  // namespace

// The nearest class wins: a field declared on a derived type hides one of the same name on its
// base.
const FieldInfo* ComponentType::field(std::string_view n) const {
    for (const ComponentType* t = this; t; t = t->base)
        if (auto* f = find_named(t->fields, n)) return f;
    return nullptr;
}

const MethodInfo* ComponentType::method(std::string_view n) const {
    for (const ComponentType* t = this; t; t = t->base)
        if (auto* m = find_named(t->methods, n)) return m;
    return nullptr;
}

const RoutineInfo* ComponentType::routine(std::string_view n) const {
    for (const ComponentType* t = this; t; t = t->base)
        if (auto* r = find_named(t->routines, n)) return r;
    return nullptr;
}

bool ComponentType::is_a(const ComponentType& other) const {
    for (const ComponentType* t = this; t; t = t->base)
        if (t == &other) return true;
    return false;
}

bool ComponentType::is_a(std::string_view other_name) const {
    for (const ComponentType* t = this; t; t = t->base)
        if (t->name == other_name) return true;
    return false;
}

const ComponentType* TypeRegistry::find(std::string_view name) const {
    auto it = by_name_.find(name);
    return it == by_name_.end() ? nullptr : it->second.get();
}

std::vector<std::string> TypeRegistry::names() const {
    std::vector<std::string> out;
    for (auto& [name, type] : by_name_) out.push_back(name);
    return out;
}

TypeOverride::TypeOverride(TypeRegistry& registry, std::unique_ptr<ComponentType> stand_in)
    : registry_(registry), name_(stand_in->name), stand_in_type_(stand_in->type) {
    auto named = registry_.by_name_.find(name_);
    // Moving the old type out leaves a null entry under the name until the last line of this
    // constructor fills it.
    displaced_ = named == registry_.by_name_.end() ? nullptr : std::move(named->second);
    auto typed = registry_.by_type_.find(stand_in_type_);
    displaced_by_type_ = typed == registry_.by_type_.end() ? nullptr : typed->second;
    // Must come before the move below, which empties stand_in.
    registry_.by_type_[stand_in_type_] = stand_in.get();
    registry_.by_name_[name_] = std::move(stand_in);
}

TypeOverride::~TypeOverride() {
    auto named = registry_.by_name_.find(name_);
    registry_.retired_.push_back(std::move(named->second));
    if (displaced_)
        named->second = std::move(displaced_);
    else
        registry_.by_name_.erase(named);
    if (displaced_by_type_)
        registry_.by_type_[stand_in_type_] = displaced_by_type_;
    else
        registry_.by_type_.erase(stand_in_type_);
}

// Built on first call, so registration can run during static initialisation whatever the order of
// the source files.
TypeRegistry& types() {
    static TypeRegistry registry;
    return registry;
}

std::optional<Json> field_value(const Component& c, std::string_view name) {
    const FieldInfo* f = c.type().field(name);
    if (!f) return std::nullopt;
    // Writes an object reference as its path instead of whatever form a scene save would use; a
    // null object becomes JSON null.
    struct ByPath : SaveContext {
        Json reference(const GameObject* o) override { return o ? Json(o->path()) : Json(nullptr); }
    } by_path;
    return f->write(c, by_path);
}

std::optional<GameObject*> field_target(const Component& c, std::string_view name) {
    const FieldInfo* f = c.type().field(name);
    // A field added through property() has no target function, so it gives nullopt here even if
    // its value is a reference.
    if (!f || !f->target) return std::nullopt;
    return f->target(c);
}

int arg_int(const Value& v) {
    if (auto* i = v.get_if<int>()) return *i;
    throw ArgumentError("expected an integer argument, got " + v.to_string());
}

// Widens an integer, so 3 arrives as 3.0f; arg_int does not do the reverse and throws for 3.0f.
float arg_float(const Value& v) {
    if (auto* f = v.get_if<float>()) return *f;
    if (auto* i = v.get_if<int>()) return static_cast<float>(*i);
    throw ArgumentError("expected a number argument, got " + v.to_string());
}

std::string arg_text(const Value& v) {
    if (auto* s = v.get_if<std::string>()) return *s;
    throw ArgumentError("expected a text argument, got " + v.to_string());
}

// An empty value counts as a null reference, whereas any other kind, such as a text, throws.
Ref<GameObject> arg_object(const Value& v) {
    if (auto* o = v.get_if<Ref<GameObject>>()) return *o;
    if (v.empty()) return {};
    throw ArgumentError("expected an object argument, got " + v.to_string());
}

Ref<Component> arg_component(const Value& v) {
    if (auto* c = v.get_if<Ref<Component>>()) return *c;
    if (v.empty()) return {};
    throw ArgumentError("expected a component argument, got " + v.to_string());
}

std::string Value::to_string() const {
    struct Visitor {
        std::string operator()(std::monostate) const { return "nothing"; }
        std::string operator()(bool b) const { return b ? "true" : "false"; }
        std::string operator()(int i) const { return std::to_string(i); }
        std::string operator()(float f) const { return fmt::format("{}", f); }
        std::string operator()(const std::string& s) const { return "\"" + s + "\""; }
        // A dead handle tests false just as an empty one does, so both print as null and path() is
        // never called on a destroyed object.
        std::string operator()(const Ref<GameObject>& o) const { return o ? "@" + o->path() : "null"; }
        std::string operator()(const Ref<Component>& c) const {
            return c ? "@" + c->game_object().path() + " (" + std::string(c->type_name()) + ")" : "null";
        }
    };
    return std::visit(Visitor{}, data);
}

std::string_view to_string(ArgKind kind) {
    switch (kind) {
        case ArgKind::none: return "no argument";
        case ArgKind::integer: return "an integer";
        case ArgKind::floating: return "a number";
        case ArgKind::text: return "a text";
        case ArgKind::object: return "an object";
        case ArgKind::component: return "a component";
    }
    return "no argument";
}

Json FieldInfo::write(const Component& c, SaveContext& ctx) const {
    Json out;
    write_to(c, out, ctx);
    return out;
}

// The closures hold the bare pointer, so reads and writes act on the variable's value at that
// moment. Adding a name again replaces its earlier entry.
template <class V>
void StaticFields::add_entry(std::string qualified_name, V* field) {
    Entry e;
    e.get = [field](Json& out) { out = *field; };
    e.set = [field](const Json& j) { *field = j.get<V>(); };
    e.kind = FieldCodec<V>::kind();
    entries_[std::move(qualified_name)] = std::move(e);
}

void StaticFields::add(std::string qualified_name, bool* field) { add_entry(std::move(qualified_name), field); }
void StaticFields::add(std::string qualified_name, int* field) { add_entry(std::move(qualified_name), field); }
void StaticFields::add(std::string qualified_name, float* field) { add_entry(std::move(qualified_name), field); }
void StaticFields::add(std::string qualified_name, std::string* field) { add_entry(std::move(qualified_name), field); }

Json StaticFields::get(std::string_view name) const {
    auto it = entries_.find(name);
    if (it == entries_.end()) throw std::out_of_range("no static field " + std::string(name));
    Json out;
    it->second.get(out);
    return out;
}

void StaticFields::set(std::string_view name, const Json& value) {
    auto it = entries_.find(name);
    if (it == entries_.end()) throw std::out_of_range("no static field " + std::string(name));
    // The present value, converted to JSON, shows which kind the field accepts. A float field
    // holding 1.5 takes the integer 2, but an int field holding 1 refuses 2.0, and neither takes a
    // text. The check runs before the setter, so a refused value leaves the field unchanged.
    const Json current = get(name);
    const bool same_kind = (current.is_boolean() && value.is_boolean()) || (current.is_number_integer() && value.is_number_integer()) ||
                           (current.is_number_float() && value.is_number()) || (current.is_string() && value.is_string());
    if (!same_kind) throw std::invalid_argument(std::string(name) + " expects " + it->second.kind + ", got " + value.dump());
    it->second.set(value);
}

std::vector<std::string> StaticFields::names() const {
    std::vector<std::string> out;
    for (auto& [name, e] : entries_) out.push_back(name);
    return out;
}

StaticFields& statics() {
    static StaticFields fields;
    return fields;
}

}  // namespace engine
