/*
 * Stores each line in memory, then hands it to stderr and to the registered sinks in the order
 * they were added. The query functions scan the stored lines from the oldest, so their cost grows
 * with the log until it is cleared.
 */
#include "platform/engine/log.h"

#include <algorithm>
#include <cstdio>

namespace engine {

std::string_view to_string(LogLevel level) {
    switch (level) {
        case LogLevel::debug: return "debug";
        case LogLevel::warning: return "warning";
        case LogLevel::error: return "error";
    }
    return "debug";
}

void Log::write(LogLevel level, std::string_view category, std::string_view text) {
    LogLine line{level, std::string(category), std::string(text)};
    // Sinks are copied under the lock and called after its release, so a sink may add or remove
    // sinks without deadlocking. One removed meanwhile still gets this line.
    std::vector<Sink> sinks;
    {
        std::lock_guard lock(mutex_);
        lines_.push_back(line);
        for (auto& [id, sink] : sinks_) sinks.push_back(sink);
    }
    if (terminal_) std::fprintf(stderr, "[%s] %s: %s\n", std::string(to_string(level)).c_str(), line.category.c_str(), line.text.c_str());
    for (auto& sink : sinks) sink(line);
}

int Log::add_sink(Sink sink) {
    std::lock_guard lock(mutex_);
    sinks_.emplace_back(next_sink_, std::move(sink));
    // Ids count up from 1 and are not reused after a removal, so an old id cannot hit a newer
    // sink.
    return next_sink_++;
}

void Log::remove_sink(int id) {
    std::lock_guard lock(mutex_);
    std::erase_if(sinks_, [id](const auto& s) { return s.first == id; });
}

bool Log::contains(std::string_view text) const {
    return std::any_of(lines_.begin(), lines_.end(), [&](const LogLine& l) { return l.text.find(text) != std::string::npos; });
}

std::vector<std::string> Log::texts(LogLevel level) const {
    std::vector<std::string> out;
    for (const auto& l : lines_)
        if (l.level == level) out.push_back(l.text);
    return out;
}

int Log::count(std::string_view text) const {
    return static_cast<int>(
        std::count_if(lines_.begin(), lines_.end(), [&](const LogLine& l) { return l.text.find(text) != std::string::npos; }));
}

Log& log() {
    static Log instance;
    return instance;
}

}  // namespace engine
