/*
 * Builds scene records as JSON that keeps its keys in the order they were inserted. Callers add an
 * object to a Scene, fill in the returned record through the reference, and nest the values made
 * by the free functions in it. to_json then copies the records into one array, in the order added.
 */
#pragma once
// Small helpers for writing scene files: object records, components, references.

#include <deque>
#include <string>

#include <nlohmann/json.hpp>

namespace tools {

using json = nlohmann::ordered_json;

inline json ref_to(const std::string& id) { return {{"ref", id}}; }
inline json vec(float x, float y, float z) { return json::array({x, y, z}); }
// An alpha of 1 is left out, so the array has three or four numbers.
inline json rgb(float r, float g, float b, float a = 1) { return a == 1 ? json::array({r, g, b}) : json::array({r, g, b, a}); }

inline json component(const std::string& type, json fields = json::object()) {
    json c = {{"type", type}};
    if (!fields.empty()) c["fields"] = std::move(fields);
    return c;
}

inline json shape(const std::string& kind, json size, json color) {
    return component("Shape", {{"kind", kind}, {"size", std::move(size)}, {"color", std::move(color)}});
}

inline json binding(const std::string& target, const std::string& type, const std::string& method) {
    return {{"target", target}, {"type", type}, {"method", method}};
}

/// Objects in file order. A deque, so a record returned by add stays valid while more follow.
class Scene {
public:
    // Ids are stored unchecked; keeping them unique is up to the caller.
    json& add(const std::string& id, const std::string& name, const std::string& parent = {}) {
        json o = {{"id", id}, {"name", name}};
        if (!parent.empty()) o["parent"] = parent;
        o["components"] = json::array();
        objects_.push_back(std::move(o));
        return objects_.back();
    }
    [[nodiscard]] json to_json() const {
        json out = json::array();
        for (const auto& o : objects_) out.push_back(o);
        return out;
    }

private:
    std::deque<json> objects_;
};

}  // namespace tools
