#pragma once
// What the game did that the outside world would see: scene loads, time-scale changes, preference
// writes, ad-network calls, audio plays, links opened, quit. The headless transcript writes each
// event as one JSON line; tests read them back.

#include <functional>
#include <mutex>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

namespace engine {

// The implicit members only move strings and a JSON value; clang-tidy 14 follows the JSON library's
// type checks into them and sees a throw that cannot happen there.
struct Event {  // NOLINT(bugprone-exception-escape)
    std::string kind;        // "scene", "timescale", "pref", "ad", "audio", "link", "quit", "log", ...
    nlohmann::json details;  // kind-specific fields
    float t = 0;             // scaled time when it happened
    long long frame = 0;
};

class Recorder {
public:
    using Sink = std::function<void(const Event&)>;
    /// Thread-safe (ad simulators record from their own threads).
    void record(std::string kind, nlohmann::json details);
    void add_sink(Sink sink);
    [[nodiscard]] std::vector<Event> events() const;
    [[nodiscard]] std::vector<Event> events(std::string_view kind) const;
    void clear();
    /// The clock stamped on events; the world sets it every frame.
    void set_clock(float t, long long frame);

private:
    mutable std::mutex mutex_;
    std::vector<Event> events_;
    std::vector<Sink> sinks_;
    float t_ = 0;
    long long frame_ = 0;
};

}  // namespace engine
