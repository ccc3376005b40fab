#include "platform/engine/input.h"

namespace engine {

void Input::set_key(std::string_view key, bool down, std::string_view source) {
    pending_.push_back({std::string(key), std::string(source), down});
}

bool Input::get_key(std::string_view key) const {
    auto it = holders_.find(key);
    return it != holders_.end() && !it->second.empty();
}

bool Input::get_key_down(std::string_view key) const { return went_down_.find(key) != went_down_.end(); }

bool Input::get_key_up(std::string_view key) const { return went_up_.find(key) != went_up_.end(); }

void Input::begin_frame() {
    went_down_.clear();
    went_up_.clear();
    auto pending = std::move(pending_);
    pending_.clear();
    // A key changes at most once per frame: a press and release between two frames (a tap, a
    // scripted click) still reads as held for one frame. Later changes of such a key, and every
    // event for it after them, wait for the next frame so their order is kept.
    std::set<std::string, std::less<>> deferred;
    for (auto& p : pending) {
        if (deferred.contains(p.key)) {
            pending_.push_back(std::move(p));
            continue;
        }
        const bool was_down = get_key(p.key);
        const bool changes = p.down ? !was_down : (was_down && holders_.find(p.key)->second == std::set<std::string>{p.source});
        if (changes && (went_down_.contains(p.key) || went_up_.contains(p.key))) {
            deferred.insert(p.key);
            pending_.push_back(std::move(p));
            continue;
        }
        auto& sources = holders_[p.key];
        if (p.down) {
            sources.insert(p.source);
            if (!was_down) went_down_.insert(p.key);
        } else {
            sources.erase(p.source);
            if (was_down && sources.empty()) went_up_.insert(p.key);
        }
        if (sources.empty()) holders_.erase(p.key);
    }
}

void Input::release_all() {
    pending_.clear();
    for (auto& [key, sources] : holders_)
        for (auto& source : sources) pending_.push_back({key, source, false});
}

}  // namespace engine
