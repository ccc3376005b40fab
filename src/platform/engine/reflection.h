#pragma once
// Reflection: every component class lists its fields, methods and routines by name in one static
// function next to its declaration, so that scene files, delayed calls, messages, button bindings
// and scripts can reach them as plain strings.
//
//   void stationEntryExit::reflect(engine::TypeInfo<stationEntryExit>& t) {
//       t.field("is_train_check", &stationEntryExit::is_train_check)
//        .method("openstair", &stationEntryExit::openstair)
//        .routine("starttime", &stationEntryExit::starttime);
//   }
//   engine::types().add<stationEntryExit>("stationEntryExit");

#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <typeindex>
#include <vector>

#include <nlohmann/json_fwd.hpp>

#include "platform/engine/codec.h"
#include "platform/engine/component.h"
#include "platform/engine/object_arena.h"
#include "platform/engine/plain_codec.h"
#include "platform/engine/routine.h"
#include "platform/engine/value.h"

namespace engine {

using Json = nlohmann::json;

struct FieldInfo {
    std::string name;
    std::string kind;  // what a scene file must give, for messages ("a number", "an object reference")
    std::function<void(Component&, const Json&, LoadContext&)> read;
    /// Reads a value of the field's plain form straight from a tape; false, changing nothing, for
    /// any other form (then `read` decides). Null for kinds without a plain form.
    std::function<bool(Component&, JsonValue, LoadContext&)> read_plain;
    /// Writes the field's value of a component into `out`.
    std::function<void(const Component&, Json& out, SaveContext&)> write_to;
    /// For object or component reference fields: the referenced object, or nullptr (empty or dead).
    std::function<GameObject*(const Component&)> target;

    /// The field's value of a component, as scene data.
    [[nodiscard]] Json write(const Component& c, SaveContext& ctx) const;
};

struct MethodInfo {
    std::string name;
    ArgKind arg = ArgKind::none;
    std::function<void(Component&, const Value&)> call;
};

struct RoutineInfo {
    std::string name;
    std::function<Routine(Component&)> make;
};

class ComponentType {
public:
    std::string name;
    std::type_index type{typeid(void)};
    const ComponentType* base = nullptr;
    std::function<std::shared_ptr<Component>()> create;  // null for abstract types
    /// The same in an arena; null where only `create` is given (stand-ins made in tests).
    std::shared_ptr<Component> (*create_in)(ObjectArena&) = nullptr;
    std::vector<FieldInfo> fields;
    std::vector<MethodInfo> methods;
    std::vector<RoutineInfo> routines;
    /// Which per-frame hooks the class (or a base) overrides; the world calls only those, since
    /// most of a scene's components (shapes, colliders) have none.
    bool has_fixed_update = true, has_update = true, has_late_update = true;

    /// Looked up on this type, then its bases.
    [[nodiscard]] const FieldInfo* field(std::string_view n) const;
    [[nodiscard]] const MethodInfo* method(std::string_view n) const;
    [[nodiscard]] const RoutineInfo* routine(std::string_view n) const;
    /// True when this is `other` or derives from it.
    [[nodiscard]] bool is_a(const ComponentType& other) const;
    [[nodiscard]] bool is_a(std::string_view other_name) const;
};

/// Thrown when a method is called with an argument of the wrong kind.
class ArgumentError : public std::invalid_argument {
public:
    using std::invalid_argument::invalid_argument;
};
int arg_int(const Value& v);
float arg_float(const Value& v);
std::string arg_text(const Value& v);
Ref<GameObject> arg_object(const Value& v);
Ref<Component> arg_component(const Value& v);

/// The builder a class's reflect function fills in.
template <class T>
class TypeInfo {
public:
    explicit TypeInfo(ComponentType& type) : type_(type) {}

    /// A field that scene files may set, of any kind with a FieldCodec.
    template <class V>
    TypeInfo& field(std::string name, V T::*member) {
        FieldInfo f;
        f.name = std::move(name);
        f.kind = FieldCodec<V>::kind();
        f.read = [member](Component& c, const Json& j, LoadContext& ctx) { FieldCodec<V>::read(static_cast<T&>(c).*member, j, ctx); };
        if constexpr (has_plain_codec<V>)
            f.read_plain = [member](Component& c, JsonValue j, LoadContext& ctx) {
                return PlainCodec<V>::read(static_cast<T&>(c).*member, j, ctx);
            };
        f.write_to = [member](const Component& c, Json& out, SaveContext& ctx) {
            FieldCodec<V>::write(static_cast<const T&>(c).*member, out, ctx);
        };
        if constexpr (requires(const V& v) { FieldCodec<V>::target(v); })
            f.target = [member](const Component& c) { return FieldCodec<V>::target(static_cast<const T&>(c).*member); };
        type_.fields.push_back(std::move(f));
        return *this;
    }

    /// An integer field that scene data must keep within lowest..highest (a view or slot number).
    TypeInfo& field(std::string name, int T::*member, int lowest, int highest) {
        field(std::move(name), member);
        type_.fields.back().read = [member, lowest, highest](Component& c, const Json& j, LoadContext& ctx) {
            int v = 0;
            FieldCodec<int>::read(v, j, ctx);
            if (v < lowest || v > highest)
                throw FieldError("expected " + std::to_string(lowest) + " to " + std::to_string(highest) + ", got " + std::to_string(v));
            static_cast<T&>(c).*member = v;
        };
        type_.fields.back().read_plain = nullptr;
        return *this;
    }

    /// A field read and written through a getter and a setter (a clamping setter, a derived value).
    template <class G, class S>
    TypeInfo& property(std::string name, G (T::*getter)() const, void (T::*setter)(S)) {
        using V = std::remove_cvref_t<G>;
        FieldInfo f;
        f.name = std::move(name);
        f.kind = FieldCodec<V>::kind();
        f.read = [getter, setter](Component& c, const Json& j, LoadContext& ctx) {
            auto& self = static_cast<T&>(c);
            V v = (self.*getter)();
            FieldCodec<V>::read(v, j, ctx);
            (self.*setter)(std::move(v));
        };
        if constexpr (has_plain_codec<V>)
            f.read_plain = [getter, setter](Component& c, JsonValue j, LoadContext& ctx) {
                auto& self = static_cast<T&>(c);
                V v = (self.*getter)();
                if (!PlainCodec<V>::read(v, j, ctx)) return false;
                (self.*setter)(std::move(v));
                return true;
            };
        f.write_to = [getter](const Component& c, Json& out, SaveContext& ctx) {
            FieldCodec<V>::write((static_cast<const T&>(c).*getter)(), out, ctx);
        };
        type_.fields.push_back(std::move(f));
        return *this;
    }

    TypeInfo& method(std::string name, void (T::*fn)()) {
        return add_method(std::move(name), ArgKind::none, [fn](Component& c, const Value&) { (static_cast<T&>(c).*fn)(); });
    }
    TypeInfo& method(std::string name, void (T::*fn)(int)) {
        return add_method(std::move(name), ArgKind::integer, [fn](Component& c, const Value& v) { (static_cast<T&>(c).*fn)(arg_int(v)); });
    }
    TypeInfo& method(std::string name, void (T::*fn)(float)) {
        return add_method(std::move(name), ArgKind::floating,
                          [fn](Component& c, const Value& v) { (static_cast<T&>(c).*fn)(arg_float(v)); });
    }
    TypeInfo& method(std::string name, void (T::*fn)(std::string)) {
        return add_method(std::move(name), ArgKind::text, [fn](Component& c, const Value& v) { (static_cast<T&>(c).*fn)(arg_text(v)); });
    }
    TypeInfo& method(std::string name, void (T::*fn)(Ref<GameObject>)) {
        return add_method(std::move(name), ArgKind::object,
                          [fn](Component& c, const Value& v) { (static_cast<T&>(c).*fn)(arg_object(v)); });
    }
    template <class C>
    requires std::is_base_of_v<Component, C> TypeInfo& method(std::string name, void (T::*fn)(Ref<C>)) {
        return add_method(std::move(name), ArgKind::component,
                          [fn](Component& c, const Value& v) { (static_cast<T&>(c).*fn)(ref_cast<C>(arg_component(v))); });
    }
    TypeInfo& routine(std::string name, Routine (T::*fn)()) {
        type_.routines.push_back({std::move(name), [fn](Component& c) { return (static_cast<T&>(c).*fn)(); }});
        return *this;
    }

private:
    TypeInfo& add_method(std::string name, ArgKind kind, std::function<void(Component&, const Value&)> call) {
        type_.methods.push_back({std::move(name), kind, std::move(call)});
        return *this;
    }
    ComponentType& type_;
};

class TypeRegistry;

/// While it lives, a stand-in type holds a registered name (see TypeRegistry::override_type); on
/// destruction the type that held the name before, or none, holds it again.
class [[nodiscard]] TypeOverride {
public:
    TypeOverride(const TypeOverride&) = delete;
    TypeOverride& operator=(const TypeOverride&) = delete;
    ~TypeOverride();

private:
    friend class TypeRegistry;
    TypeOverride(TypeRegistry& registry, std::unique_ptr<ComponentType> stand_in);

    TypeRegistry& registry_;
    std::string name_;
    std::type_index stand_in_type_;
    std::unique_ptr<ComponentType> displaced_;  // the type that held the name, or null
    const ComponentType* displaced_by_type_;    // what the stand-in's C++ type was registered as, or null
};

/// Component types by exact name. Types live as long as the registry, so a component's type
/// stays good after an override that made it has ended.
class TypeRegistry {
public:
    /// Registers T under `name` (T::reflect fills in its fields); Base, when given, must be
    /// registered already. Registering the same name twice keeps the first.
    template <class T, class Base = void>
    ComponentType& add(std::string name) {
        if (auto* existing = find(name)) return const_cast<ComponentType&>(*existing);
        auto type = make<T, Base>(std::move(name));
        auto& ref = *type;
        by_type_[ref.type] = &ref;
        by_name_.emplace(ref.name, std::move(type));
        return ref;
    }
    /// Puts T under `name` for the lifetime of the returned guard, in place of the type that holds
    /// the name (or none), so that scene data naming it makes a T; for tests that stand in for a
    /// type. Base, when given, must be registered already; overrides end in reverse order.
    template <class T, class Base = void>
    TypeOverride override_type(std::string name) {
        return TypeOverride(*this, make<T, Base>(std::move(name)));
    }
    [[nodiscard]] const ComponentType* find(std::string_view name) const;
    /// The registered type of T; throws std::logic_error when T was never registered.
    template <class T>
    [[nodiscard]] const ComponentType& get() const {
        auto it = by_type_.find(std::type_index(typeid(T)));
        if (it == by_type_.end()) throw std::logic_error(std::string("component type not registered: ") + typeid(T).name());
        return *it->second;
    }
    [[nodiscard]] std::vector<std::string> names() const;

private:
    friend class TypeOverride;

    template <class T, class Base>
    std::unique_ptr<ComponentType> make(std::string name) const {
        auto type = std::make_unique<ComponentType>();
        type->name = std::move(name);
        type->type = std::type_index(typeid(T));
        if constexpr (!std::is_void_v<Base>) type->base = &get<Base>();
        if constexpr (!std::is_abstract_v<T>) {
            type->create = [] { return std::static_pointer_cast<Component>(std::make_shared<T>()); };
            type->create_in = [](ObjectArena& arena) { return std::static_pointer_cast<Component>(arena.make<T>()); };
        }
        // Without an override, &T::update names Component's own.
        type->has_fixed_update = !std::is_same_v<decltype(&T::fixed_update), void (Component::*)()>;
        type->has_update = !std::is_same_v<decltype(&T::update), void (Component::*)()>;
        type->has_late_update = !std::is_same_v<decltype(&T::late_update), void (Component::*)()>;
        TypeInfo<T> info(*type);
        T::reflect(info);
        return type;
    }

    std::map<std::string, std::unique_ptr<ComponentType>, std::less<>> by_name_;
    std::map<std::type_index, const ComponentType*> by_type_;
    std::vector<std::unique_ptr<ComponentType>> retired_;  // ended overrides, still named by their components
};

/// The process's component types.
TypeRegistry& types();

// Fields by name, for the callers that really only know a name (the autopilot, the headless
// script). Components of one library reach each other through their types instead.

/// The value of `c`'s field `name` (looked up on its type, then its bases) as scene JSON, with an
/// object or component reference written as the referenced object's path, or null when empty or
/// dead. std::nullopt when the type has no field of that name.
[[nodiscard]] std::optional<Json> field_value(const Component& c, std::string_view name);
/// The object `c`'s reference field `name` points to: nullptr when the reference is empty or dead,
/// std::nullopt when the type has no object or component reference field of that name. The
/// pointer is good for the current step only.
[[nodiscard]] std::optional<GameObject*> field_target(const Component& c, std::string_view name);

template <class T>
const ComponentType& component_type() {
    return types().get<T>();
}

/// Process-wide static fields (session flags) readable and writable by "Class.field".
class StaticFields {
public:
    /// Registers a field under "Class.field"; the field must outlive the registry (a static).
    void add(std::string qualified_name, bool* field);
    void add(std::string qualified_name, int* field);
    void add(std::string qualified_name, float* field);
    void add(std::string qualified_name, std::string* field);
    [[nodiscard]] bool has(std::string_view name) const { return entries_.find(name) != entries_.end(); }
    /// The current value; throws std::out_of_range for an unknown name.
    [[nodiscard]] Json get(std::string_view name) const;
    /// Sets from JSON of the field's kind; throws std::invalid_argument for the wrong kind.
    void set(std::string_view name, const Json& value);
    [[nodiscard]] std::vector<std::string> names() const;

private:
    struct Entry {
        std::function<void(Json& out)> get;
        std::function<void(const Json&)> set;
        std::string kind;
    };
    template <class V>
    void add_entry(std::string qualified_name, V* field);
    std::map<std::string, Entry, std::less<>> entries_;
};

StaticFields& statics();

}  // namespace engine
