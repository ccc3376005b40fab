#pragma once
// What the game did that the outside world would see: scene loads, time-scale changes, preference
// writes, ad-network calls, audio plays, links opened, quit. The headless transcript writes each
// event as one JSON line; tests read them back.

#include <functional>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include <nlohmann/json.hpp>

namespace engine {

// The implicit members only move strings and a JSON value; clang-tidy 14 follows the JSON library's
// type checks into them and sees a throw that cannot happen there.
struct Event {               // NOLINT(bugprone-exception-escape)
    std::string kind;        // "scene", "timescale", "pref", "ad", "audio", "link", "quit", "log", ...
    nlohmann::json details;  // kind-specific fields
    float t = 0;             // scaled time when it happened
    long long frame = 0;
};

/// Sinks are only ever called on the thread that created the recorder (the main loop), so a sink
/// writing a file needs no lock of its own.
class Recorder {
public:
    using Sink = std::function<void(const Event&)>;
    Recorder() : owner_(std::this_thread::get_id()) {}
    /// Thread-safe (ad simulators record from their own threads). An event from another thread
    /// waits until the owning thread next records, reads or sets the clock.
    void record(std::string kind, nlohmann::json details);
    void add_sink(Sink sink);
    /// Owning thread: the events so far, including those queued from other threads.
    [[nodiscard]] std::vector<Event> events() const;
    [[nodiscard]] std::vector<Event> events(std::string_view kind) const;
    void clear();
    /// The clock stamped on events; the world sets it every frame.
    void set_clock(float t, long long frame);

private:
    /// Owning thread only: stamps the queued events and hands them to the sinks.
    void take_queued() const;
    void publish(const Event& event) const;

    const std::thread::id owner_;
    mutable std::mutex mutex_;
    mutable std::vector<Event> events_;
    mutable std::vector<std::pair<std::string, nlohmann::json>> queued_;  // from other threads
    std::vector<Sink> sinks_;
    float t_ = 0;
    long long frame_ = 0;
};

}  // namespace engine
