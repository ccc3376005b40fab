/*
 * Builds model components and lays a repeatable town along a line of points. add_town resamples
 * the line at even distances, offsets the samples sideways, and collects roads and buildings in
 * two SceneryLists that end up as components of one object. Sizes, gaps and colours come from
 * chance, which depends only on its arguments, so the same line and level give the same town.
 */
#include "scenery.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

namespace tools {

namespace {

constexpr float pi = 3.14159265358979f;
constexpr float road_offset = -45;  // where the traffic prefabs drive
constexpr float road_width = 8;

/// A repeatable number in 0..1 for a level and an index.
float chance(int level, int i, int salt) {
    std::uint32_t v = static_cast<std::uint32_t>(level * 7919 + i * 104729 + salt * 15485863);
    v ^= v >> 16;
    v *= 0x7feb352dU;
    v ^= v >> 15;
    v *= 0x846ca68bU;
    v ^= v >> 16;
    return static_cast<float>(v & 0xFFFF) / 65535.0f;
}

struct Placed {
    float x, z, heading;
};

Placed beside(const LinePoint& p, float right) {
    const float h = p.heading * pi / 180;
    return {p.x + std::cos(h) * right, p.z - std::sin(h) * right, p.heading};
}

/// The line resampled every `step` metres (headings follow the line).
std::vector<LinePoint> resample(const std::vector<LinePoint>& line, float step) {
    std::vector<LinePoint> out;
    if (line.empty()) return out;
    out.push_back(line.front());
    float carried = 0;
    // `carried` is the distance walked since the last sample. With a step of 40 and two 100 m
    // segments, the first gives samples at 40 and 80 and carries 20, so the second starts at 20. A
    // tail shorter than a step gets no sample.
    for (std::size_t i = 1; i < line.size(); ++i) {
        const float dx = line[i].x - line[i - 1].x, dz = line[i].z - line[i - 1].z;
        const float length = std::sqrt(dx * dx + dz * dz);
        // Points repeat where track pieces join; skipping them avoids dividing by zero.
        if (length <= 0) continue;
        const float heading = std::atan2(dx, dz) * 180 / pi;
        for (float d = step - carried; d <= length; d += step)
            out.push_back({line[i - 1].x + dx * d / length, line[i - 1].z + dz * d / length, heading});
        carried = std::fmod(carried + length, step);
    }
    return out;
}

const json wall_colours[] = {rgb(0.85f, 0.78f, 0.65f), rgb(0.75f, 0.45f, 0.35f), rgb(0.7f, 0.72f, 0.75f),
                             rgb(0.9f, 0.86f, 0.75f),  rgb(0.55f, 0.6f, 0.68f),  rgb(0.8f, 0.68f, 0.5f)};

}  // namespace

json model(const std::string& mesh, json size, json fields) {
    json f = {{"mesh", mesh}, {"size", std::move(size)}};
    for (auto& [k, v] : fields.items()) f[k] = v;
    return component("Model", f);
}

json static_model(const std::string& mesh, json size, json fields) {
    // Set last, so `fields` cannot turn it off.
    fields["is_static"] = true;
    return model(mesh, std::move(size), std::move(fields));
}

void SceneryList::add(float x, float y, float z, float yaw, float sx, float sy, float sz) {
    for (const float v : {x, y, z, yaw, sx, sy, sz}) placements_.push_back(v);
}

void SceneryList::add(float x, float y, float z, float yaw, float sx, float sy, float sz, const json& color) {
    add(x, y, z, yaw, sx, sy, sz);
    // Colours lie end to end without separators, so each colour in a list needs the same number of
    // values.
    for (const auto& c : color) colors_.push_back(c);
}

json SceneryList::component() const {
    json fields = {{"mesh", mesh_}, {"item_name", item_name_}};
    if (!material_.empty()) fields["material"] = material_;
    fields["placements"] = placements_;
    if (!colors_.empty()) fields["colors"] = colors_;
    // Qualified because this member's own name hides the free function.
    return tools::component("Scenery", std::move(fields));
}

void add_town(Scene& s, const std::string& parent, const std::string& id_prefix, const std::vector<LinePoint>& line, int level) {
    const std::vector<LinePoint> road = resample(line, 40);
    SceneryList roads("road", "Road"), buildings("building", "Building");
    for (std::size_t i = 1; i < road.size(); ++i) {
        const Placed a = beside(road[i - 1], road_offset), b = beside(road[i], road_offset);
        // Measured between the offset points, since on a bend the road is shorter or longer than
        // the 40 m of line beside it.
        const float dx = b.x - a.x, dz = b.z - a.z;
        const float length = std::sqrt(dx * dx + dz * dz);
        roads.add((a.x + b.x) / 2, -0.17f, (a.z + b.z) / 2, std::atan2(dx, dz) * 180 / pi, road_width, 0.05f, length + 0.5f);
    }
    // Buildings: a row beyond the road and a looser one on the far side of the line.
    const std::vector<LinePoint> lots = resample(line, 26);
    for (std::size_t i = 0; i < lots.size(); ++i) {
        const int k = static_cast<int>(i);
        for (const float side : {-1.0f, 1.0f}) {
            // Leaves out roughly half of the lots on the right.
            if (side > 0 && chance(level, k, 1) < 0.55f) continue;
            const float w = 9 + 6 * chance(level, k, 2 + static_cast<int>(side)), d = 8 + 5 * chance(level, k, 4);
            const float h = side < 0 ? 6 + 3 * std::round(4 * chance(level, k, 5)) : 6 + 3 * std::round(2 * chance(level, k, 6));
            const float away = side < 0 ? road_offset - road_width / 2 - 4 - d / 2 : 44 + d / 2 + 6 * chance(level, k, 7);
            const Placed p = beside(lots[i], away);
            // Doors face the line.
            const json& colour = wall_colours[static_cast<std::size_t>(chance(level, k, 8) * 5.99f)];
            // The half turn on the left points the same side of the model at the line in both
            // rows.
            buildings.add(p.x, h / 2 - 0.2f, p.z, p.heading + (side < 0 ? 180.0f : 0.0f), d, h, w, colour);
        }
    }
    auto& town = s.add(id_prefix + "town", "Town", parent);
    town["components"].push_back(roads.component());
    town["components"].push_back(buildings.component());
}

}  // namespace tools
