#pragma once
// The way a train has come and is going: the track pieces its head entered, in order, and a
// straight leg on the ground once it left the rails. Wagons are placed by distance back along
// it, so they take every turn the locomotive took.

#include <vector>

#include "platform/engine/ref.h"
#include "platform/math/vector.h"
#include "platform/rail/track_piece.h"

namespace rail {

class TrainPath {
public:
    /// Starts with the head on `piece` (at its first waypoint), or on the ground at `origin`
    /// heading along `heading` when `piece` is empty. Throws as TrackPiece::length().
    void reset(const engine::Ref<TrackPiece>& piece, engine::Vector3 origin, engine::Vector3 heading);
    /// Moves the head `delta` metres (negative: backwards). Past a piece's end it enters the
    /// following piece, or leaves the rails straight ahead when there is none. Backing out of a
    /// piece forgets it, so the route ahead is looked up again on the way forward. On a fault of
    /// a piece ahead it throws and the path stays as it was.
    void advance(float delta);
    /// The place `behind` metres back along the path from the head (0: the head). Before the
    /// path's start it extends straight back from there.
    [[nodiscard]] TrackSample sample_behind(float behind) const;
    /// True while the head is on a track piece (not on the ground ahead or behind).
    [[nodiscard]] bool on_track() const;
    /// The piece the head is on, or empty on the ground.
    [[nodiscard]] engine::Ref<TrackPiece> head_piece() const;
    /// Metres from the start of the head's piece (or ground leg).
    [[nodiscard]] float head_distance() const { return along_; }
    /// Drops pieces more than `metres` behind the head (the rearmost wagon's need plus slack).
    void forget_behind(float metres);
    [[nodiscard]] bool empty() const { return legs_.empty(); }

private:
    struct Leg {
        engine::Ref<TrackPiece> piece;  // empty: a straight leg on the ground
        engine::Vector3 origin;
        engine::Vector3 direction;
        float length = 0;
    };
    [[nodiscard]] static TrackSample sample(const Leg& leg, float distance);
    /// The leg a train enters past the end of `leg` (a track piece).
    [[nodiscard]] static Leg after(const Leg& leg);

    std::vector<Leg> legs_;  // the head is always on the last leg
    float along_ = 0;        // metres of the head along the last leg
};

}  // namespace rail
