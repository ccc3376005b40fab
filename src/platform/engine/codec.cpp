/*
 * Converts field values between JSON and C++ types, throwing FieldError when the JSON has the
 * wrong shape. Numbers, texts, vectors and colors need nothing but the JSON itself. References go
 * through the context: loading resolves object ids and asset names, saving turns objects back into
 * references and assets into their names. Event lists build on all of this and check target,
 * component, method and argument at load time.
 */
#include "platform/engine/codec.h"

#include <cmath>
#include <cstdint>
#include <limits>

#include <nlohmann/json.hpp>

#include "platform/engine/prefab.h"
#include "platform/engine/reflection.h"

namespace engine {

// The phrases carry their own article so that they fit after "got" in a message.
std::string json_kind(const nlohmann::json& j) {
    switch (j.type()) {
        case nlohmann::json::value_t::null: return "null";
        case nlohmann::json::value_t::boolean: return "a boolean";
        case nlohmann::json::value_t::number_integer:
        case nlohmann::json::value_t::number_unsigned: return "an integer";
        case nlohmann::json::value_t::number_float: return "a number";
        case nlohmann::json::value_t::string: return "a text";
        case nlohmann::json::value_t::array: return "an array";
        case nlohmann::json::value_t::object: return "an object";
        // Left for the library's binary and discarded values.
        default: return "an unusable value";
    }
}

// Builds messages such as "expected an array, got an integer (3)". The whole offending value is
// printed, however large.
void throw_expected(const char* expected, const nlohmann::json& got) {
    throw FieldError(std::string("expected ") + expected + ", got " + json_kind(got) + " (" + got.dump() + ")");
}

// Takes integers only: 3.0 is parsed as a floating number and refused, even though its value is
// whole.
int read_int(const nlohmann::json& j, const char* kind) {
    if (!j.is_number_integer()) throw_expected(kind, j);
    // Each sign is compared in its own 64-bit type. Read as signed, 18446744073709551615 would
    // turn into -1 and pass; as unsigned it is seen to exceed 2147483647.
    const bool fits = j.is_number_unsigned() ? j.get<std::uint64_t>() <= static_cast<std::uint64_t>(std::numeric_limits<int>::max())
                                             : j.get<std::int64_t>() >= std::numeric_limits<int>::min() &&
                                                   j.get<std::int64_t>() <= std::numeric_limits<int>::max();
    if (!fits) throw FieldError("the integer " + j.dump() + " does not fit 32 bits");
    return j.get<int>();
}

// Integers are welcome too: 2 becomes 2.0f.
float read_number(const nlohmann::json& j, const char* kind) {
    if (!j.is_number()) throw_expected(kind, j);
    const double v = j.get<double>();
    // Written as a negated <= so that NaN, which fails every comparison, is refused along with
    // infinities and numbers such as 1e39. Tiny numbers are not refused; 1e-60 becomes 0.
    if (!(std::abs(v) <= std::numeric_limits<float>::max())) throw FieldError("the number " + j.dump() + " does not fit");
    return static_cast<float>(v);
}

void FieldCodec<bool>::read(bool& v, const nlohmann::json& j, LoadContext&) {
    if (!j.is_boolean()) throw_expected(kind(), j);
    v = j.get<bool>();
}
void FieldCodec<bool>::write(bool v, nlohmann::json& out, SaveContext&) { out = v; }

void FieldCodec<int>::read(int& v, const nlohmann::json& j, LoadContext&) { v = read_int(j, kind()); }
void FieldCodec<int>::write(int v, nlohmann::json& out, SaveContext&) { out = v; }

void FieldCodec<float>::read(float& v, const nlohmann::json& j, LoadContext&) { v = read_number(j, kind()); }
void FieldCodec<float>::write(float v, nlohmann::json& out, SaveContext&) { out = v; }

void FieldCodec<std::string>::read(std::string& v, const nlohmann::json& j, LoadContext&) {
    if (!j.is_string()) throw_expected(kind(), j);
    v = j.get<std::string>();
}
void FieldCodec<std::string>::write(const std::string& v, nlohmann::json& out, SaveContext&) { out = v; }

void FieldCodec<Vector2>::read(Vector2& v, const nlohmann::json& j, LoadContext&) {
    if (!j.is_array() || j.size() != 2) throw_expected(kind(), j);
    // All parts are read before v is assigned, so a bad one leaves v unchanged. The error names
    // the kind of the whole vector but shows only the bad part.
    v = {read_number(j[0], kind()), read_number(j[1], kind())};
}
// A braced list of plain numbers becomes a JSON array; the library makes an object only of pairs
// that begin with a text.
void FieldCodec<Vector2>::write(Vector2 v, nlohmann::json& out, SaveContext&) { out = {v.x, v.y}; }

void FieldCodec<Vector3>::read(Vector3& v, const nlohmann::json& j, LoadContext&) {
    if (!j.is_array() || j.size() != 3) throw_expected(kind(), j);
    v = {read_number(j[0], kind()), read_number(j[1], kind()), read_number(j[2], kind())};
}
void FieldCodec<Vector3>::write(Vector3 v, nlohmann::json& out, SaveContext&) { out = {v.x, v.y, v.z}; }

void FieldCodec<Quaternion>::read(Quaternion& v, const nlohmann::json& j, LoadContext& ctx) {
    Vector3 e;
    // The Vector3 codec does the checking, so an error names its kind, not the quaternion's.
    FieldCodec<Vector3>::read(e, j, ctx);
    v = Quaternion::euler(e);
}
void FieldCodec<Quaternion>::write(const Quaternion& v, nlohmann::json& out, SaveContext& ctx) {
    // Saved as the angles euler_angles gives, so the numbers a rotation was loaded from need not
    // come back digit for digit.
    FieldCodec<Vector3>::write(v.euler_angles(), out, ctx);
}

// Three numbers mean an opaque color: [1, 0, 0] gives alpha 1. Parts are not clamped, so values
// above 1 pass. Writing puts out all four.
void FieldCodec<Color>::read(Color& v, const nlohmann::json& j, LoadContext&) {
    if (!j.is_array() || (j.size() != 3 && j.size() != 4)) throw_expected(kind(), j);
    v = {read_number(j[0], kind()), read_number(j[1], kind()), read_number(j[2], kind()), j.size() == 4 ? read_number(j[3], kind()) : 1.0f};
}
void FieldCodec<Color>::write(Color v, nlohmann::json& out, SaveContext&) { out = {v.r, v.g, v.b, v.a}; }

// Null clears the sprite. The name is not looked up anywhere, so unlike a clip or material, an
// unknown one is no error here.
void FieldCodec<Sprite>::read(Sprite& v, const nlohmann::json& j, LoadContext&) {
    if (j.is_null()) {
        v = {};
        return;
    }
    if (!j.is_string()) throw_expected(kind(), j);
    v.name = j.get<std::string>();
}
// An empty sprite is written as "" and not as null; read takes both as empty.
void FieldCodec<Sprite>::write(const Sprite& v, nlohmann::json& out, SaveContext&) { out = v.name; }

void FieldCodec<Texture>::read(Texture& v, const nlohmann::json& j, LoadContext&) {
    if (j.is_null()) {
        v = {};
        return;
    }
    if (!j.is_string()) throw_expected(kind(), j);
    v.name = j.get<std::string>();
}
void FieldCodec<Texture>::write(const Texture& v, nlohmann::json& out, SaveContext&) { out = v.name; }

bool is_null(const nlohmann::json& j) { return j.is_null(); }

// Gives -1 when there is no index, which keeps that apart from an explicit 0. A value that is not
// an object has no keys, so it gives -1 as well.
long long reference_index(const nlohmann::json& j) {
    if (!j.contains("index")) return -1;
    const auto& n = j["index"];
    if (!n.is_number_integer() || n.get<long long>() < 0) throw_expected("an index of 0 or more", n);
    return n.get<long long>();
}

void write_reference(const GameObject* object, std::size_t index, nlohmann::json& out, SaveContext& ctx) {
    if (!object) {
        out = nullptr;
        return;
    }
    out = ctx.reference(object);
    // Index 0 is left out, so reference_index gives -1 for it when the reference is read back.
    if (index > 0) out["index"] = index;
}

std::size_t array_size(const nlohmann::json& j, const char* kind) {
    if (!j.is_array()) throw_expected(kind, j);
    return j.size();
}

// Not bounds checked: j must be an array and i below what array_size returned.
const nlohmann::json& array_element(const nlohmann::json& j, std::size_t i) { return j[i]; }

// Set explicitly because a fresh JSON value is null, and an empty list would otherwise be saved as
// null instead of [].
void make_array(nlohmann::json& out) { out = nlohmann::json::array(); }

// Adds a null and returns it for the caller to fill. The elements sit in a vector, so the next
// append may move them: fill one before adding another.
nlohmann::json& append_element(nlohmann::json& out) {
    out.push_back(nullptr);
    return out.back();
}

void FieldCodec<Ref<GameObject>>::read(Ref<GameObject>& v, const nlohmann::json& j, LoadContext& ctx) {
    if (j.is_null()) {
        v.reset();
        return;
    }
    v = ctx.resolve(j).ref();
}

void FieldCodec<Ref<GameObject>>::write(const Ref<GameObject>& v, nlohmann::json& out, SaveContext& ctx) {
    // An object needs no index to be told apart, hence the 0, which write_reference omits.
    write_reference(v.get(), 0, out, ctx);
}

void FieldCodec<ClipRef>::write(const ClipRef& v, nlohmann::json& out, SaveContext&) {
    out = v ? nlohmann::json(v->name) : nlohmann::json(nullptr);
}

void FieldCodec<MaterialRef>::write(const MaterialRef& v, nlohmann::json& out, SaveContext&) {
    out = v ? nlohmann::json(v->name) : nlohmann::json(nullptr);
}

// Only the name is saved; the prefab's contents stay in its own file.
void FieldCodec<PrefabRef>::write(const PrefabRef& v, nlohmann::json& out, SaveContext&) {
    out = v ? nlohmann::json(v->name) : nlohmann::json(nullptr);
}

void FieldCodec<ClipRef>::read(ClipRef& v, const nlohmann::json& j, LoadContext& ctx) {
    if (j.is_null()) {
        v.reset();
        return;
    }
    if (!j.is_string()) throw_expected(kind(), j);
    // Assigned before the check, so a failed lookup leaves v null and not at its former value.
    v = ctx.assets().clip(j.get<std::string>());
    if (!v) throw FieldError("no audio clip named '" + j.get<std::string>() + "'");
}

void FieldCodec<MaterialRef>::read(MaterialRef& v, const nlohmann::json& j, LoadContext& ctx) {
    if (j.is_null()) {
        v.reset();
        return;
    }
    if (!j.is_string()) throw_expected(kind(), j);
    v = ctx.assets().material(j.get<std::string>());
    if (!v) throw FieldError("no material named '" + j.get<std::string>() + "'");
}

void FieldCodec<PrefabRef>::read(PrefabRef& v, const nlohmann::json& j, LoadContext& ctx) {
    if (j.is_null()) {
        v.reset();
        return;
    }
    if (!j.is_string()) throw_expected(kind(), j);
    try {
        // This may read and parse the file. Whatever goes wrong there becomes a FieldError, the
        // type that EventList's read, for one, catches to add its context. A refused name, such as
        // one with "..", comes back null and is reported below as missing.
        v = ctx.assets().prefab(j.get<std::string>());
    } catch (const std::exception& e) {
        throw FieldError(e.what());
    }
    if (!v) throw FieldError("no prefab named '" + j.get<std::string>() + "'");
}

namespace {

// The kind the method declares decides the type of the result, not the look of the JSON: 3 becomes
// an int for an integer method and 3.0f for a floating one. An "arg" of null counts as present, so
// a method without argument refuses even that.
Value read_argument(ArgKind kind, const nlohmann::json& binding, LoadContext& ctx) {
    const bool has = binding.contains("arg");
    if (kind == ArgKind::none) {
        if (has) throw FieldError("the method takes no argument");
        return {};
    }
    if (!has) throw FieldError("the method takes " + std::string(to_string(kind)) + " argument \"arg\"");
    const auto& a = binding["arg"];
    switch (kind) {
        case ArgKind::integer: return read_int(a, "an integer argument");
        case ArgKind::floating: return read_number(a, "a number argument");
        case ArgKind::text:
            if (!a.is_string()) throw_expected("a text argument", a);
            return a.get<std::string>();
        case ArgKind::object:
            // Null is a valid object argument and gives an empty reference; a component argument
            // has no such form.
            if (a.is_null()) return Ref<GameObject>{};
            return ctx.resolve(a).ref();
        case ArgKind::component: {
            if (!a.is_object() || !a.contains("type") || !a["type"].is_string())
                throw FieldError("a component argument is {\"ref\": id, \"type\": name}");
            GameObject& o = ctx.resolve(a);
            Component* c = o.find_component(a["type"].get<std::string>());
            if (!c) throw FieldError("object '" + o.name + "' has no " + a["type"].get<std::string>());
            return c->ref();
        }
        // Already returned above; listed to complete the switch.
        case ArgKind::none: break;
    }
    return {};
}

}  // namespace

// Bindings are gathered in a local list and moved into v at the end, so one bad binding leaves the
// old list whole.
void FieldCodec<EventList>::read(EventList& v, const nlohmann::json& j, LoadContext& ctx) {
    if (!j.is_array()) throw_expected(kind(), j);
    std::vector<Binding> bindings;
    for (std::size_t i = 0; i < j.size(); ++i) {
        const auto& b = j[i];
        // Counted from 0: a fault in the third binding is reported as "binding 2: ...".
        const std::string where = "binding " + std::to_string(i) + ": ";
        try {
            if (!b.is_object()) throw_expected("an object", b);
            // Unknown keys are looked for first, so a misspelt "metod" is reported by that name
            // and not as a missing "method".
            for (auto& [key, value] : b.items())
                if (key != "target" && key != "type" && key != "method" && key != "arg") throw FieldError("unknown key '" + key + "'");
            for (const char* key : {"target", "type", "method"})
                if (!b.contains(key) || !b[key].is_string()) throw FieldError(std::string("needs a text \"") + key + "\"");
            const std::string type_name = b["type"].get<std::string>();
            const std::string method = b["method"].get<std::string>();
            // The target is a bare id text, unlike an object argument, which is a full reference
            // and goes through resolve.
            GameObject& target = ctx.resolve_id(b["target"].get<std::string>());
            const ComponentType* type = types().find(type_name);
            if (!type) throw FieldError("unknown component type '" + type_name + "'");
            // The component must already be on the target, so objects need their components before
            // event lists are read.
            if (!target.find_component(type_name)) throw FieldError("object '" + target.name + "' has no " + type_name);
            const MethodInfo* m = type->method(method);
            if (!m) throw FieldError(type_name + " has no method '" + method + "'");
            bindings.push_back({target.ref(), type_name, method, read_argument(m->arg, b, ctx)});
        } catch (const FieldError& e) {
            throw FieldError(where + e.what());
        }
    }
    v.bindings = std::move(bindings);
}

void FieldCodec<EventList>::write(const EventList& v, nlohmann::json& out, SaveContext& ctx) {
    out = nlohmann::json::array();
    for (const auto& b : v.bindings) {
        nlohmann::json target = ctx.reference(b.target.get());
        // Keeps just the id out of the reference, since read wants "target" to be a text.
        nlohmann::json item = {{"target", target.is_object() ? target["ref"] : target}, {"type", b.type}, {"method", b.method}};
        // A binding without argument matches none of these and gets no "arg" key, as read_argument
        // demands for such methods.
        if (auto* i = b.argument.get_if<int>())
            item["arg"] = *i;
        else if (auto* f = b.argument.get_if<float>())
            item["arg"] = *f;
        else if (auto* s = b.argument.get_if<std::string>())
            item["arg"] = *s;
        else if (auto* o = b.argument.get_if<Ref<GameObject>>())
            item["arg"] = ctx.reference(o->get());
        else if (auto* c = b.argument.get_if<Ref<Component>>()) {
            item["arg"] = ctx.reference(*c ? &(*c)->game_object() : nullptr);
            // Added only for a live component: setting a key on a null value would turn it into an
            // object.
            if (*c) item["arg"]["type"] = std::string((*c)->type_name());
        }
        out.push_back(std::move(item));
    }
}

}  // namespace engine
