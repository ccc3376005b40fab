#pragma once
// How each kind of field value is read from scene data and written back. Reading is strict: a
// value of the wrong kind throws FieldError, which the scene loader reports with file, object and
// field.
//
// Only the JSON library's declarations are needed here, so that every component's reflect function
// compiles without the library itself: the codecs of plain kinds are defined in codec.cpp, and the
// templates (enumerations, component references, arrays) work through the helpers declared below.
// A codec writes into `out`, a value the caller owns.

#include <cstddef>
#include <stdexcept>
#include <string>
#include <type_traits>
#include <vector>

#include <nlohmann/json_fwd.hpp>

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
    static void read(bool& v, const nlohmann::json& j, LoadContext& ctx);
    static void write(bool v, nlohmann::json& out, SaveContext& ctx);
};

template <>
struct FieldCodec<int> {
    static const char* kind() { return "an integer"; }
    static void read(int& v, const nlohmann::json& j, LoadContext& ctx);
    static void write(int v, nlohmann::json& out, SaveContext& ctx);
};

template <>
struct FieldCodec<float> {
    static const char* kind() { return "a number"; }
    static void read(float& v, const nlohmann::json& j, LoadContext& ctx);
    static void write(float v, nlohmann::json& out, SaveContext& ctx);
};

template <>
struct FieldCodec<std::string> {
    static const char* kind() { return "a text"; }
    static void read(std::string& v, const nlohmann::json& j, LoadContext& ctx);
    static void write(const std::string& v, nlohmann::json& out, SaveContext& ctx);
};

/// Enumerations are stored as their integer values.
template <class E>
struct FieldCodec<E, std::enable_if_t<std::is_enum_v<E>>> {
    static const char* kind() { return FieldCodec<int>::kind(); }
    static void read(E& v, const nlohmann::json& j, LoadContext&) { v = static_cast<E>(read_int(j, kind())); }
    static void write(E v, nlohmann::json& out, SaveContext& ctx) { FieldCodec<int>::write(static_cast<int>(v), out, ctx); }
};

template <>
struct FieldCodec<Vector2> {
    static const char* kind() { return "an array of 2 numbers"; }
    static void read(Vector2& v, const nlohmann::json& j, LoadContext& ctx);
    static void write(Vector2 v, nlohmann::json& out, SaveContext& ctx);
};

template <>
struct FieldCodec<Vector3> {
    static const char* kind() { return "an array of 3 numbers"; }
    static void read(Vector3& v, const nlohmann::json& j, LoadContext& ctx);
    static void write(Vector3 v, nlohmann::json& out, SaveContext& ctx);
};

/// Rotations are written as Euler angles in degrees.
template <>
struct FieldCodec<Quaternion> {
    static const char* kind() { return "an array of 3 angles"; }
    static void read(Quaternion& v, const nlohmann::json& j, LoadContext& ctx);
    static void write(const Quaternion& v, nlohmann::json& out, SaveContext& ctx);
};

template <>
struct FieldCodec<Color> {
    static const char* kind() { return "an array of 3 or 4 numbers 0..1"; }
    static void read(Color& v, const nlohmann::json& j, LoadContext& ctx);
    static void write(Color v, nlohmann::json& out, SaveContext& ctx);
};

template <>
struct FieldCodec<Ref<GameObject>> {
    static const char* kind() { return "an object reference {\"ref\": id} or null"; }
    static void read(Ref<GameObject>& v, const nlohmann::json& j, LoadContext& ctx);
    static void write(const Ref<GameObject>& v, nlohmann::json& out, SaveContext& ctx);
    static GameObject* target(const Ref<GameObject>& v) { return v.get(); }
};

/// True for a JSON null.
[[nodiscard]] bool is_null(const nlohmann::json& j);
/// The "index" of a component reference {"ref": id, "index": n}: -1 without one; throws FieldError
/// unless it is an integer of 0 or more.
[[nodiscard]] long long reference_index(const nlohmann::json& j);
/// Writes a reference to `object` into `out` (null for none), with "index" when `index` > 0.
void write_reference(const GameObject* object, std::size_t index, nlohmann::json& out, SaveContext& ctx);

template <class C>
struct FieldCodec<Ref<C>, std::enable_if_t<std::is_base_of_v<Component, C>>> {
    static const char* kind() { return "a component reference {\"ref\": id} or null"; }
    /// {"ref": id} is the object's first component of the field's type; {"ref": id, "index": n}
    /// its n-th (from 0), for objects that carry several.
    static void read(Ref<C>& v, const nlohmann::json& j, LoadContext& ctx) {
        if (is_null(j)) {
            v.reset();
            return;
        }
        GameObject& object = ctx.resolve(j);
        if (const long long index = reference_index(j); index >= 0) {
            const auto all = object.get_components<C>();
            if (index >= static_cast<long long>(all.size()))
                throw FieldError("object '" + object.name + "' has " + std::to_string(all.size()) +
                                 " components of the field's type, no index " + std::to_string(index));
            v = all[static_cast<std::size_t>(index)];
            return;
        }
        v = object.get_component<C>();
        if (!v) throw FieldError("object '" + object.name + "' has no component of the field's type");
    }
    static void write(const Ref<C>& v, nlohmann::json& out, SaveContext& ctx) {
        if (!v) {
            write_reference(nullptr, 0, out, ctx);
            return;
        }
        std::size_t index = 0;
        const auto all = v->game_object().template get_components<C>();
        for (std::size_t i = 1; i < all.size(); ++i)
            if (all[i] == v) index = i;
        write_reference(&v->game_object(), index, out, ctx);
    }
    static GameObject* target(const Ref<C>& v) { return v ? &v->game_object() : nullptr; }
};

template <>
struct FieldCodec<ClipRef> {
    static const char* kind() { return "an audio clip name or null"; }
    static void read(ClipRef& v, const nlohmann::json& j, LoadContext& ctx);
    static void write(const ClipRef& v, nlohmann::json& out, SaveContext& ctx);
};

template <>
struct FieldCodec<MaterialRef> {
    static const char* kind() { return "a material name or null"; }
    static void read(MaterialRef& v, const nlohmann::json& j, LoadContext& ctx);
    static void write(const MaterialRef& v, nlohmann::json& out, SaveContext& ctx);
};

template <>
struct FieldCodec<PrefabRef> {
    static const char* kind() { return "a prefab name or null"; }
    static void read(PrefabRef& v, const nlohmann::json& j, LoadContext& ctx);
    static void write(const PrefabRef& v, nlohmann::json& out, SaveContext& ctx);
};

template <>
struct FieldCodec<Sprite> {
    static const char* kind() { return "a sprite name"; }
    static void read(Sprite& v, const nlohmann::json& j, LoadContext& ctx);
    static void write(const Sprite& v, nlohmann::json& out, SaveContext& ctx);
};

template <>
struct FieldCodec<Texture> {
    static const char* kind() { return "a texture name"; }
    static void read(Texture& v, const nlohmann::json& j, LoadContext& ctx);
    static void write(const Texture& v, nlohmann::json& out, SaveContext& ctx);
};

template <>
struct FieldCodec<EventList> {
    static const char* kind() { return "an array of bindings {\"target\", \"type\", \"method\", \"arg\"}"; }
    static void read(EventList& v, const nlohmann::json& j, LoadContext& ctx);
    static void write(const EventList& v, nlohmann::json& out, SaveContext& ctx);
};

/// The number of elements of an array; throws FieldError naming `kind` for anything else.
[[nodiscard]] std::size_t array_size(const nlohmann::json& j, const char* kind);
[[nodiscard]] const nlohmann::json& array_element(const nlohmann::json& j, std::size_t i);
/// Makes `out` an empty array.
void make_array(nlohmann::json& out);
/// Appends a null element to the array `out` and returns it, to be written in place.
nlohmann::json& append_element(nlohmann::json& out);

template <class V>
struct FieldCodec<std::vector<V>> {
    static std::string kind_text() { return std::string("an array of ") + FieldCodec<V>::kind(); }
    static const char* kind() {
        static const std::string k = kind_text();
        return k.c_str();
    }
    static void read(std::vector<V>& v, const nlohmann::json& j, LoadContext& ctx) {
        const std::size_t n = array_size(j, kind());
        std::vector<V> out;
        out.reserve(n);
        for (std::size_t i = 0; i < n; ++i) {
            V element{};
            try {
                FieldCodec<V>::read(element, array_element(j, i), ctx);
            } catch (const FieldError& e) {
                throw FieldError("element " + std::to_string(i) + ": " + e.what());
            }
            out.push_back(std::move(element));
        }
        v = std::move(out);
    }
    static void write(const std::vector<V>& v, nlohmann::json& out, SaveContext& ctx) {
        make_array(out);
        for (const auto& e : v) FieldCodec<V>::write(e, append_element(out), ctx);
    }
};

}  // namespace engine
