#include "platform/engine/scene_builder.h"

#include <algorithm>
#include <array>
#include <bit>
#include <charconv>
#include <cmath>
#include <cstring>
#include <limits>
#include <optional>
#include <cstdint>
#include <deque>
#include <iterator>
#include <map>
#include <set>
#include <string_view>
#include <unordered_map>
#include <utility>

#include "platform/engine/log.h"
#include "platform/engine/plain_codec.h"
#include "platform/engine/prefab.h"
#include "platform/engine/render.h"
#include "platform/engine/scenes.h"
#include "platform/engine/strict_json.h"
#include "platform/engine/world.h"

namespace engine {

using nlohmann::json;

SceneData parse_scene_file(const std::filesystem::path& file, std::string name) {
    try {
        return SceneData{std::move(name), file.string(), {}, std::make_shared<const JsonTape>(strict_json::read_file_tape(file))};
    } catch (const StrictJsonError& e) {
        throw SceneError(e.what());
    }
}

std::shared_ptr<const JsonTape> scene_tape(const SceneData& data) {
    return data.tape ? data.tape : std::make_shared<const JsonTape>(JsonTape::from_json(data.json));
}

namespace {

constexpr int max_prefab_depth = 8;

/// The first key of object `j` that is not `allowed`, or null when there is none.
std::optional<std::string_view> unknown_key(JsonValue j, std::initializer_list<std::string_view> allowed) {
    for (std::size_t i = 0; i < j.size(); ++i)
        if (std::find(allowed.begin(), allowed.end(), j.key(i)) == allowed.end()) return j.key(i);
    return std::nullopt;
}

/// `key` is the word: a check the compiler turns into a few loads, where string_view's equality
/// calls out to compare the bytes (a scene checks some hundred thousand keys).
template <std::size_t N>
bool is(std::string_view key, const char (&word)[N]) {
    return key.size() == N - 1 && std::memcmp(key.data(), word, N - 1) == 0;
}
/// The same for two texts known only at run time: lengths first, then one call for the bytes.
bool same(std::string_view a, std::string_view b) { return a.size() == b.size() && std::memcmp(a.data(), b.data(), a.size()) == 0; }

/// The members of an object record, found in one pass; empty where absent.
struct ObjectRecord {
    std::optional<JsonValue> id, name, tag, active, parent, position, rotation, scale, components, prefab;
    std::optional<std::string_view> unknown;  // the first key that is none of these

    explicit ObjectRecord(JsonValue rec) {
        for (std::size_t i = 0; i < rec.size(); ++i) {
            const std::string_view key = rec.key(i);
            if (const auto slot = member_named(key))
                this->*slot = rec.member(i);
            else if (!unknown)
                unknown = key;
        }
    }

private:
    using Slot = std::optional<JsonValue> ObjectRecord::*;
    /// The member a key fills, or null; by first letter, since every record has several keys.
    static Slot member_named(std::string_view key) {
        if (key.empty()) return nullptr;
        switch (key[0]) {
            case 'a': return is(key, "active") ? &ObjectRecord::active : nullptr;
            case 'c': return is(key, "components") ? &ObjectRecord::components : nullptr;
            case 'i': return is(key, "id") ? &ObjectRecord::id : nullptr;
            case 'n': return is(key, "name") ? &ObjectRecord::name : nullptr;
            case 'p':
                if (is(key, "parent")) return &ObjectRecord::parent;
                if (is(key, "position")) return &ObjectRecord::position;
                return is(key, "prefab") ? &ObjectRecord::prefab : nullptr;
            case 'r': return is(key, "rotation") ? &ObjectRecord::rotation : nullptr;
            case 's': return is(key, "scale") ? &ObjectRecord::scale : nullptr;
            case 't': return is(key, "tag") ? &ObjectRecord::tag : nullptr;
            default: return nullptr;
        }
    }
};

Vector3 read_vector3(JsonValue v, LoadContext& ctx) {
    Vector3 out;
    if (!PlainCodec<Vector3>::read(out, v, ctx)) FieldCodec<Vector3>::read(out, v.to_json(), ctx);
    return out;
}

/// A hash of a short text (an id, a type name), worked out in place: eight bytes at a time, mixed
/// by multiplication, the low bits (which pick a slot) fed from the high ones.
std::size_t text_hash(std::string_view text) {
    std::uint64_t h = 0x9E3779B97F4A7C15ull ^ text.size();
    std::size_t i = 0;
    for (; i + 8 <= text.size(); i += 8) {
        std::uint64_t word = 0;
        std::memcpy(&word, text.data() + i, 8);
        h = (h ^ word) * 0xBF58476D1CE4E5B9ull;
        h ^= h >> 31;
    }
    std::uint64_t rest = 0;
    for (std::size_t shift = 0; i < text.size(); ++i, shift += 8) rest |= std::uint64_t{static_cast<unsigned char>(text[i])} << shift;
    h = (h ^ rest) * 0x94D049BB133111EBull;
    return static_cast<std::size_t>(h ^ (h >> 32));
}

struct TextHash {
    std::size_t operator()(std::string_view text) const { return text_hash(text); }
};

/// Objects by id in one flat table (open addressing): a scene files thousands of ids and looks
/// each up once or twice, and a node per id would cost more than the look-ups.
class IdTable {
public:
    void reserve(std::size_t count) {
        if (count * 2 > slots_.size()) rehash(std::bit_ceil(count * 2));
    }
    [[nodiscard]] static std::size_t hash(std::string_view id) { return text_hash(id); }
    [[nodiscard]] GameObject* find(std::string_view id) const { return find(id, hash(id)); }
    [[nodiscard]] GameObject* find(std::string_view id, std::size_t hash) const {
        if (slots_.empty()) return nullptr;
        for (std::size_t i = hash & (slots_.size() - 1);; i = (i + 1) & (slots_.size() - 1)) {
            const Slot& slot = slots_[i];
            if (!slot.object) return nullptr;
            if (slot.hash == hash && same(slot.id, id)) return slot.object;
        }
    }
    /// Files `object` (not null) under `id`, which must not be filed yet.
    void insert(std::string_view id, std::size_t hash, GameObject* object) {
        if ((used_ + 1) * 2 > slots_.size()) rehash(std::max<std::size_t>(16, slots_.size() * 2));
        place({hash, id, object});
        ++used_;
    }

private:
    struct Slot {
        std::size_t hash = 0;
        std::string_view id;
        GameObject* object = nullptr;  // null: a free slot
    };
    std::vector<Slot> slots_;  // a power of two long, at most half full
    std::size_t used_ = 0;

    void place(const Slot& slot) {
        std::size_t i = slot.hash & (slots_.size() - 1);
        while (slots_[i].object) i = (i + 1) & (slots_.size() - 1);
        slots_[i] = slot;
    }
    void rehash(std::size_t size) {
        std::vector<Slot> old(size);
        old.swap(slots_);
        for (const Slot& slot : old)
            if (slot.object) place(slot);
    }
};

}  // namespace

struct SceneBuilder::Staging : LoadContext {
    World& world;
    const SceneData& data;
    bool strict;
    std::vector<std::string> faults;
    std::set<std::string> reported;  // a prefab placed many times has its faults reported once
    std::vector<std::shared_ptr<GameObject>> objects;
    IdTable ids;                                            // scope + id: the id's own text, or one of scoped_ids
    std::deque<std::string> scoped_ids;                     // the ids of objects placed by prefabs, behind their scope
    std::deque<std::string> scopes{""};                     // the scene's own (empty), then one per prefab placed
    std::vector<std::shared_ptr<const JsonTape>> tapes;  // the data being read: the scene's and its prefabs'
    /// The file whose data is being read: the scene's own, or a prefab's and where it is placed.
    struct Origin {
        std::string file;
        std::string placed_by;  // empty in the scene's own data
    };
    std::deque<Origin> origins;  // a deque, so that the pointers below stay valid
    struct PendingFields {
        Component* component;
        JsonValue fields;
        std::string_view object_name;
        const std::string* scope;
        const Origin* origin;
        [[nodiscard]] std::string where() const {
            return "object '" + std::string(object_name) + "': component " + component->type().name;
        }
    };
    std::vector<PendingFields> pending;
    const std::string* scope = &scopes.front();  // of the references being resolved
    const Origin* origin;
    std::vector<std::string> prefab_chain;  // prefabs being staged, outermost first

    Staging(World& w, const SceneData& d, bool s) : world(w), data(d), strict(s), origins{{d.file, {}}}, origin(&origins.front()) {}

    void fault(const std::string& where, const std::string& what) {
        fault_line(origin->file + ": " + where + ": " + what, origin->placed_by);
    }

    /// A fault already naming its file; `placed_by` is where the scene places the prefab it is in.
    void fault_line(std::string line, const std::string& placed_by) {
        if (strict) throw SceneError(placed_by.empty() ? line : line + " (in the prefab placed by " + placed_by + ")");
        if (reported.insert(line).second) faults.push_back(std::move(line));
    }

    GameObject& resolve_id(const std::string& id) override {
        if (!id.empty() && id[0] == '#') {
            // "#N" names a live object by its number (copies of objects refer to the world outside).
            std::uint64_t number = 0;
            const char* first = id.data() + 1;
            const char* last = id.data() + id.size();
            const auto [end, ec] = std::from_chars(first, last, number);
            if (first == last || ec != std::errc() || end != last)
                throw FieldError("malformed reference '" + id + "': '#' must be followed by an object number");
            if (GameObject* o = world.find_by_id(number)) return *o;
            throw FieldError("the referenced object #" + std::to_string(number) + " does not exist");
        }
        const auto slash = id.find('/');
        const std::string_view head = std::string_view(id).substr(0, slash);
        GameObject* found = find_id(*scope, head);
        if (!found) throw FieldError("dangling reference: no object with id '" + std::string(head) + "'");
        if (slash == std::string::npos) return *found;
        if (GameObject* child = found->find_child(std::string_view(id).substr(slash + 1))) return *child;
        throw FieldError("dangling reference: object '" + std::string(head) + "' has no child '" + id.substr(slash + 1) + "'");
    }

    GameObject& resolve(const json& reference) override {
        if (!reference.is_object() || !reference.contains("ref") || !reference["ref"].is_string() ||
            std::any_of(reference.items().begin(), reference.items().end(),
                        [](const auto& member) { return member.key() != "ref" && member.key() != "type" && member.key() != "index"; }))
            throw FieldError("expected a reference {\"ref\": id}, got " + reference.dump());
        return resolve_id(reference["ref"].get<std::string>());
    }

    [[nodiscard]] const AssetDatabase& assets() const override { return world.assets(); }

    /// The object filed under `id` in `in_scope`, or null.
    [[nodiscard]] GameObject* find_id(const std::string& in_scope, std::string_view id) const {
        if (in_scope.empty()) return ids.find(id);
        return ids.find(in_scope + std::string(id));
    }

    /// An object's id as the table files it: the id's own text in the scene's data, or kept
    /// behind its prefab's scope; hashed once for the duplicate check and the filing.
    struct IdKey {
        std::string_view text;
        std::size_t hash;
    };
    IdKey id_key(const std::string& in_scope, std::string_view id) {
        if (!in_scope.empty()) id = scoped_ids.emplace_back(in_scope + std::string(id));
        return {id, IdTable::hash(id)};
    }

    /// The rotation of Euler angles, worked out once per distinct angles: a scene repeats a few
    /// rotations thousands of times, and each takes six sines and cosines.
    Quaternion rotation(Vector3 degrees) {
        std::uint32_t bits[3];
        static_assert(sizeof bits == sizeof degrees);
        std::memcpy(bits, &degrees, sizeof bits);
        const std::size_t slot = (bits[0] * 0x9E3779B1u ^ bits[1] * 0x85EBCA77u ^ bits[2] * 0xC2B2AE3Du) >> 26;
        KeptRotation& kept = rotations_[slot];
        if (!kept.used || std::memcmp(kept.bits, bits, sizeof bits) != 0) kept = {true, {bits[0], bits[1], bits[2]}, Quaternion::euler(degrees)};
        return kept.rotation;
    }

    /// A component type by name; the registry's look-up compares names along a tree.
    const ComponentType* type_named(std::string_view name) {
        const auto [it, added] = types_by_name_.try_emplace(name, nullptr);
        if (added) it->second = types().find(name);
        return it->second;
    }

    /// A type's fields sorted by name, each name as `ComponentType::field` finds it (the type's own
    /// before its bases'), so that a component's fields, which come in key order, are found in one walk.
    using NamedFields = std::vector<std::pair<std::string_view, const FieldInfo*>>;
    const NamedFields& fields_of(const ComponentType& type) {
        const auto [it, added] = fields_by_type_.try_emplace(&type);
        if (added) {
            NamedFields& named = it->second;
            for (const ComponentType* t = &type; t; t = t->base)
                for (const FieldInfo& f : t->fields)
                    if (type.field(f.name) == &f) named.emplace_back(f.name, &f);
            std::sort(named.begin(), named.end());
        }
        return it->second;
    }

private:
    struct KeptRotation {
        bool used = false;
        std::uint32_t bits[3] = {};
        Quaternion rotation;
    };
    std::array<KeptRotation, 64> rotations_{};
    std::unordered_map<std::string_view, const ComponentType*, TextHash> types_by_name_;
    std::unordered_map<const ComponentType*, NamedFields> fields_by_type_;
};

void SceneBuilder::stage_objects(Staging& s, JsonValue objects, const std::string& scope, int depth) {
    if (!objects.is_array()) {
        s.fault("objects", "expected an array of objects");
        return;
    }
    JsonValue rec = objects.first_child();
    for (std::size_t i = 0; i < objects.size(); ++i, rec = rec.next_sibling()) stage_object(s, rec, i, scope, depth);
}

void SceneBuilder::stage_object(Staging& s, JsonValue rec, std::size_t index, const std::string& scope, int depth) {
    if (!rec.is_object()) {
        s.fault("object " + std::to_string(index), "expected an object record");
        return;
    }
    const ObjectRecord r(rec);
    if (!r.id || !r.id->is_string()) {
        s.fault("object " + std::to_string(index), "needs a text \"id\"");
        return;
    }
    const std::string_view id = r.id->text();
    const std::string_view name = r.name && r.name->is_string() ? r.name->text() : id;
    // Made only for a message: most objects have no fault.
    const auto where = [name] { return "object '" + std::string(name) + "'"; };
    if (r.unknown) {
        s.fault(where(), "unknown key '" + std::string(*r.unknown) + "'");
        return;
    }
    const Staging::IdKey key = s.id_key(scope, id);
    if (s.ids.find(key.text, key.hash)) {
        s.fault(where(), "duplicate id '" + std::string(id) + "'");
        return;
    }

    std::shared_ptr<GameObject> object;
    if (r.prefab) {
        if (depth >= max_prefab_depth || !r.prefab->is_string()) {
            s.fault(where() + ": field 'prefab'", depth >= max_prefab_depth ? "prefabs nest too deeply" : "expected a prefab name");
            return;
        }
        const std::string prefab_name(r.prefab->text());
        if (std::find(s.prefab_chain.begin(), s.prefab_chain.end(), prefab_name) != s.prefab_chain.end()) {
            std::string chain;
            for (const auto& p : s.prefab_chain) chain += p + " -> ";
            s.fault(where() + ": field 'prefab'", "the prefab '" + prefab_name + "' includes itself (" + chain + prefab_name + ")");
            return;
        }
        const std::string placed_by = s.origin->placed_by.empty() ? s.origin->file + ": " + where() : s.origin->placed_by;
        PrefabRef prefab;
        try {
            prefab = world_.assets().prefab(prefab_name);
        } catch (const std::exception& e) {
            s.fault_line(e.what(), placed_by);  // the prefab file itself is malformed
            return;
        }
        const auto tape = prefab ? (prefab->tape ? prefab->tape : std::make_shared<const JsonTape>(JsonTape::from_json(prefab->data)))
                                 : nullptr;
        const auto prefab_objects = tape ? tape->root().find("objects") : std::nullopt;
        if (!prefab_objects || !prefab_objects->is_array() || prefab_objects->empty()) {
            s.fault(where() + ": field 'prefab'", "no prefab named '" + prefab_name + "' with objects");
            return;
        }
        s.tapes.push_back(tape);
        const std::size_t first = s.objects.size();
        const Staging::Origin* outer = s.origin;
        s.origin = &s.origins.emplace_back(Staging::Origin{(world_.assets().root() / "prefabs" / (prefab_name + ".json")).string(), placed_by});
        s.prefab_chain.push_back(prefab_name);
        stage_objects(s, *prefab_objects, s.scopes.emplace_back(scope + std::string(id) + "/"), depth + 1);
        s.prefab_chain.pop_back();
        s.origin = outer;
        if (s.objects.size() == first) return;
        object = s.objects[first];
        if (r.name) object->name = name;
    } else {
        object = world_.make_staged(std::string(name));
        s.objects.push_back(object);
    }
    s.ids.insert(key.text, key.hash, object.get());

    try {
        if (r.tag) {
            if (!r.tag->is_string()) throw_expected("a text", r.tag->to_json());
            object->set_tag(std::string(r.tag->text()));
        }
    } catch (const FieldError& e) {
        s.fault(where() + ": field 'tag'", e.what());
    }
    try {
        if (r.active) {
            if (!r.active->is_boolean()) throw_expected("a boolean", r.active->to_json());
            object->active_self_ = r.active->boolean();
        }
    } catch (const FieldError& e) {
        s.fault(where() + ": field 'active'", e.what());
    }
    const std::pair<const char*, const std::optional<JsonValue>*> placement[] = {
        {"position", &r.position}, {"rotation", &r.rotation}, {"scale", &r.scale}};
    for (std::size_t k = 0; k < std::size(placement); ++k) {
        const auto [key, value] = placement[k];
        if (!*value) continue;
        try {
            const Vector3 v = read_vector3(**value, s);
            Transform& t = object->transform();
            if (k == 0)
                t.local_position = v;
            else if (k == 1)
                t.local_rotation = s.rotation(v);
            else
                t.local_scale = v;
        } catch (const FieldError& e) {
            s.fault(where() + ": field '" + key + "'", e.what());
        }
    }
    if (r.parent) {
        const JsonValue p = *r.parent;
        GameObject* found = p.is_string() ? s.find_id(scope, p.text()) : nullptr;
        bool cycle = false;
        for (const GameObject* up = found; up && !cycle; up = up->parent_) cycle = up == object.get();
        if (!found || found == object.get()) {
            s.fault(where() + ": field 'parent'", "must name an object listed before it, got " + p.to_json().dump());
        } else if (cycle) {
            s.fault(where() + ": field 'parent'", "'" + std::string(p.text()) + "' lies inside this object: a parent cycle");
        } else {
            object->transform().forget_placement();
            object->parent_ = found;
            found->children_.push_back(object.get());
        }
    }

    if (!r.components) return;
    const JsonValue comps = *r.components;
    if (!comps.is_array()) {
        s.fault(where() + ": field 'components'", "expected an array");
        return;
    }
    object->components_.reserve(object->components_.size() + comps.size());
    JsonValue crec = comps.first_child();
    for (std::size_t c_index = 0; c_index < comps.size(); ++c_index, crec = crec.next_sibling()) {
        std::optional<JsonValue> type_value, enabled, fields;
        std::optional<std::string_view> unknown;
        if (crec.is_object())
            for (std::size_t i = 0; i < crec.size(); ++i) {
                const std::string_view key = crec.key(i);
                if (is(key, "type"))
                    type_value = crec.member(i);
                else if (is(key, "enabled"))
                    enabled = crec.member(i);
                else if (is(key, "fields"))
                    fields = crec.member(i);
                else if (!unknown)
                    unknown = key;
            }
        if (!type_value || !type_value->is_string()) {
            s.fault(where(), "a component needs a text \"type\"");
            continue;
        }
        const std::string_view type_name = type_value->text();
        const auto cwhere = [&] { return where() + ": component " + std::string(type_name); };
        if (unknown) {
            s.fault(cwhere(), "unknown key '" + std::string(*unknown) + "'");
            continue;
        }
        const ComponentType* type = s.type_named(type_name);
        if (!type || !type->create) {
            s.fault(cwhere(), type ? "is abstract" : "unknown component type");
            continue;
        }
        auto c = world_.make_component(*type);
        c->type_ = type;
        if (enabled) {
            if (enabled->is_boolean())
                c->enabled_ = enabled->boolean();
            else
                s.fault(cwhere() + ": field 'enabled'", "expected a boolean");
        }
        object->attach(c);
        if (fields) {
            if (!fields->is_object())
                s.fault(cwhere() + ": field 'fields'", "expected an object");
            else if (!fields->empty())
                s.pending.push_back({c.get(), *fields, name, &scope, s.origin});
        }
    }
}

namespace {

void set_fields(auto& s) {
    for (auto& p : s.pending) {
        s.scope = p.scope;
        s.origin = p.origin;
        // Both in key order: each key is found at or after the one before it, by equality alone
        // (lengths first), which is cheaper than ordering names.
        const auto& named = s.fields_of(p.component->type());
        auto next = named.begin();
        for (std::size_t i = 0; i < p.fields.size(); ++i) {
            const std::string_view key = p.fields.key(i);
            const auto found = std::find_if(next, named.end(), [key](const auto& n) { return same(n.first, key); });
            const FieldInfo* f = found != named.end() ? found->second : nullptr;
            if (f) next = std::next(found);
            if (!f) {
                s.fault(p.where() + ": field '" + std::string(key) + "'", "unknown field");
                continue;
            }
            try {
                const JsonValue value = p.fields.member(i);
                if (!f->read_plain || !f->read_plain(*p.component, value, s)) f->read(*p.component, value.to_json(), s);
            } catch (const FieldError& e) {
                s.fault(p.where() + ": field '" + std::string(key) + "'", e.what());
            } catch (const std::exception& e) {
                s.fault(p.where() + ": field '" + std::string(key) + "'", e.what());
            }
        }
    }
}

/// The checks of a scene's top level that both staging and the lint make; false when the objects
/// cannot be read at all.
bool top_level(JsonValue root, auto& s) {
    if (!root.is_object()) {
        s.fault("top level", "expected an object with \"objects\"");
        return false;
    }
    if (const auto unknown = unknown_key(root, {"name", "render", "objects"}))
        s.fault("top level", "unknown key '" + std::string(*unknown) + "'");
    if (!root.find("objects")) {
        s.fault("top level", "needs \"objects\"");
        return false;
    }
    return true;
}

}  // namespace

std::vector<std::shared_ptr<GameObject>> SceneBuilder::stage(const SceneData& data) {
    Staging s(world_, data, true);
    const auto tape = scene_tape(data);
    if (top_level(tape->root(), s)) {
        const JsonValue objects = *tape->root().find("objects");
        const std::size_t expected = objects.size() + objects.size() / 4;  // and some for the objects prefabs place
        s.ids.reserve(expected);
        s.objects.reserve(expected);
        s.pending.reserve(expected);
        stage_objects(s, objects, s.scopes.front(), 0);
    }
    set_fields(s);
    return std::move(s.objects);
}

GameObject* SceneBuilder::build(const SceneData& data, GameObject* parent) {
    auto staged = stage(data);
    world_.adopt(staged, parent);
    for (auto& o : staged)
        if (o->parent() == parent) return o.get();
    return nullptr;
}

std::vector<std::string> SceneBuilder::lint(const SceneData& data) {
    Staging s(world_, data, false);
    const auto tape = scene_tape(data);
    if (!top_level(tape->root(), s)) return s.faults;
    try {
        (void)read_render_settings(data, world_.assets());
    } catch (const SceneError& e) {
        s.faults.emplace_back(e.what());
    }
    stage_objects(s, *tape->root().find("objects"), s.scopes.front(), 0);
    set_fields(s);
    return s.faults;
}

namespace {

class CloneContext : public SaveContext {
public:
    std::map<const GameObject*, std::string> local;
    json reference(const GameObject* object) override {
        if (!object) return nullptr;
        auto it = local.find(object);
        return {{"ref", it != local.end() ? it->second : "#" + std::to_string(object->id())}};
    }
};

}  // namespace

Ref<GameObject> SceneBuilder::clone(GameObject& original, GameObject* parent) {
    CloneContext ctx;
    std::vector<GameObject*> order;
    std::vector<GameObject*> stack{&original};
    while (!stack.empty()) {
        GameObject* o = stack.back();
        stack.pop_back();
        ctx.local[o] = "c" + std::to_string(order.size());
        order.push_back(o);
        for (auto it = o->children().rbegin(); it != o->children().rend(); ++it) stack.push_back(*it);
    }
    json objects = json::array();
    for (GameObject* o : order) {
        const Transform& t = o->transform();
        json rotation;
        FieldCodec<Quaternion>::write(t.local_rotation, rotation, ctx);
        json rec = {{"id", ctx.local[o]},
                    {"name", o == &original ? o->name + "(Clone)" : o->name},
                    {"tag", o->tag()},
                    {"active", o->active_self()},
                    {"position", {t.local_position.get().x, t.local_position.get().y, t.local_position.get().z}},
                    {"rotation", rotation},
                    {"scale", {t.local_scale.get().x, t.local_scale.get().y, t.local_scale.get().z}}};
        if (o != &original) rec["parent"] = ctx.local[o->parent()];
        json comps = json::array();
        for (auto& c : o->components()) {
            if (c->destroyed()) continue;
            json fields = json::object();
            std::vector<const ComponentType*> chain;
            for (const ComponentType* ty = &c->type(); ty; ty = ty->base) chain.insert(chain.begin(), ty);
            for (const ComponentType* ty : chain)
                for (const FieldInfo& f : ty->fields) fields[f.name] = f.write(*c, ctx);
            comps.push_back({{"type", c->type().name}, {"enabled", c->enabled()}, {"fields", fields}});
        }
        rec["components"] = comps;
        objects.push_back(rec);
    }
    SceneData data{original.name, "copy of '" + original.path() + "'", {{"objects", objects}}};
    auto staged = stage(data);
    GameObject& root = *staged.front();
    if (!parent) {
        root.transform().local_position = original.transform().position();
        root.transform().local_rotation = original.transform().rotation();
        root.transform().local_scale = original.transform().lossy_scale();
    }
    world_.adopt(staged, parent);
    return root.ref();
}

}  // namespace engine
