#include <map>

#include "platform/engine/log.h"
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

bool only_keys(const json& j, std::initializer_list<const char*> allowed, std::string& unknown) {
    for (auto& [key, value] : j.items()) {
        bool ok = false;
        for (const char* a : allowed) ok = ok || key == a;
        if (!ok) {
            unknown = key;
            return false;
        }
    }
    return true;
}

}  // namespace

struct SceneBuilder::Staging : LoadContext {
    World& world;
    const SceneData& data;
    bool strict;
    std::vector<std::string> faults;
    std::vector<std::shared_ptr<GameObject>> objects;
    std::map<std::string, GameObject*> ids;   // scope + id
    struct PendingFields {
        Component* component;
        const json* fields;
        std::string where;
        std::string scope;
    };
    std::vector<PendingFields> pending;
    std::string scope;   // of the references being resolved

    Staging(World& w, const SceneData& d, bool s) : world(w), data(d), strict(s) {}

    void fault(const std::string& where, const std::string& what) {
        std::string line = data.file + ": " + where + ": " + what;
        if (strict) throw SceneError(line);
        faults.push_back(std::move(line));
    }

    GameObject& resolve_id(const std::string& id) override {
        if (!id.empty() && id[0] == '#') {
            if (GameObject* o = world.find_by_id(std::stoull(id.substr(1)))) return *o;
            throw FieldError("the referenced object no longer exists");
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
        if (!rec.contains("id") || !rec["id"].is_string()) {
            s.fault(where, "needs a text \"id\"");
            continue;
        }
        const std::string id = rec["id"].get<std::string>();
        const std::string name = rec.contains("name") && rec["name"].is_string() ? rec["name"].get<std::string>() : id;
        where = "object '" + name + "'";
        std::string unknown;
        if (!only_keys(rec, {"id", "name", "tag", "active", "parent", "position", "rotation", "scale", "components", "prefab"}, unknown)) {
            s.fault(where, "unknown key '" + unknown + "'");
            continue;
        }
        if (s.ids.count(scope + id)) {
            s.fault(where, "duplicate id '" + id + "'");
            continue;
        }

        std::shared_ptr<GameObject> object;
        if (rec.contains("prefab")) {
            if (depth >= max_prefab_depth || !rec["prefab"].is_string()) {
                s.fault(where + ": field 'prefab'", depth >= max_prefab_depth ? "prefabs nest too deeply" : "expected a prefab name");
                continue;
            }
            PrefabRef prefab;
            try {
                prefab = world_.assets().prefab(rec["prefab"].get<std::string>());
            } catch (const std::exception& e) {
                s.fault(where + ": field 'prefab'", e.what());
                continue;
            }
            if (!prefab || !prefab->data.contains("objects") || !prefab->data["objects"].is_array() || prefab->data["objects"].empty()) {
                s.fault(where + ": field 'prefab'", "no prefab named '" + rec["prefab"].get<std::string>() + "' with objects");
                continue;
            }
            const std::size_t first = s.objects.size();
            stage_objects(s, prefab->data["objects"], scope + id + "/", depth + 1);
            if (s.objects.size() == first) continue;
            object = s.objects[first];
            if (rec.contains("name")) object->name = name;
        } else {
            object = world_.make_staged(name);
            s.objects.push_back(object);
        }
        s.ids[scope + id] = object.get();

        try {
            if (rec.contains("tag")) {
                if (!rec["tag"].is_string()) throw_expected("a text", rec["tag"]);
                object->tag = rec["tag"].get<std::string>();
            }
        } catch (const FieldError& e) {
            s.fault(where + ": field 'tag'", e.what());
        }
        try {
            if (rec.contains("active")) {
                if (!rec["active"].is_boolean()) throw_expected("a boolean", rec["active"]);
                object->active_self_ = rec["active"].get<bool>();
            }
        } catch (const FieldError& e) {
            s.fault(where + ": field 'active'", e.what());
        }
        for (const char* key : {"position", "rotation", "scale"}) {
            if (!rec.contains(key)) continue;
            try {
                Vector3 v;
                FieldCodec<Vector3>::read(v, rec[key], s);
                Transform& t = object->transform();
                if (key == std::string("position")) t.local_position = v;
                else if (key == std::string("rotation")) t.local_rotation = Quaternion::euler(v);
                else t.local_scale = v;
            } catch (const FieldError& e) {
                s.fault(where + ": field '" + key + "'", e.what());
            }
        }
        if (rec.contains("parent")) {
            const json& p = rec["parent"];
            auto it = p.is_string() ? s.ids.find(scope + p.get<std::string>()) : s.ids.end();
            if (it == s.ids.end() || it->second == object.get()) {
                s.fault(where + ": field 'parent'", "must name an object listed before it, got " + p.dump());
            } else {
                object->parent_ = it->second;
                it->second->children_.push_back(object.get());
            }
        }

        if (!rec.contains("components")) continue;
        const json& comps = rec["components"];
        if (!comps.is_array()) {
            s.fault(where + ": field 'components'", "expected an array");
            continue;
        }
        for (const json& crec : comps) {
            if (!crec.is_object() || !crec.contains("type") || !crec["type"].is_string()) {
                s.fault(where, "a component needs a text \"type\"");
                continue;
            }
            const std::string type_name = crec["type"].get<std::string>();
            const std::string cwhere = where + ": component " + type_name;
            if (!only_keys(crec, {"type", "enabled", "fields"}, unknown)) {
                s.fault(cwhere, "unknown key '" + unknown + "'");
                continue;
            }
            const ComponentType* type = types().find(type_name);
            if (!type || !type->create) {
                s.fault(cwhere, type ? "is abstract" : "unknown component type");
                continue;
            }
            auto c = type->create();
            c->type_ = type;
            if (crec.contains("enabled")) {
                if (crec["enabled"].is_boolean()) c->enabled_ = crec["enabled"].get<bool>();
                else s.fault(cwhere + ": field 'enabled'", "expected a boolean");
            }
            object->attach(c);
            if (crec.contains("fields")) {
                if (!crec["fields"].is_object()) s.fault(cwhere + ": field 'fields'", "expected an object");
                else s.pending.push_back({c.get(), &crec["fields"], cwhere, scope});
            }
        }
    }
}

namespace {

void set_fields(SceneBuilder&, auto& s) {
    for (auto& p : s.pending) {
        s.scope = p.scope;
        for (auto& [key, value] : p.fields->items()) {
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
        json rec = {{"id", ctx.local[o]}, {"name", o == &original ? o->name + "(Clone)" : o->name}, {"tag", o->tag}, {"active", o->active_self()},
                    {"position", {t.local_position.x, t.local_position.y, t.local_position.z}},
                    {"rotation", FieldCodec<Quaternion>::write(t.local_rotation, ctx)},
                    {"scale", {t.local_scale.x, t.local_scale.y, t.local_scale.z}}};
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
