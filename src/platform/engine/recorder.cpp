#include "platform/engine/recorder.h"

#include <algorithm>

namespace engine {

void Recorder::record(std::string kind, nlohmann::json details) {
    Event event;
    std::vector<Sink> sinks;
    {
        std::lock_guard lock(mutex_);
        event = Event{std::move(kind), std::move(details), t_, frame_};
        events_.push_back(event);
        sinks = sinks_;
    }
    // Outside the lock: a sink may record or read events itself.
    for (auto& sink : sinks) sink(event);
}

void Recorder::add_sink(Sink sink) {
    std::lock_guard lock(mutex_);
    sinks_.push_back(std::move(sink));
}

std::vector<Event> Recorder::events() const {
    std::lock_guard lock(mutex_);
    return events_;
}

std::vector<Event> Recorder::events(std::string_view kind) const {
    std::lock_guard lock(mutex_);
    std::vector<Event> out;
    std::copy_if(events_.begin(), events_.end(), std::back_inserter(out), [&](const Event& e) { return e.kind == kind; });
    return out;
}

void Recorder::clear() {
    std::lock_guard lock(mutex_);
    events_.clear();
}

void Recorder::set_clock(float t, long long frame) {
    std::lock_guard lock(mutex_);
    t_ = t;
    frame_ = frame;
}

}  // namespace engine
