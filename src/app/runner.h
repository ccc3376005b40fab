#pragma once
// The script runner: owns the world of a run, its frames, its transcript and the script's
// expectations. The commands and conditions (script_commands.h, script_conditions.h) act on the
// run through it.

#include <filesystem>
#include <fstream>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include <nlohmann/json_fwd.hpp>

#include "app/autopilot.h"
#include "app/headless.h"
#include "app/replay/replay_file.h"
#include "app/replay/replay_input.h"
#include "app/replay/replay_writer.h"
#include "app/script.h"
#include "platform/engine/game_object.h"

namespace engine {
class Component;
class World;
}  // namespace engine

namespace app {

class FrameDriver;
struct FrameResult;

/// A failed expectation (exit 1) or a malformed command (exit 2), with its message.
struct Stop {
    int status;
    std::string message;
};

class Runner {
public:
    Runner(const HeadlessOptions& options, const RunnerHooks& hooks, FrameDriver& driver, std::ostream& err);
    ~Runner();
    Runner(const Runner&) = delete;
    Runner& operator=(const Runner&) = delete;

    /// Runs the script (or --max-seconds of frames); the exit status.
    int run();

    // For the commands and conditions ------------------------------------------------------
    [[nodiscard]] engine::World& world() { return *world_; }
    [[nodiscard]] FrameDriver& driver() { return driver_; }
    [[nodiscard]] int fps() const { return options_.fps > 0 ? options_.fps : 60; }
    [[nodiscard]] const ScriptLine& line() const { return *line_; }

    /// One frame through the driver; with `picture`, that frame is written to it as a PNG.
    void frame(const std::filesystem::path* picture = nullptr);
    /// Frames for `seconds` of real time, or until the game quits.
    void frames_for(double seconds);
    void set_autopilot(bool on);
    /// A key from the script: to the game, or while a run is shown again to its controls, as the
    /// player's own keys go (Escape leaves it, the rest is kept from it).
    void key(const std::string& name, bool down);

    /// Stops the run as malformed (exit status 2), naming the line.
    [[noreturn]] void malformed(const std::string& what) const;
    /// Stops the run as a failed expectation (exit status 1).
    [[noreturn]] void failed(const std::string& expected, const std::string& got) const;
    /// The line has exactly `count` words (the command's name included), else malformed.
    void need(std::size_t count) const;
    /// A number word, else malformed.
    [[nodiscard]] float number(const std::string& word) const;
    /// A script word as JSON of the same kind as `like`, else malformed.
    [[nodiscard]] nlohmann::json value_like(const nlohmann::json& like, const std::string& word) const;

    /// The object at a path of names, active or not; or null.
    [[nodiscard]] engine::GameObject* object_at(const std::string& path) const;
    /// The widget of kind W on the object at `path`; a failed expectation when either is missing.
    template <class W>
    W* widget(const std::string& path) const {
        engine::GameObject* o = object_at(path);
        if (!o) failed("an object at '" + path + "'", "none");
        auto r = o->get_component<W>();
        if (!r) failed("a widget of that kind on '" + path + "'", "none");
        return r.get();
    }
    /// The first `type` component on an active object, or null; malformed for an unknown type.
    [[nodiscard]] engine::Component* first_of(const std::string& type) const;

private:
    int run_script();
    /// The script's lines, --max-seconds of frames, or the replay's entries.
    void play(const std::vector<ScriptLine>& lines);
    void play_replay();
    /// Hands the game the inputs a replay recorded before one frame: commands, then the
    /// autopilot's, then the window's (the order they came in when recorded). After the last
    /// frame there is no autopilot's.
    void replay_inputs(const std::vector<ReplayEntry>& entries, std::size_t first, std::size_t last, bool before_frame);
    /// Puts the run aside and shows its recording in the same window from the level's start.
    void start_watching();
    /// One shown frame of `dt` seconds of the recording being watched; back to the run at its
    /// end or on Escape.
    void watch_frame(float dt, const std::filesystem::path* picture);
    /// False, the run then ending, when a person closed the window; other runs stop as failed.
    bool window_still_open(const FrameResult& result, const char* during);
    void stop_watching();
    /// Runs the watched steps up to `end` in one shown frame; false when the window was closed.
    bool show_watched_steps(std::size_t end, const std::filesystem::path* picture);
    /// What a frame is followed by: the run's time, the hooks.
    void after_step(float dt);
    void open_transcript();
    /// The recording's heading: how this run starts, with `prefs` as they were before it.
    void begin_recording(const std::map<std::string, engine::PrefValue, std::less<>>& prefs);
    void execute(const ScriptLine& line);

    [[nodiscard]] const char* program() const;
    [[nodiscard]] std::string script_name() const;
    [[nodiscard]] std::string where() const;
    /// The script line being run, or the script (or program) between lines.
    [[nodiscard]] std::string location() const;
    [[nodiscard]] float frame_time() const { return 1.0f / static_cast<float>(fps()); }

    const HeadlessOptions& options_;
    const RunnerHooks& hooks_;
    FrameDriver& driver_;
    bool driver_started_ = false;
    std::ostream& err_;
    std::unique_ptr<engine::World> world_;
    std::shared_ptr<std::ofstream> transcript_;
    int log_sink_ = 0;
    double elapsed_ = 0;
    const ScriptLine* line_ = nullptr;
    Autopilot autopilot_;
    bool autopilot_on_ = false;
    /// The run's recording: into --record's file, and in a window in memory in any case, so
    /// that the player can watch the run again.
    std::unique_ptr<ReplayWriter> recording_;
    std::unique_ptr<ReplayInput> replay_input_;
    /// The recorded frames before the last scene load ended: where the level's run began.
    long long level_start_ = 0;
    /// The session flags as they were when the recording began.
    std::map<std::string, nlohmann::json, std::less<>> start_statics_;
    struct Watch;
    std::unique_ptr<Watch> watch_;
    /// A replayed command runs no frames of its own: the recorded ones follow it.
    bool replaying_command_ = false;
    /// A person closed the window of a paced run.
    bool window_closed_ = false;
};

}  // namespace app
