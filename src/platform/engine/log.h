#pragma once
// The engine's log: debug, warning and error lines with a category, fanned out to sinks
// (terminal, memory for tests, the headless transcript).

#include <functional>
#include <mutex>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

enum class LogLevel { debug, warning, error };

/// Categories keep the terminal output sortable: engine, scene, physics, ui, prefs, ads, game.
struct LogLine {
    LogLevel level = LogLevel::debug;
    std::string category;
    std::string text;
};

[[nodiscard]] std::string_view to_string(LogLevel level);

class Log {
public:
    using Sink = std::function<void(const LogLine&)>;

    /// Writes one line to every sink. Thread-safe, but game code logs from the main loop only.
    void write(LogLevel level, std::string_view category, std::string_view text);
    void debug(std::string_view category, std::string_view text) { write(LogLevel::debug, category, text); }
    void warning(std::string_view category, std::string_view text) { write(LogLevel::warning, category, text); }
    void error(std::string_view category, std::string_view text) { write(LogLevel::error, category, text); }

    /// Adds a sink; returns its id for remove_sink.
    int add_sink(Sink sink);
    void remove_sink(int id);

    /// Every line written so far is kept in memory (tests and script conditions read it).
    [[nodiscard]] const std::vector<LogLine>& lines() const { return lines_; }
    /// True when any line so far contains `text`.
    [[nodiscard]] bool contains(std::string_view text) const;
    /// The texts of every line of `level` so far, oldest first (tests compare them whole).
    [[nodiscard]] std::vector<std::string> texts(LogLevel level) const;
    /// Number of lines so far that contain `text`.
    [[nodiscard]] int count(std::string_view text) const;
    void clear() { lines_.clear(); }

    /// Whether lines also go to stderr (on by default; tests turn it off).
    void set_terminal(bool on) { terminal_ = on; }

private:
    std::mutex mutex_;
    std::vector<LogLine> lines_;
    std::vector<std::pair<int, Sink>> sinks_;
    int next_sink_ = 1;
    bool terminal_ = true;
};

/// The process's log. The engine, packages and game all write here.
Log& log();

}  // namespace engine
