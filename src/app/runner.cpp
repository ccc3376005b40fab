/*
 * Carries one run from making its world to its exit status, driven by a script, a replay, a person
 * at a window or a time limit. The setup builds the world, hooks up transcript and recording,
 * starts the driver and loads the first scene; then the chosen source asks for frames. Every
 * source but the replay gets them from one frame function, which steps the autopilot, lets the
 * driver run the game, and then records and counts the frame. Script errors travel as a thrown
 * Stop, caught around the play loop and turned into a message and status.
 */
#include "app/runner.h"

#include <cmath>
#include <ostream>

#include <fmt/format.h>
#include <nlohmann/json.hpp>

#include "app/frame_driver.h"
#include "app/script_commands.h"
#include "app/world_setup.h"
#include "platform/engine/application.h"
#include "platform/engine/log.h"
#include "platform/engine/recorder.h"
#include "platform/engine/reflection.h"
#include "platform/engine/scenes.h"
#include "platform/engine/ui.h"
#include "platform/engine/world.h"

namespace app {

namespace {
/// The most of a run in a window kept in memory to be watched again: about four hours of play at
/// 60 frames a second. A longer session is not offered WATCH AGAIN any more.
constexpr std::size_t watchable_bytes = std::size_t{8} << 20;
}  // namespace

// The closing steps also run after a failed setup, so each checks that what it needs exists.
// Watching ends first, so that the hook and the driver get the run's own world back, not the one
// being shown. A replay file that cannot be finished gives status 2 only when the run had
// succeeded: an earlier 1 stays 1.
int Runner::run() {
    int status = run_script();
    if (watch_) stop_watching();
    if (world_ && hooks_.after_run) hooks_.after_run(*world_);
    if (world_ && driver_started_) driver_.stop(*world_);
    if (recording_ && !recording_->finish()) {
        err_ << program() << ": cannot write the replay " << recording_->file().string() << "\n";
        if (status == 0) status = 2;
    }
    return status;
}

int Runner::run_script() {
    // A replay does not open pages again: its links are recorded only.
    world_ = make_world(options_, !driver_.windowed() || options_.replay != nullptr);
    if (options_.replay)
        for (const auto& [key, value] : options_.replay->start.prefs) {
            if (value.type == engine::PrefValue::Type::integer)
                world_->prefs().set_int(key, value.i);
            else
                world_->prefs().set_float(key, value.f);
        }
    // Taken before the hook and the first scene can change a preference, as the recording's
    // heading must hold the values the run began with. It is written only once the driver has
    // started, when a window's screen can be read too.
    const auto starting_prefs = world_->prefs().all();
    open_transcript();
    autopilot_on_ = options_.autopilot;
    if (hooks_.before_start) hooks_.before_start(*world_);
    if (options_.record) {
        recording_ = std::make_unique<ReplayWriter>(*options_.record);
        if (!recording_->ok()) {
            err_ << program() << ": cannot write the replay " << options_.record->string() << "\n";
            return 2;
        }
    } else if (driver_.windowed() && !options_.replay) {
        // A windowed run without a record file is still recorded, in memory, so that it can be
        // watched again; a replay is not.
        recording_ = std::make_unique<ReplayWriter>();
    }
    if (recording_ && driver_.windowed()) recording_->limit_memory(watchable_bytes);
    if (recording_) {
        driver_.set_input_tap(recording_.get());
        world_->application().offer_watch_again(driver_.windowed());
        // The level's run begins where its scene was loaded.
        world_->recorder().add_sink([this](const engine::Event& e) {
            if (e.kind == "scene" && !watch_) level_start_ = recording_->frames();
        });
    }
    if (options_.replay) {
        driver_.set_player_input(false);
        // A run recorded in a window was offered to be watched again, and may have taken it.
        world_->application().offer_watch_again(options_.replay->start.screen.has_value());
    }

    std::vector<ScriptLine> lines;
    // The whole script is read before the driver starts, so an unreadable one ends the run with
    // status 2 without starting it.
    if (options_.script) {
        try {
            lines = read_script(*options_.script);
        } catch (const ScriptError& e) {
            err_ << e.what() << "\n";
            return 2;
        }
    }

    if (const std::string error = driver_.start(*world_); !error.empty()) {
        err_ << program() << ": " << error << "\n";
        return 2;
    }
    driver_started_ = true;
    if (recording_) begin_recording(starting_prefs);
    if (options_.replay) {
        replay_input_ = std::make_unique<ReplayInput>(*world_);
        if (options_.replay->start.screen) world_->ui().set_screen(options_.replay->start.screen->x, options_.replay->start.screen->y);
    }

    auto& scenes = world_->scenes();
    // The scene asked for wins over the first of the build list. With neither, the name is empty
    // and the run stops below.
    std::string start = options_.scene.value_or(scenes.build_list().empty() ? std::string() : scenes.build_list().front());
    if (start.empty()) {
        err_ << program() << ": no start scene (the build list is empty and --scene was not given)\n";
        return 2;
    }
    if (!scenes.load_now(start)) {
        err_ << program() << ": the start scene '" << start << "' failed to load\n";
        return 2;
    }

    try {
        play(lines);
    } catch (const Stop& stop) {
        err_ << stop.message << "\n";
        return stop.status;
    }
    return 0;
}

void Runner::play(const std::vector<ScriptLine>& lines) {
    if (options_.replay) {
        play_replay();
    } else if (options_.script) {
        for (const auto& line : lines) {
            execute(line);
            // A quit skips the lines that are left and is no failure: the status stays 0.
            if (world_->application().quit_requested()) break;
        }
    } else if (driver_.paced()) {
        // A person plays until the game quits or the window is closed.
        while (!window_closed_ && !world_->application().quit_requested()) frame();
    } else {
        const double limit = options_.max_seconds.value_or(30.0);
        while (elapsed_ < limit && !world_->application().quit_requested()) frame();
    }
}

void Runner::execute(const ScriptLine& line) {
    // Set before the lookup, because malformed() reads the current line for its message.
    line_ = &line;
    const ScriptCommand* command = find_command(line.words[0]);
    if (!command) malformed("unknown command '" + line.words[0] + "'");
    // The count includes the command's own name: a command with 2 arguments needs 3 words. A
    // negative count leaves the check to the command.
    if (command->arguments >= 0) need(static_cast<std::size_t>(command->arguments) + 1);
    // Written before the command runs, so the frames it runs itself follow it in the recording.
    // Commands replayed while watching also pass here and must not be recorded a second time.
    if (recording_ && command->input && !watch_) recording_->command(line.words);
    command->run(*this, line);
}

// Frames ------------------------------------------------------------------------------------

void Runner::frame(const std::filesystem::path* picture) {
    // The frames this command ran when recorded are entries of their own in the replay; running
    // them here too would double them.
    if (replaying_command_) return;
    const float dt = driver_.paced() ? driver_.next_frame_seconds() : frame_time();
    if (watch_) {
        watch_frame(dt, picture);
        return;
    }
    if (autopilot_on_) autopilot_.step(*world_);
    const FrameResult result = driver_.frame(*world_, dt, picture);
    // A frame during which the window closed is neither recorded nor added to the elapsed time.
    if (!window_still_open(result, "before the script ended")) return;
    if (!result.picture_error.empty()) throw Stop{2, fmt::format("{}: {}", location(), result.picture_error)};
    // Comes after the driver's frame, so the inputs that reached the game during it stand before
    // its time in the recording.
    if (recording_) recording_->frame(dt);
    elapsed_ += dt;
    if (hooks_.every_frame) hooks_.every_frame(*world_);
    // Withdrawing the offer makes this condition false, so the warning is given once.
    if (recording_ && !recording_->kept() && world_->application().watch_again_offered()) {
        engine::log().warning("game", "the run is too long to be watched again; WATCH AGAIN is withdrawn for this session");
        world_->application().offer_watch_again(false);
    }
    // Swaps the world for the watched one, so it has to follow the steps above that work on the
    // run's own.
    if (recording_ && driver_.windowed() && world_->application().take_watch_again()) start_watching();
    // Without a script --max-seconds is the length of the run, not a limit it can break.
    if (options_.script && options_.max_seconds && elapsed_ > *options_.max_seconds)
        throw Stop{1, fmt::format("{}: the run passed --max-seconds {}", script_name(), *options_.max_seconds)};
}

bool Runner::window_still_open(const FrameResult& result, const char* during) {
    if (result.window_open) return true;
    if (!driver_.paced()) throw Stop{1, fmt::format("{}: the window was closed {}", location(), during)};
    window_closed_ = true;
    return false;
}

void Runner::frames_for(double seconds) {
    // Rounded to whole frames: at 60 a second, 0.5 gives 30, 0.01 gives 1 and 0.005 gives none.
    const long long n = std::llround(seconds * fps());
    for (long long i = 0; i < n && !world_->application().quit_requested(); ++i) frame();
}

void Runner::set_autopilot(bool on) {
    if (!on && autopilot_on_) autopilot_.release(*world_);
    autopilot_on_ = on;
}

// Transcript --------------------------------------------------------------------------------

void Runner::open_transcript() {
    if (!options_.transcript) return;
    transcript_ = std::make_shared<std::ofstream>(*options_.transcript);
    // An unwritable transcript is reported, but the run goes on without one and its status is
    // unchanged.
    if (!*transcript_) {
        err_ << program() << ": cannot write the transcript " << options_.transcript->string() << "\n";
        transcript_.reset();
        return;
    }
    // The sink holds its own share of the stream, which therefore stays open for as long as the
    // sink exists.
    auto file = transcript_;
    world_->recorder().add_sink([file](const engine::Event& e) {
        nlohmann::json line = {{"t", e.t}, {"frame", e.frame}, {"kind", e.kind}};
        // A detail named t, frame or kind replaces the event's own value in the line.
        for (auto& [k, v] : e.details.items()) line[k] = v;
        *file << line.dump() << "\n";
        file->flush();
    });
    // The pointer is to the run's own world, not to whatever world_ holds later: log lines written
    // while a recording is watched still go to this transcript. The destructor removes the sink
    // before the world is destroyed.
    engine::World* w = world_.get();
    log_sink_ = engine::log().add_sink([w](const engine::LogLine& l) {
        w->recorder().record("log", {{"level", engine::to_string(l.level)}, {"category", l.category}, {"text", l.text}});
    });
}

// Messages ----------------------------------------------------------------------------------

const char* Runner::program() const { return driver_.windowed() ? "play" : "headless"; }
std::string Runner::script_name() const {
    if (options_.replay) return options_.replay_file.string();
    return options_.script ? options_.script->string() : program();
}
// Needs a current line; location() is the one to use where there may be none.
std::string Runner::where() const { return fmt::format("{}:{}", script_name(), line_->number); }
std::string Runner::location() const { return line_ ? where() : script_name(); }

void Runner::malformed(const std::string& what) const { throw Stop{2, where() + ": " + what + ": " + line_->text}; }

void Runner::failed(const std::string& expected, const std::string& got) const {
    throw Stop{1, fmt::format("{}: expected {}, got {}", where(), expected, got)};
}

void Runner::need(std::size_t count) const {
    if (line_->words.size() != count) malformed(fmt::format("'{}' takes {} argument(s)", line_->words[0], count - 1));
}

float Runner::number(const std::string& word) const {
    float v = 0;
    if (!parse_float(word, v)) malformed("'" + word + "' is not a number");
    return v;
}

nlohmann::json Runner::value_like(const nlohmann::json& like, const std::string& word) const {
    if (like.is_boolean()) {
        if (word != "true" && word != "false") malformed("'" + word + "' is not true or false");
        return word == "true";
    }
    // Tested before is_number(), which is true for integers as well: like 3, the word 1.5 is
    // malformed, while like 3.0 it is accepted.
    if (like.is_number_integer()) {
        long long i = 0;
        if (!parse_int(word, i)) malformed("'" + word + "' is not an integer");
        return i;
    }
    if (like.is_number()) return number(word);
    return word;
}

// The world ---------------------------------------------------------------------------------

engine::GameObject* Runner::object_at(const std::string& path) const { return world_->find_path(path).get(); }

engine::Component* Runner::first_of(const std::string& type) const {
    // Without this check a misspelt type would look the same as a type with no object in the
    // scene.
    if (!engine::types().find(type)) malformed("unknown component type '" + type + "'");
    return world_->find_object_of_type(type);
}

}  // namespace app
