/*
 * Picks the branch a train continues on and converts branches to and from JSON. Routing keeps no
 * state of its own: each call walks the list again and asks the guide objects, so switching guides
 * takes effect at the next call.
 */
#include "platform/rail/junction.h"

#include <nlohmann/json.hpp>

#include <string>

#include "platform/rail/handles.h"
#include "platform/rail/track_piece.h"

namespace rail {

engine::Ref<TrackPiece> Junction::routed_branch() const {
    for (std::size_t i = 0; i < branches.size(); ++i) {
        const auto& branch = branches[i];
        auto named = [&](const char* part) {
            return std::string(part) + " of branch " + std::to_string(i) + " of junction '" + game_object().name + "'";
        };
        // The walk stops at the first active guide: with guides 1 and 2 both active, branch 1 wins
        // and guide 2 is not looked at.
        if (!required(branch.guide, [&] { return named("the guide"); }).active_in_hierarchy()) continue;
        // Only the routed branch's track has to be alive. The reference is dropped, since the
        // caller gets the handle.
        required(branch.track, [&] { return named("the track"); });
        return branch.track;
    }
    return {};
}

void Junction::reflect(engine::TypeInfo<Junction>& t) { t.field("branches", &Junction::branches); }

}  // namespace rail

void engine::FieldCodec<rail::JunctionBranch>::read(rail::JunctionBranch& v, const nlohmann::json& j, LoadContext& ctx) {
    if (!j.is_object()) throw_expected(kind(), j);
    // Filled aside and moved into v at the end, so a throw leaves v as it was.
    rail::JunctionBranch out;
    bool has_track = false, has_guide = false;
    for (const auto& [key, value] : j.items()) {
        if (key != "track" && key != "guide")
            throw FieldError("unknown key \"" + key + "\" in a junction branch (expected \"track\" and \"guide\")");
        try {
            if (key == "track") {
                FieldCodec<Ref<rail::TrackPiece>>::read(out.track, value, ctx);
                has_track = true;
            } else {
                FieldCodec<Ref<GameObject>>::read(out.guide, value, ctx);
                has_guide = true;
            }
        } catch (const FieldError& e) {
            // Puts the key in front, so an error from the nested codec tells which reference was
            // bad.
            throw FieldError("\"" + key + "\": " + e.what());
        }
    }
    // Without a guide a branch could never be routed, without a track it leads nowhere.
    if (!has_track || !has_guide) throw FieldError("a junction branch needs \"track\" and \"guide\"");
    v = std::move(out);
}

void engine::FieldCodec<rail::JunctionBranch>::write(const rail::JunctionBranch& v, nlohmann::json& out, SaveContext& ctx) {
    out = nlohmann::json::object();
    FieldCodec<Ref<rail::TrackPiece>>::write(v.track, out["track"], ctx);
    FieldCodec<Ref<GameObject>>::write(v.guide, out["guide"], ctx);
}
