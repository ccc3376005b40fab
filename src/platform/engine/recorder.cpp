/*
 * Collects game events, stamps each with the current clock and passes it to the sinks. Events from
 * threads other than the owner wait unstamped in a queue that the owner drains before it records,
 * reads or moves the clock. One mutex guards the lists, the sinks and the clock, and is released
 * before a sink runs.
 */
#include "platform/engine/recorder.h"

#include <algorithm>

namespace engine {

void Recorder::record(std::string kind, nlohmann::json details) {
    if (std::this_thread::get_id() != owner_) {
        std::lock_guard lock(mutex_);
        queued_.emplace_back(std::move(kind), std::move(details));
        return;
    }
    // Draining first keeps earlier queued events ahead of this one, both in the list and at the
    // sinks.
    take_queued();
    Event event;
    {
        std::lock_guard lock(mutex_);
        event = Event{std::move(kind), std::move(details), t_, frame_};
        events_.push_back(event);
    }
    publish(event);
}

void Recorder::take_queued() const {
    // On another thread this returns at once, so a read there sees only events already stamped.
    if (std::this_thread::get_id() != owner_) return;
    std::vector<Event> taken;
    {
        std::lock_guard lock(mutex_);
        for (auto& [kind, details] : queued_) {
            taken.push_back(Event{std::move(kind), std::move(details), t_, frame_});
            events_.push_back(taken.back());
        }
        queued_.clear();
    }
    for (const auto& event : taken) publish(event);
}

void Recorder::publish(const Event& event) const {
    // Works on a copy, so a sink added during a call first sees the next event.
    std::vector<Sink> sinks;
    {
        std::lock_guard lock(mutex_);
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
    take_queued();
    std::lock_guard lock(mutex_);
    return events_;
}

std::vector<Event> Recorder::events(std::string_view kind) const {
    take_queued();
    std::lock_guard lock(mutex_);
    std::vector<Event> out;
    std::copy_if(events_.begin(), events_.end(), std::back_inserter(out), [&](const Event& e) { return e.kind == kind; });
    return out;
}

void Recorder::clear() {
    std::lock_guard lock(mutex_);
    events_.clear();
    queued_.clear();
}

void Recorder::set_clock(float t, long long frame) {
    // What other threads recorded during the last frame is stamped with that frame's clock.
    take_queued();
    std::lock_guard lock(mutex_);
    t_ = t;
    frame_ = frame;
}

}  // namespace engine
