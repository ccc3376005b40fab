#pragma once
// Triangle meshes on the CPU, in an object's local space: x right, y up, z forward, metres. Every
// triangle is wound so that cross(b - a, c - a) points out of the surface.

#include <cstdint>
#include <deque>
#include <string>
#include <vector>

#include "platform/math/color.h"
#include "platform/math/quaternion.h"
#include "platform/math/vector.h"

namespace desktop {

struct Vertex {
    float position[3];
    float normal[3];
    float uv[2];
    float color[4];
};

struct MeshData {
    std::vector<Vertex> vertices;
    std::vector<std::uint32_t> indices;
    [[nodiscard]] bool empty() const { return indices.empty(); }
    /// Appends `other` moved by `rotation` then `offset` (positions and normals).
    void append(const MeshData& other, engine::Quaternion rotation = {}, engine::Vector3 offset = {},
                engine::Vector3 scale = engine::Vector3::one());
};

/// What a part of a model looks like: its texture ("" = plain colour), whether it is a lamp, and
/// how near the eye must be for it to be drawn.
struct Look {
    std::string texture;
    /// painted: the vertex colour is the model's paint. The marks, unlit and fading into the fog:
    /// darken: the texture's colour multiplies what is drawn under it (marks on a surface);
    /// glow: it brightens what is under it while the model's lamps shine (a lamp's light).
    enum class Kind { lit, painted, lamp, darken, glow } kind = Kind::lit;
    engine::Color lamp_on{1, 1, 1, 1}, lamp_off{0.1f, 0.1f, 0.1f, 1};
    bool lit_when_off = false;  // a lamp that shows lamp_on while the model's switch is off
    /// When above 0, the part is drawn only while the eye is nearer than this many metres: fine
    /// detail that farther off would only flicker between pixels.
    float within = 0;
    /// True for a part drawn over what lies under it.
    [[nodiscard]] bool is_mark() const { return kind == Kind::darken || kind == Kind::glow; }
    /// True when a lamp or its glow shines with the model's switch in state `switched_on`.
    [[nodiscard]] bool shines(bool switched_on) const { return switched_on != lit_when_off; }
    /// The colour a lamp shows.
    [[nodiscard]] engine::Color lamp(bool switched_on) const { return shines(switched_on) ? lamp_on : lamp_off; }
    bool operator<(const Look& o) const;
};

struct MeshPart {
    Look look;
    MeshData mesh;
};

/// The parts of one model; parts with the same look are merged. A part's mesh stays where it is
/// while more parts are added, so builders may hold on to it.
class PartList {
public:
    /// The mesh of the part with look `look`, made when missing.
    MeshData& part(const Look& look);
    MeshData& part(const std::string& texture = {}) { return part(Look{texture}); }
    MeshData& painted(const std::string& texture = {}) { return part(Look{texture, Look::Kind::painted}); }
    MeshData& lamp(engine::Color on, engine::Color off, bool lit_when_off = false) {
        return part(Look{{}, Look::Kind::lamp, on, off, lit_when_off});
    }
    [[nodiscard]] const std::deque<MeshPart>& parts() const { return parts_; }

private:
    std::deque<MeshPart> parts_;
};

/// Shape builders. Texture coordinates run one unit per `uv_metres` of surface.
namespace build {
/// An axis-aligned box centred on `centre`.
void box(MeshData& m, engine::Vector3 centre, engine::Vector3 size, engine::Color c, float uv_metres = 1);
/// A box turned by `rotation` about its centre.
void box(MeshData& m, engine::Vector3 centre, engine::Vector3 size, engine::Quaternion rotation, engine::Color c);
/// A cylinder of `radius` and `length` along `axis` (0 = x, 1 = y, 2 = z), with its end caps.
void cylinder(MeshData& m, engine::Vector3 centre, float radius, float length, int axis, engine::Color c, int segments = 16);
/// A cone standing on y = base.y, its tip `height` above.
void cone(MeshData& m, engine::Vector3 base, float radius, float height, engine::Color c, int segments = 12);
/// An ellipsoid of `size` around `centre`.
void sphere(MeshData& m, engine::Vector3 centre, engine::Vector3 size, engine::Color c, int rings = 8, int segments = 16);
/// A flat rectangle facing up (y = centre.y), or facing `normal` when given; double-sided when asked.
void quad(MeshData& m, engine::Vector3 a, engine::Vector3 b, engine::Vector3 c, engine::Vector3 d, engine::Color col, float u = 1,
          float v = 1);
/// A rectangle `width` along `across` by `height`, centred on `centre`, facing `normal` (unit
/// vectors, at right angles); its texture spans it `u` by `v` times.
void panel(MeshData& m, engine::Vector3 centre, engine::Vector3 normal, engine::Vector3 across, float width, float height, engine::Color c,
           float u = 1, float v = 1);
/// The plane `size.x` by `size.z` in y = 0, tiled `tile` metres per texture repeat.
void plane(MeshData& m, engine::Vector3 size, engine::Color c, float tile);
}  // namespace build

/// The primitive of a Shape kind ("box", "cylinder", "sphere", "plane") of `size`; empty for an
/// unknown kind.
[[nodiscard]] MeshData shape_mesh(const std::string& kind, engine::Vector3 size, engine::Color c);

}  // namespace desktop
