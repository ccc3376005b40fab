#include "platform/engine/scene_builder.h"

#include <algorithm>
#include <charconv>
#include <cstdint>
#include <deque>
#include <iterator>
#include <map>
#include <set>
#include <string_view>
#include <unordered_map>
#include <utility>

#include "platform/engine/log.h"
#include "platform/engine/prefab.h"
#include "platform/engine/render.h"
#include "platform/engine/scenes.h"
#include "platform/engine/strict_json.h"
#include "platform/engine/world.h"

namespace engine {

using nlohmann::json;

SceneData parse_scene_file(const std::filesystem::path& file, std::string name) {
    try {
        return SceneData{std::move(name), file.string(), strict_json::read_file(file)};
    } catch (const StrictJsonError& e) {
        throw SceneError(e.what());
    }
}

namespace {

constexpr int max_prefab_depth = 8;

bool only_keys(const json& j, std::initializer_list<std::string_view> allowed, std::string& unknown) {
    for (const auto& [key, value] : j.get_ref<const json::object_t&>()) {
        if (std::find(allowed.begin(), allowed.end(), std::string_view(key)) == allowed.end()) {
            unknown = key;
            return false;
        }
    }
    return true;
}

/// The members of an object record, found in one pass; null where absent.
struct ObjectRecord {
    const json* id = nullptr;
    const json* name = nullptr;
    const json* tag = nullptr;
    const json* active = nullptr;
    const json* parent = nullptr;
    const json* position = nullptr;
    const json* rotation = nullptr;
    const json* scale = nullptr;
    const json* components = nullptr;
    const json* prefab = nullptr;
    const std::string* unknown = nullptr;  // the first key that is none of these

    explicit ObjectRecord(const json& rec) {
        static constexpr std::pair<std::string_view, const json * ObjectRecord::*> members[] = {{"id", &ObjectRecord::id},
                                                                                                {"name", &ObjectRecord::name},
                                                                                                {"tag", &ObjectRecord::tag},
                                                                                                {"active", &ObjectRecord::active},
                                                                                                {"parent", &ObjectRecord::parent},
                                                                                                {"position", &ObjectRecord::position},
                                                                                                {"rotation", &ObjectRecord::rotation},
                                                                                                {"scale", &ObjectRecord::scale},
                                                                                                {"components", &ObjectRecord::components},
                                                                                                {"prefab", &ObjectRecord::prefab}};
        for (const auto& [key, value] : rec.get_ref<const json::object_t&>()) {
            const auto member =
                std::find_if(std::begin(members), std::end(members), [&name = key](const auto& m) { return m.first == name; });
            if (member != std::end(members))
                this->*(member->second) = &value;
            else if (!unknown)
                unknown = &key;
        }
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
    std::unordered_map<std::string, GameObject*> ids;  // scope + id
    /// The file whose data is being read: the scene's own, or a prefab's and where it is placed.
    struct Origin {
        std::string file;
        std::string placed_by;  // empty in the scene's own data
    };
    std::deque<Origin> origins;  // a deque, so that the pointers below stay valid
    struct PendingFields {
        Component* component;
        const json* fields;
        std::string where;
        std::string scope;
        const Origin* origin;
    };
    std::vector<PendingFields> pending;
    std::string scope;  // of the references being resolved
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
        const std::string head = id.substr(0, slash);
        auto it = ids.find(scope + head);
        if (it == ids.end()) throw FieldError("dangling reference: no object with id '" + head + "'");
        if (slash == std::string::npos) return *it->second;
        if (GameObject* child = it->second->find_child(id.substr(slash + 1))) return *child;
        throw FieldError("dangling reference: object '" + head + "' has no child '" + id.substr(slash + 1) + "'");
    }

    GameObject& resolve(const json& reference) override {
        std::string unknown;
        if (!reference.is_object() || !reference.contains("ref") || !reference["ref"].is_string() ||
            !only_keys(reference, {"ref", "type", "index"}, unknown))
            throw FieldError("expected a reference {\"ref\": id}, got " + reference.dump());
        return resolve_id(reference["ref"].get<std::string>());
    }

    [[nodiscard]] const AssetDatabase& assets() const override { return world.assets(); }
};

void SceneBuilder::stage_objects(Staging& s, const json& objects, const std::string& scope, int depth) {
    if (!objects.is_array()) {
        s.fault("objects", "expected an array of objects");
        return;
    }
    for (std::size_t i = 0; i < objects.size(); ++i) {
        const json& rec = objects[i];
        std::string where = "object " + std::to_string(i);
        if (!rec.is_object()) {
            s.fault(where, "expected an object record");
            continue;
        }
        const ObjectRecord r(rec);
        if (!r.id || !r.id->is_string()) {
            s.fault(where, "needs a text \"id\"");
            continue;
        }
        const std::string& id = r.id->get_ref<const std::string&>();
        const std::string& name = r.name && r.name->is_string() ? r.name->get_ref<const std::string&>() : id;
        where = "object '" + name + "'";
        if (r.unknown) {
            s.fault(where, "unknown key '" + *r.unknown + "'");
            continue;
        }
        std::string scoped_id = scope + id;
        if (s.ids.count(scoped_id)) {
            s.fault(where, "duplicate id '" + id + "'");
            continue;
        }

        std::shared_ptr<GameObject> object;
        if (r.prefab) {
            if (depth >= max_prefab_depth || !r.prefab->is_string()) {
                s.fault(where + ": field 'prefab'", depth >= max_prefab_depth ? "prefabs nest too deeply" : "expected a prefab name");
                continue;
            }
            const std::string& prefab_name = r.prefab->get_ref<const std::string&>();
            if (std::find(s.prefab_chain.begin(), s.prefab_chain.end(), prefab_name) != s.prefab_chain.end()) {
                std::string chain;
                for (const auto& p : s.prefab_chain) chain += p + " -> ";
                s.fault(where + ": field 'prefab'", "the prefab '" + prefab_name + "' includes itself (" + chain + prefab_name + ")");
                continue;
            }
            const std::string placed_by = s.origin->placed_by.empty() ? s.origin->file + ": " + where : s.origin->placed_by;
            PrefabRef prefab;
            try {
                prefab = world_.assets().prefab(prefab_name);
            } catch (const std::exception& e) {
                s.fault_line(e.what(), placed_by);  // the prefab file itself is malformed
                continue;
            }
            if (!prefab || !prefab->data.is_object() || !prefab->data.contains("objects") || !prefab->data["objects"].is_array() ||
                prefab->data["objects"].empty()) {
                s.fault(where + ": field 'prefab'", "no prefab named '" + prefab_name + "' with objects");
                continue;
            }
            const std::size_t first = s.objects.size();
            const Staging::Origin* outer = s.origin;
            s.origin = &s.origins.emplace_back(
                Staging::Origin{(world_.assets().root() / "prefabs" / (prefab_name + ".json")).string(), placed_by});
            s.prefab_chain.push_back(prefab_name);
            stage_objects(s, prefab->data["objects"], scoped_id + "/", depth + 1);
            s.prefab_chain.pop_back();
            s.origin = outer;
            if (s.objects.size() == first) continue;
            object = s.objects[first];
            if (r.name) object->name = name;
        } else {
            object = world_.make_staged(name);
            s.objects.push_back(object);
        }
        s.ids[std::move(scoped_id)] = object.get();

        try {
            if (r.tag) {
                if (!r.tag->is_string()) throw_expected("a text", *r.tag);
                object->tag = r.tag->get_ref<const std::string&>();
            }
        } catch (const FieldError& e) {
            s.fault(where + ": field 'tag'", e.what());
        }
        try {
            if (r.active) {
                if (!r.active->is_boolean()) throw_expected("a boolean", *r.active);
                object->active_self_ = r.active->get<bool>();
            }
        } catch (const FieldError& e) {
            s.fault(where + ": field 'active'", e.what());
        }
        const std::pair<const char*, const json*> placement[] = {{"position", r.position}, {"rotation", r.rotation}, {"scale", r.scale}};
        for (std::size_t k = 0; k < std::size(placement); ++k) {
            const auto [key, value] = placement[k];
            if (!value) continue;
            try {
                Vector3 v;
                FieldCodec<Vector3>::read(v, *value, s);
                Transform& t = object->transform();
                if (k == 0)
                    t.local_position = v;
                else if (k == 1)
                    t.local_rotation = Quaternion::euler(v);
                else
                    t.local_scale = v;
            } catch (const FieldError& e) {
                s.fault(where + ": field '" + key + "'", e.what());
            }
        }
        if (r.parent) {
            const json& p = *r.parent;
            auto it = p.is_string() ? s.ids.find(scope + p.get_ref<const std::string&>()) : s.ids.end();
            bool cycle = false;
            if (it != s.ids.end())
                for (const GameObject* up = it->second; up && !cycle; up = up->parent_) cycle = up == object.get();
            if (it == s.ids.end() || it->second == object.get()) {
                s.fault(where + ": field 'parent'", "must name an object listed before it, got " + p.dump());
            } else if (cycle) {
                s.fault(where + ": field 'parent'", "'" + p.get<std::string>() + "' lies inside this object: a parent cycle");
            } else {
                object->transform().forget_placement();
                object->parent_ = it->second;
                it->second->children_.push_back(object.get());
            }
        }

        if (!r.components) continue;
        const json& comps = *r.components;
        if (!comps.is_array()) {
            s.fault(where + ": field 'components'", "expected an array");
            continue;
        }
        for (const json& crec : comps) {
            const json* type_value = nullptr;
            const json* enabled = nullptr;
            const json* fields = nullptr;
            const std::string* unknown = nullptr;
            if (crec.is_object())
                for (const auto& [key, value] : crec.get_ref<const json::object_t&>()) {
                    if (key == "type")
                        type_value = &value;
                    else if (key == "enabled")
                        enabled = &value;
                    else if (key == "fields")
                        fields = &value;
                    else if (!unknown)
                        unknown = &key;
                }
            if (!type_value || !type_value->is_string()) {
                s.fault(where, "a component needs a text \"type\"");
                continue;
            }
            const std::string& type_name = type_value->get_ref<const std::string&>();
            std::string cwhere = where + ": component " + type_name;
            if (unknown) {
                s.fault(cwhere, "unknown key '" + *unknown + "'");
                continue;
            }
            const ComponentType* type = types().find(type_name);
            if (!type || !type->create) {
                s.fault(cwhere, type ? "is abstract" : "unknown component type");
                continue;
            }
            auto c = type->create();
            c->type_ = type;
            if (enabled) {
                if (enabled->is_boolean())
                    c->enabled_ = enabled->get<bool>();
                else
                    s.fault(cwhere + ": field 'enabled'", "expected a boolean");
            }
            object->attach(c);
            if (fields) {
                if (!fields->is_object())
                    s.fault(cwhere + ": field 'fields'", "expected an object");
                else if (!fields->empty())
                    s.pending.push_back({c.get(), fields, std::move(cwhere), scope, s.origin});
            }
        }
    }
}

namespace {

void set_fields(SceneBuilder&, auto& s) {
    for (auto& p : s.pending) {
        s.scope = p.scope;
        s.origin = p.origin;
        for (const auto& [key, value] : p.fields->template get_ref<const json::object_t&>()) {
            const FieldInfo* f = p.component->type().field(key);
            if (!f) {
                s.fault(p.where + ": field '" + key + "'", "unknown field");
                continue;
            }
            try {
                f->read(*p.component, value, s);
            } catch (const FieldError& e) {
                s.fault(p.where + ": field '" + key + "'", e.what());
            } catch (const std::exception& e) {
                s.fault(p.where + ": field '" + key + "'", e.what());
            }
        }
    }
}

}  // namespace

std::vector<std::shared_ptr<GameObject>> SceneBuilder::stage(const SceneData& data) {
    Staging s(world_, data, true);
    std::string unknown;
    if (!data.json.is_object()) s.fault("top level", "expected an object with \"objects\"");
    if (!only_keys(data.json, {"name", "render", "objects"}, unknown)) s.fault("top level", "unknown key '" + unknown + "'");
    if (!data.json.contains("objects")) s.fault("top level", "needs \"objects\"");
    stage_objects(s, data.json["objects"], "", 0);
    set_fields(*this, s);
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
    std::string unknown;
    if (!data.json.is_object()) {
        s.fault("top level", "expected an object with \"objects\"");
        return s.faults;
    }
    if (!only_keys(data.json, {"name", "render", "objects"}, unknown)) s.fault("top level", "unknown key '" + unknown + "'");
    if (!data.json.contains("objects")) {
        s.fault("top level", "needs \"objects\"");
        return s.faults;
    }
    try {
        (void)read_render_settings(data, world_.assets());
    } catch (const SceneError& e) {
        s.faults.emplace_back(e.what());
    }
    stage_objects(s, data.json["objects"], "", 0);
    set_fields(*this, s);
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
                    {"tag", o->tag},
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
