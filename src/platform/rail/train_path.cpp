#include "platform/rail/train_path.h"

#include <limits>
#include <stdexcept>

namespace rail {

namespace {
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

void TrainPath::enter_after(const Leg& leg) {
    const auto next = leg.piece->following();
    if (next) {
        legs_.push_back({next, {}, {}, next->length()});
        return;
    }
    const TrackSample end = leg.piece->sample(leg.length);
    legs_.push_back({{}, end.point, end.direction, ground_length});
}

void TrainPath::advance(float delta) {
    if (legs_.empty()) throw std::logic_error("the train path was never placed");
    along_ += delta;
    for (int guard = 0; guard < max_pieces_per_step; ++guard) {
        const Leg& head = legs_.back();
        if (along_ > head.length) {
            const Leg finished = head;   // enter_after may reallocate legs_
            enter_after(finished);
            along_ -= finished.length;
        } else if (along_ < 0 && legs_.size() > 1) {
            legs_.pop_back();
            along_ += legs_.back().length;
        } else {
            return;
        }
    }
    throw std::runtime_error("the track pieces ahead of the train have no length");
}

TrackSample TrainPath::sample_behind(float behind) const {
    if (legs_.empty()) throw std::logic_error("the train path was never placed");
    float s = along_ - behind;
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
    while (drop + 1 < legs_.size() && after_first >= metres) {
        ++drop;
        if (drop + 1 < legs_.size()) after_first -= legs_[drop].length;
        else break;
    }
    legs_.erase(legs_.begin(), legs_.begin() + static_cast<std::ptrdiff_t>(drop));
}

}  // namespace rail
