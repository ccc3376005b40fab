#pragma once
// How each kind of field value is read from scene data and written back. Reading is strict: a
// value of the wrong kind throws FieldError, which the scene loader reports with file, object and
// field.

#include <stdexcept>
#include <string>
#include <type_traits>
#include <vector>

#include <nlohmann/json.hpp>

#include "platform/engine/assets.h"
#include "platform/engine/event_list.h"
#include "platform/engine/game_object.h"
#include "platform/engine/ref.h"
#include "platform/math/color.h"
#include "platform/math/quaternion.h"
#include "platform/math/vector.h"

namespace engine {

class Component;
class GameObject;

/// A field value that cannot be used; the message says what was expected.
class FieldError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

/// Resolves references and assets while a scene or prefab is built.
class LoadContext {
public:
    virtual ~LoadContext() = default;
    /// The object that a reference value ({"ref": "id"}) names; throws FieldError when dangling.
    virtual GameObject& resolve(const nlohmann::json& reference) = 0;
    /// The object with that scene id; throws FieldError when there is none.
    virtual GameObject& resolve_id(const std::string& id) = 0;
    [[nodiscard]] virtual const AssetDatabase& assets() const = 0;
};

/// Turns object pointers back into reference values (copying an object tree).
class SaveContext {
public:
    virtual ~SaveContext() = default;
    [[nodiscard]] virtual nlohmann::json reference(const GameObject* object) = 0;
};

[[nodiscard]] std::string json_kind(const nlohmann::json& j);
[[noreturn]] void throw_expected(const char* expected, const nlohmann::json& got);
/// An integer that fits 32 bits; anything else throws FieldError (4294967297 never reads back as 1).
[[nodiscard]] int read_int(const nlohmann::json& j, const char* kind);
/// A number that fits a float (1e300 is refused, not read as infinity).
[[nodiscard]] float read_number(const nlohmann::json& j, const char* kind);

template <class V, class = void>
struct FieldCodec;

template <>
struct FieldCodec<bool> {
    static const char* kind() { return "a boolean"; }
    static void read(bool& v, const nlohmann::json& j, LoadContext&) {
        if (!j.is_boolean()) throw_expected(kind(), j);
        v = j.get<bool>();
    }
    static nlohmann::json write(bool v, SaveContext&) { return v; }
};

template <>
struct FieldCodec<int> {
    static const char* kind() { return "an integer"; }
    static void read(int& v, const nlohmann::json& j, LoadContext&) {
        v = read_int(j, kind());
    }
    static nlohmann::json write(int v, SaveContext&) { return v; }
};

template <>
struct FieldCodec<float> {
    static const char* kind() { return "a number"; }
    static void read(float& v, const nlohmann::json& j, LoadContext&) {
        v = read_number(j, kind());
    }
    static nlohmann::json write(float v, SaveContext&) { return v; }
};

template <>
struct FieldCodec<std::string> {
    static const char* kind() { return "a text"; }
    static void read(std::string& v, const nlohmann::json& j, LoadContext&) {
        if (!j.is_string()) throw_expected(kind(), j);
        v = j.get<std::string>();
    }
    static nlohmann::json write(const std::string& v, SaveContext&) { return v; }
};

template <class E>
struct FieldCodec<E, std::enable_if_t<std::is_enum_v<E>>> {
    static const char* kind() { return "an integer"; }
    static void read(E& v, const nlohmann::json& j, LoadContext&) {
        v = static_cast<E>(read_int(j, kind()));
    }
    static nlohmann::json write(E v, SaveContext&) { return static_cast<int>(v); }
};


template <>
struct FieldCodec<Vector2> {
    static const char* kind() { return "an array of 2 numbers"; }
    static void read(Vector2& v, const nlohmann::json& j, LoadContext&) {
        if (!j.is_array() || j.size() != 2) throw_expected(kind(), j);
        v = {read_number(j[0], kind()), read_number(j[1], kind())};
    }
    static nlohmann::json write(Vector2 v, SaveContext&) { return {v.x, v.y}; }
};

template <>
struct FieldCodec<Vector3> {
    static const char* kind() { return "an array of 3 numbers"; }
    static void read(Vector3& v, const nlohmann::json& j, LoadContext&) {
        if (!j.is_array() || j.size() != 3) throw_expected(kind(), j);
        v = {read_number(j[0], kind()), read_number(j[1], kind()), read_number(j[2], kind())};
    }
    static nlohmann::json write(Vector3 v, SaveContext&) { return {v.x, v.y, v.z}; }
};

/// Rotations are written as Euler angles in degrees.
template <>
struct FieldCodec<Quaternion> {
    static const char* kind() { return "an array of 3 angles"; }
    static void read(Quaternion& v, const nlohmann::json& j, LoadContext& ctx) {
        Vector3 e;
        FieldCodec<Vector3>::read(e, j, ctx);
        v = Quaternion::euler(e);
    }
    static nlohmann::json write(const Quaternion& v, SaveContext& ctx) { return FieldCodec<Vector3>::write(v.euler_angles(), ctx); }
};

template <>
struct FieldCodec<Color> {
    static const char* kind() { return "an array of 3 or 4 numbers 0..1"; }
    static void read(Color& v, const nlohmann::json& j, LoadContext&) {
        if (!j.is_array() || (j.size() != 3 && j.size() != 4)) throw_expected(kind(), j);
        v = {read_number(j[0], kind()), read_number(j[1], kind()), read_number(j[2], kind()), j.size() == 4 ? read_number(j[3], kind()) : 1.0f};
    }
    static nlohmann::json write(Color v, SaveContext&) { return {v.r, v.g, v.b, v.a}; }
};

template <>
struct FieldCodec<Ref<GameObject>> {
    static const char* kind() { return "an object reference {\"ref\": id} or null"; }
    static void read(Ref<GameObject>& v, const nlohmann::json& j, LoadContext& ctx);
    static nlohmann::json write(const Ref<GameObject>& v, SaveContext& ctx);
    static GameObject* target(const Ref<GameObject>& v) { return v.get(); }
};

template <class C>
struct FieldCodec<Ref<C>, std::enable_if_t<std::is_base_of_v<Component, C>>> {
    static const char* kind() { return "a component reference {\"ref\": id} or null"; }
    /// {"ref": id} is the object's first component of the field's type; {"ref": id, "index": n}
    /// its n-th (from 0), for objects that carry several.
    static void read(Ref<C>& v, const nlohmann::json& j, LoadContext& ctx) {
        if (j.is_null()) { v.reset(); return; }
        GameObject& object = ctx.resolve(j);
        if (j.contains("index")) {
            const auto& n = j["index"];
            if (!n.is_number_integer() || n.get<long long>() < 0) throw_expected("an index of 0 or more", n);
            const auto all = object.get_components<C>();
            if (n.get<long long>() >= static_cast<long long>(all.size()))
                throw FieldError("object '" + object.name + "' has " + std::to_string(all.size()) + " components of the field's type, no index " +
                                 n.dump());
            v = all[n.get<std::size_t>()];
            return;
        }
        v = object.get_component<C>();
        if (!v) throw FieldError("object '" + object.name + "' has no component of the field's type");
    }
    static nlohmann::json write(const Ref<C>& v, SaveContext& ctx) {
        if (!v) return nullptr;
        nlohmann::json j = ctx.reference(&v->game_object());
        const auto all = v->game_object().template get_components<C>();
        for (std::size_t i = 1; i < all.size(); ++i)
            if (all[i] == v) j["index"] = i;
        return j;
    }
    static GameObject* target(const Ref<C>& v) { return v ? &v->game_object() : nullptr; }
};

template <>
struct FieldCodec<ClipRef> {
    static const char* kind() { return "an audio clip name or null"; }
    static void read(ClipRef& v, const nlohmann::json& j, LoadContext& ctx);
    static nlohmann::json write(const ClipRef& v, SaveContext&) { return v ? nlohmann::json(v->name) : nlohmann::json(nullptr); }
};

template <>
struct FieldCodec<MaterialRef> {
    static const char* kind() { return "a material name or null"; }
    static void read(MaterialRef& v, const nlohmann::json& j, LoadContext& ctx);
    static nlohmann::json write(const MaterialRef& v, SaveContext&) { return v ? nlohmann::json(v->name) : nlohmann::json(nullptr); }
};

template <>
struct FieldCodec<PrefabRef> {
    static const char* kind() { return "a prefab name or null"; }
    static void read(PrefabRef& v, const nlohmann::json& j, LoadContext& ctx);
    static nlohmann::json write(const PrefabRef& v, SaveContext&) { return v ? nlohmann::json(v->name) : nlohmann::json(nullptr); }
};

template <>
struct FieldCodec<Sprite> {
    static const char* kind() { return "a sprite name"; }
    static void read(Sprite& v, const nlohmann::json& j, LoadContext&) {
        if (j.is_null()) { v = {}; return; }
        if (!j.is_string()) throw_expected(kind(), j);
        v.name = j.get<std::string>();
    }
    static nlohmann::json write(const Sprite& v, SaveContext&) { return v.name; }
};

template <>
struct FieldCodec<Texture> {
    static const char* kind() { return "a texture name"; }
    static void read(Texture& v, const nlohmann::json& j, LoadContext&) {
        if (j.is_null()) { v = {}; return; }
        if (!j.is_string()) throw_expected(kind(), j);
        v.name = j.get<std::string>();
    }
    static nlohmann::json write(const Texture& v, SaveContext&) { return v.name; }
};

template <>
struct FieldCodec<EventList> {
    static const char* kind() { return "an array of bindings {\"target\", \"type\", \"method\", \"arg\"}"; }
    static void read(EventList& v, const nlohmann::json& j, LoadContext& ctx);
    static nlohmann::json write(const EventList& v, SaveContext& ctx);
};

template <class V>
struct FieldCodec<std::vector<V>> {
    static std::string kind_text() { return std::string("an array of ") + FieldCodec<V>::kind(); }
    static const char* kind() {
        static const std::string k = kind_text();
        return k.c_str();
    }
    static void read(std::vector<V>& v, const nlohmann::json& j, LoadContext& ctx) {
        if (!j.is_array()) throw_expected(kind(), j);
        std::vector<V> out;
        out.reserve(j.size());
        for (std::size_t i = 0; i < j.size(); ++i) {
            V element{};
            try {
                FieldCodec<V>::read(element, j[i], ctx);
            } catch (const FieldError& e) {
                throw FieldError("element " + std::to_string(i) + ": " + e.what());
            }
            out.push_back(std::move(element));
        }
        v = std::move(out);
    }
    static nlohmann::json write(const std::vector<V>& v, SaveContext& ctx) {
        auto out = nlohmann::json::array();
        for (const auto& e : v) out.push_back(FieldCodec<V>::write(e, ctx));
        return out;
    }
};

}  // namespace engine
