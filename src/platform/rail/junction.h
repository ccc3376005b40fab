#pragma once
// A junction: the branches a track can continue on. A branch is routed while its guide object is
// active in the hierarchy; the switches of a level route by activating one guide and
// deactivating the others.

#include <vector>

#include "platform/engine/codec.h"
#include "platform/engine/component.h"
#include "platform/engine/reflection.h"

namespace rail {

class TrackPiece;

struct JunctionBranch {
    engine::Ref<TrackPiece> track;
    engine::Ref<engine::GameObject> guide;
};

class Junction : public engine::Component {
public:
    std::vector<JunctionBranch> branches;

    /// The first branch whose guide is active in the hierarchy, or empty when no guide is. A
    /// destroyed or empty guide, or the routed branch's destroyed track, throws NullReferenceError.
    [[nodiscard]] engine::Ref<TrackPiece> routed_branch() const;

    static void reflect(engine::TypeInfo<Junction>& t);
};

}  // namespace rail

/// Reads {"track": reference, "guide": reference}; both keys are required, unknown keys throw.
template <>
struct engine::FieldCodec<rail::JunctionBranch> {
    static const char* kind() { return "an object {\"track\": reference, \"guide\": reference}"; }
    static void read(rail::JunctionBranch& v, const nlohmann::json& j, LoadContext& ctx);
    static void write(const rail::JunctionBranch& v, nlohmann::json& out, SaveContext& ctx);
};
