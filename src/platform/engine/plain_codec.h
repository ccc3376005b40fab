#pragma once
// Field values read straight from a JSON tape, for the value forms that fill most scene files (a
// number, a text, three numbers, {"ref": id}). A reader gives up (false) at any other form before
// it changes anything, and the field's FieldCodec then reads the value as a JSON tree and says
// what is wrong with it: the tape only makes the common case cheap, it decides nothing.

#include <cmath>
#include <cstdint>
#include <limits>
#include <string>
#include <type_traits>
#include <vector>

#include "platform/engine/assets.h"
#include "platform/engine/codec.h"
#include "platform/engine/game_object.h"
#include "platform/engine/json_tape.h"

namespace engine {

template <class V, class = void>
struct PlainCodec {};  // no read(): the field is always read through its FieldCodec

/// True when V has a plain reader.
template <class V>
inline constexpr bool has_plain_codec = requires(V& v, JsonValue j, LoadContext& ctx) { PlainCodec<V>::read(v, j, ctx); };

/// A number that fits a float.
[[nodiscard]] inline bool plain_number(JsonValue j, float& out) {
    const double d = j.number();
    if (!j.is_number() || !(std::abs(d) <= std::numeric_limits<float>::max())) return false;
    out = static_cast<float>(d);
    return true;
}

/// The id of a reference written {"ref": id}, or false for any other form.
[[nodiscard]] inline bool plain_reference(JsonValue j, std::string& id) {
    if (!j.is_object() || j.size() != 1 || j.key(0) != "ref" || !j.member(0).is_string()) return false;
    id = j.member(0).text();
    return true;
}

template <>
struct PlainCodec<bool> {
    static bool read(bool& v, JsonValue j, LoadContext&) {
        if (!j.is_boolean()) return false;
        v = j.boolean();
        return true;
    }
};

template <>
struct PlainCodec<int> {
    static bool read(int& v, JsonValue j, LoadContext&) {
        using Kind = JsonValue::Kind;
        if (j.kind() != Kind::integer && j.kind() != Kind::unsigned_integer) return false;
        const double d = j.number();  // integers of the quick reader have at most 18 digits
        if (d < std::numeric_limits<int>::min() || d > std::numeric_limits<int>::max()) return false;
        v = static_cast<int>(d);
        return true;
    }
};

template <>
struct PlainCodec<float> {
    static bool read(float& v, JsonValue j, LoadContext&) { return plain_number(j, v); }
};

template <>
struct PlainCodec<std::string> {
    static bool read(std::string& v, JsonValue j, LoadContext&) {
        if (!j.is_string()) return false;
        v = j.text();
        return true;
    }
};

template <>
struct PlainCodec<Vector2> {
    static bool read(Vector2& v, JsonValue j, LoadContext&) {
        float x = 0, y = 0;
        if (!j.is_array() || j.size() != 2 || !plain_number(j.first_child(), x) || !plain_number(j.first_child().next_sibling(), y))
            return false;
        v = {x, y};
        return true;
    }
};

template <>
struct PlainCodec<Vector3> {
    static bool read(Vector3& v, JsonValue j, LoadContext&) {
        if (!j.is_array() || j.size() != 3) return false;
        float c[3];
        JsonValue e = j.first_child();
        for (float& x : c) {
            if (!plain_number(e, x)) return false;
            e = e.next_sibling();
        }
        v = {c[0], c[1], c[2]};
        return true;
    }
};

template <>
struct PlainCodec<Color> {
    static bool read(Color& v, JsonValue j, LoadContext&) {
        if (!j.is_array() || (j.size() != 3 && j.size() != 4)) return false;
        float c[4] = {0, 0, 0, 1};
        JsonValue e = j.first_child();
        for (std::size_t i = 0; i < j.size(); ++i, e = e.next_sibling())
            if (!plain_number(e, c[i])) return false;
        v = {c[0], c[1], c[2], c[3]};
        return true;
    }
};

template <>
struct PlainCodec<MaterialRef> {
    static bool read(MaterialRef& v, JsonValue j, LoadContext& ctx) {
        if (!j.is_string()) return false;
        MaterialRef found = ctx.assets().material(j.text());
        if (!found) return false;
        v = std::move(found);
        return true;
    }
};

template <>
struct PlainCodec<ClipRef> {
    static bool read(ClipRef& v, JsonValue j, LoadContext& ctx) {
        if (!j.is_string()) return false;
        ClipRef found = ctx.assets().clip(j.text());
        if (!found) return false;
        v = std::move(found);
        return true;
    }
};

template <>
struct PlainCodec<Ref<GameObject>> {
    // A dangling id throws the same FieldError as the FieldCodec's reading would.
    static bool read(Ref<GameObject>& v, JsonValue j, LoadContext& ctx) {
        std::string id;
        if (!plain_reference(j, id)) return false;
        v = ctx.resolve_id(id).ref();
        return true;
    }
};

template <class C>
struct PlainCodec<Ref<C>, std::enable_if_t<std::is_base_of_v<Component, C>>> {
    static bool read(Ref<C>& v, JsonValue j, LoadContext& ctx) {
        std::string id;
        if (!plain_reference(j, id)) return false;
        Ref<C> found = ctx.resolve_id(id).template get_component<C>();
        if (!found) return false;
        v = std::move(found);
        return true;
    }
};

template <class V>
struct PlainCodec<std::vector<V>, std::enable_if_t<has_plain_codec<V>>> {
    static bool read(std::vector<V>& v, JsonValue j, LoadContext& ctx) {
        if (!j.is_array()) return false;
        std::vector<V> out(j.size());
        JsonValue e = j.first_child();
        for (std::size_t i = 0; i < out.size(); ++i, e = e.next_sibling()) {
            try {
                if (!PlainCodec<V>::read(out[i], e, ctx)) return false;
            } catch (const FieldError& error) {
                throw FieldError("element " + std::to_string(i) + ": " + error.what());  // as FieldCodec's reading says it
            }
        }
        v = std::move(out);
        return true;
    }
};

}  // namespace engine
