/*
 * Follows a train's head along a list of legs, each a track piece or a straight line on the
 * ground, and finds points behind the head by walking that list backwards. reset() must come
 * first, since advance() and sample_behind() throw on an empty list. advance() appends legs going
 * forward and removes them backing up, while forget_behind() trims the old end.
 */
#include "platform/rail/train_path.h"

#include <limits>
#include <stdexcept>

namespace rail {

namespace {
// Infinity means a ground leg is never finished, so after() is only asked about track pieces.
constexpr float ground_length = std::numeric_limits<float>::infinity();
// More pieces than this in one step means pieces of no length that lead into each other.
constexpr int max_pieces_per_step = 256;
}  // namespace

void TrainPath::reset(const engine::Ref<TrackPiece>& piece, engine::Vector3 origin, engine::Vector3 heading) {
    legs_.clear();
    along_ = 0;
    if (piece)
        legs_.push_back({piece, {}, {}, piece->length()});
    else
        legs_.push_back({{}, origin, heading.normalized(), ground_length});
}

TrackSample TrainPath::sample(const Leg& leg, float distance) {
    if (is_set(leg.piece)) return leg.piece->sample(distance);
    return {leg.origin + leg.direction * distance, leg.direction};
}

TrainPath::Leg TrainPath::after(const Leg& leg) {
    if (const auto next = leg.piece->following()) return {next, {}, {}, next->length()};
    const TrackSample end = leg.piece->sample(leg.length);
    return {{}, end.point, end.direction, ground_length};
}

void TrainPath::advance(float delta) {
    if (legs_.empty()) throw std::logic_error("the train path was never placed");
    float along = along_ + delta;
    // Standing exactly at a piece's end still counts as being on it. A single leg has nothing
    // behind it, so a negative distance is kept as it is.
    if (along <= legs_.back().length && (along >= 0 || legs_.size() == 1)) {
        along_ = along;
        return;
    }
    // Crossing a joint: worked on a copy, so a fault in a piece ahead leaves the path as it was.
    std::vector<Leg> legs = legs_;
    for (int guard = 0; guard < max_pieces_per_step; ++guard) {
        // From 9 m on a 10 m piece, moving 3 m gives 12, which becomes 2 on the next leg; backing
        // 3 m from there gives -1, which becomes 9 on the old one.
        if (along > legs.back().length) {
            const Leg finished = legs.back();
            legs.push_back(after(finished));
            along -= finished.length;
        } else if (along < 0 && legs.size() > 1) {
            legs.pop_back();
            along += legs.back().length;
        } else {
            legs_ = std::move(legs);
            along_ = along;
            return;
        }
    }
    throw std::runtime_error("the track pieces ahead of the train have no length");
}

TrackSample TrainPath::sample_behind(float behind) const {
    if (legs_.empty()) throw std::logic_error("the train path was never placed");
    float s = along_ - behind;
    // With legs of 10 and 5 m and the head 2 m into the second, 9 m behind gives -7, then 3 m into
    // the first.
    std::size_t i = legs_.size() - 1;
    while (s < 0 && i > 0) {
        --i;
        s += legs_[i].length;
    }
    if (s >= 0) return sample(legs_[i], s);
    const TrackSample start = sample(legs_.front(), 0);
    return {start.point + start.direction * s, start.direction};
}

bool TrainPath::on_track() const { return !legs_.empty() && is_set(legs_.back().piece) && along_ >= 0; }

engine::Ref<TrackPiece> TrainPath::head_piece() const { return on_track() ? legs_.back().piece : engine::Ref<TrackPiece>{}; }

void TrainPath::forget_behind(float metres) {
    // Metres from the end of legs_[0] to the head.
    float after_first = along_;
    for (std::size_t i = 1; i + 1 < legs_.size(); ++i) after_first += legs_[i].length;
    std::size_t drop = 0;
    // With three legs of 10, 5 and 8 m and the head 2 m into the last, the first ends 7 m back, so
    // a limit of 6 drops just that one. The head's own leg is kept whatever the limit.
    while (drop + 1 < legs_.size() && after_first >= metres) {
        ++drop;
        if (drop + 1 < legs_.size()) after_first -= legs_[drop].length;
    }
    legs_.erase(legs_.begin(), legs_.begin() + static_cast<std::ptrdiff_t>(drop));
}

}  // namespace rail
