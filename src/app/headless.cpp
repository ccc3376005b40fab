#include "app/headless.h"

#include <cerrno>
#include <chrono>
#include <cmath>
#include <cstdlib>
#include <fstream>
#include <iostream>
#include <limits>
#include <memory>
#include <optional>

#include <fmt/format.h>
#include <nlohmann/json.hpp>

#include "app/autopilot.h"
#include "app/frame_driver.h"
#include "app/script.h"
#include "platform/desktop/touch_events.h"
#include "platform/engine/log.h"
#include "platform/engine/application.h"
#include "platform/engine/input.h"
#include "platform/engine/preferences.h"
#include "platform/engine/recorder.h"
#include "platform/engine/reflection.h"
#include "platform/engine/scenes.h"
#include "platform/engine/ui.h"
#include "platform/engine/world.h"

namespace app {

using nlohmann::json;

std::filesystem::path default_data_dir() {
    if (const char* xdg = std::getenv("XDG_DATA_HOME"); xdg && *xdg) return std::filesystem::path(xdg) / "trainsim";
    if (const char* home = std::getenv("HOME"); home && *home) return std::filesystem::path(home) / ".local" / "share" / "trainsim";
    return "trainsim-data";
}

std::unique_ptr<engine::World> make_world(const HeadlessOptions& options, bool headless) {
    engine::WorldOptions wo;
    wo.seed = options.seed;
    wo.headless = headless;
    wo.repeatable_loading = headless || options.script.has_value();
    if (options.data_dir != "none") wo.prefs_file = (options.data_dir.empty() ? default_data_dir() : options.data_dir) / "prefs.sqlite3";
    return std::make_unique<engine::World>(wo);
}

FrameResult StepDriver::frame(engine::World& world, float dt, const std::filesystem::path* picture) {
    if (picture) return {true, "no window to take a picture of"};
    world.step(dt);
    return {};
}

namespace {

/// A failed expectation (exit 1) or a malformed command (exit 2), with its message.
struct Stop {
    int status;
    std::string message;
};

bool parse_float(const std::string& s, float& out) {
    char* end = nullptr;
    out = std::strtof(s.c_str(), &end);
    return !s.empty() && end && *end == '\0' && std::isfinite(out);
}

bool parse_int(const std::string& s, long long& out) {
    char* end = nullptr;
    errno = 0;
    out = std::strtoll(s.c_str(), &end, 10);
    return !s.empty() && end && *end == '\0' && errno != ERANGE;
}

std::string show(const json& j) { return j.is_string() ? "\"" + j.get<std::string>() + "\"" : j.dump(); }

class Runner {
public:
    Runner(const HeadlessOptions& options, const RunnerHooks& hooks, FrameDriver& driver, std::ostream& err)
        : options_(options), hooks_(hooks), driver_(driver), err_(err) {}

    int run() {
        const int status = run_frames();
        if (world_ && hooks_.after_run) hooks_.after_run(*world_);
        if (world_ && driver_started_) driver_.stop(*world_);
        return status;
    }

private:
    int run_frames() {
        world_ = make_world(options_, !driver_.windowed());
        open_transcript();
        autopilot_on_ = options_.autopilot;
        if (hooks_.before_start) hooks_.before_start(*world_);

        std::vector<ScriptLine> lines;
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

        auto& scenes = world_->scenes();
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
            if (options_.script) {
                for (const auto& line : lines) {
                    execute(line);
                    if (world_->application().quit_requested()) break;
                }
            } else {
                const double limit = options_.max_seconds.value_or(30.0);
                while (elapsed_ < limit && !world_->application().quit_requested()) frame();
            }
        } catch (const Stop& stop) {
            err_ << stop.message << "\n";
            return stop.status;
        }
        return 0;
    }

private:
    // Frames --------------------------------------------------------------------------------
    float frame_time() const { return 1.0f / static_cast<float>(options_.fps > 0 ? options_.fps : 60); }

    /// One frame through the driver; with `picture`, that frame is written to it as a PNG.
    void frame(const std::filesystem::path* picture = nullptr) {
        if (autopilot_on_) autopilot_.step(*world_);
        const FrameResult result = driver_.frame(*world_, frame_time(), picture);
        if (!result.window_open) throw Stop{1, fmt::format("{}: the window was closed before the script ended", location())};
        if (!result.picture_error.empty()) throw Stop{2, fmt::format("{}: {}", location(), result.picture_error)};
        elapsed_ += frame_time();
        if (hooks_.every_frame) hooks_.every_frame(*world_);
        // Without a script --max-seconds is the length of the run, not a limit it can break.
        if (options_.script && options_.max_seconds && elapsed_ > *options_.max_seconds)
            throw Stop{1, fmt::format("{}: the run passed --max-seconds {}", script_name(), *options_.max_seconds)};
    }

    void frames_for(double seconds) {
        const long long n = std::llround(seconds * options_.fps);
        for (long long i = 0; i < n && !world_->application().quit_requested(); ++i) frame();
    }

    // Transcript ----------------------------------------------------------------------------
    void open_transcript() {
        if (!options_.transcript) return;
        transcript_ = std::make_shared<std::ofstream>(*options_.transcript);
        if (!*transcript_) {
            err_ << program() << ": cannot write the transcript " << options_.transcript->string() << "\n";
            transcript_.reset();
            return;
        }
        auto file = transcript_;
        world_->recorder().add_sink([file](const engine::Event& e) {
            json line = {{"t", e.t}, {"frame", e.frame}, {"kind", e.kind}};
            for (auto& [k, v] : e.details.items()) line[k] = v;
            *file << line.dump() << "\n";
            file->flush();
        });
        engine::World* w = world_.get();
        log_sink_ = engine::log().add_sink([w](const engine::LogLine& l) {
            w->recorder().record("log", {{"level", engine::to_string(l.level)}, {"category", l.category}, {"text", l.text}});
        });
    }

public:
    ~Runner() {
        if (log_sink_) engine::log().remove_sink(log_sink_);
    }

private:
    // Commands ------------------------------------------------------------------------------
    const char* program() const { return driver_.windowed() ? "play" : "headless"; }
    std::string script_name() const { return options_.script ? options_.script->string() : program(); }
    std::string where() const { return fmt::format("{}:{}", script_name(), line_->number); }
    /// The script line being run, or the script (or program) between lines.
    std::string location() const { return line_ ? where() : script_name(); }

    [[noreturn]] void malformed(const std::string& what) const { throw Stop{2, where() + ": " + what + ": " + line_->text}; }
    [[noreturn]] void failed(const std::string& expected, const std::string& got) const {
        throw Stop{1, fmt::format("{}: expected {}, got {}", where(), expected, got)};
    }

    void need(std::size_t count) const {
        if (line_->words.size() != count) malformed(fmt::format("'{}' takes {} argument(s)", line_->words[0], count - 1));
    }

    float number(const std::string& s) const {
        float v = 0;
        if (!parse_float(s, v)) malformed("'" + s + "' is not a number");
        return v;
    }

    void execute(const ScriptLine& line) {
        line_ = &line;
        const auto& w = line.words;
        const std::string& cmd = w[0];
        if (cmd == "wait") {
            need(2);
            frames_for(number(w[1]));
        } else if (cmd == "frames") {
            need(2);
            long long n = 0;
            if (!parse_int(w[1], n) || n < 0) malformed("'" + w[1] + "' is not a frame count");
            for (long long i = 0; i < n; ++i) frame();
        } else if (cmd == "until") {
            std::vector<std::string> cond(w.begin() + 1, w.end());
            double within = 60;
            if (cond.size() >= 2 && cond[cond.size() - 2] == "within") {
                within = number(cond.back());
                cond.resize(cond.size() - 2);
            }
            if (cond.empty()) malformed("'until' needs a condition");
            std::string got;
            const long long limit = std::llround(within * options_.fps);
            for (long long i = 0;; ++i) {
                if (check(cond, got)) break;
                if (i >= limit) failed(describe(cond) + fmt::format(" within {} s", within), got);
                frame();
            }
        } else if (cmd == "click" || cmd == "down" || cmd == "up") {
            need(2);
            engine::GameObject* target = object_at(w[1]);
            if (!target) failed("an object at '" + w[1] + "' to " + cmd, "none");
            auto& ui = world_->ui();
            const std::string error = cmd == "click" ? ui.click(*target) : cmd == "down" ? ui.pointer_down(*target) : ui.pointer_up(*target);
            if (!error.empty()) failed("'" + w[1] + "' to take a " + cmd, error);
            frame();   // the event is dispatched at the next frame's input phase
        } else if (cmd == "key") {
            need(3);
            if (w[1] != "down" && w[1] != "up") malformed("'key' takes down or up");
            world_->input().set_key(w[2], w[1] == "down", "script");
        } else if (cmd == "call") {
            if (w.size() != 3 && w.size() != 4) malformed("'call' takes TYPE METHOD [ARG]");
            call(w[1], w[2], w.size() == 4 ? &w[3] : nullptr);
        } else if (cmd == "slider") {
            need(3);
            auto* s = widget<engine::Slider>(w[1]);
            s->set_value(number(w[2]));
        } else if (cmd == "toggle") {
            need(3);
            if (w[2] != "on" && w[2] != "off") malformed("'toggle' takes on or off");
            widget<engine::Toggle>(w[1])->set_is_on(w[2] == "on");
        } else if (cmd == "pref") {
            pref_command();
        } else if (cmd == "set") {
            need(3);
            set_static(w[1], w[2]);
        } else if (cmd == "seed") {
            need(2);
            long long n = 0;
            if (!parse_int(w[1], n)) malformed("'" + w[1] + "' is not a seed");
            world_->random().seed(static_cast<std::uint64_t>(n));
        } else if (cmd == "load") {
            need(2);
            world_->scenes().load(w[1]);
            frame();   // scenes change at the end of a frame
        } else if (cmd == "autopilot") {
            need(2);
            if (w[1] != "on" && w[1] != "off") malformed("'autopilot' takes on or off");
            if (w[1] == "off" && autopilot_on_) autopilot_.release(*world_);
            autopilot_on_ = w[1] == "on";
        } else if (cmd == "screenshot") {
            need(2);
            if (!driver_.windowed())
                malformed("'screenshot' needs a window, and this run has none (trainsim play --script on a display has one)");
            const std::filesystem::path file = w[1];
            frame(&file);
        } else if (cmd == "touch") {
            touch_command();
        } else if (cmd == "expect") {
            std::vector<std::string> cond(w.begin() + 1, w.end());
            if (cond.empty()) malformed("'expect' needs a condition");
            std::string got;
            if (!check(cond, got)) failed(describe(cond), got);
        } else {
            malformed("unknown command '" + cmd + "'");
        }
    }

    /// touch down|up FINGER X Y, or FINGER @PATH (the middle of that object's widget): a finger at
    /// fractions of the window, through the window's events.
    void touch_command() {
        const auto& w = line_->words;
        if (w.size() != 4 && w.size() != 5) malformed("'touch' takes down|up FINGER X Y, or down|up FINGER @PATH");
        if (w[1] != "down" && w[1] != "up") malformed("'touch' takes down or up");
        if (!driver_.windowed()) malformed("'touch' needs a window; run the script with trainsim play --script");
        long long finger = 0;
        if (!parse_int(w[2], finger)) malformed("'" + w[2] + "' is not a finger number");
        float x = 0, y = 0;
        if (w.size() == 4) {
            if (w[3].empty() || w[3][0] != '@') malformed("'touch' takes X Y or @PATH");
            engine::GameObject* target = object_at(w[3].substr(1));
            if (!target || !target->active_in_hierarchy()) failed("an active object at '" + w[3].substr(1) + "' to touch", "none");
            const engine::Rect r = world_->ui().screen_rect(*target);
            const engine::Vector2 screen = world_->ui().screen();
            x = (r.x + r.width / 2) / screen.x;
            y = (r.y + r.height / 2) / screen.y;
        } else {
            x = number(w[3]);
            y = number(w[4]);
        }
        if (x < 0 || x > 1 || y < 0 || y > 1) malformed("a touch is at fractions of the window, 0 to 1");
        if (!desktop::push_touch(finger, w[1] == "down", x, y)) failed("the touch to be queued", "refused");
        frame();
    }

    engine::GameObject* object_at(const std::string& path) const { return world_->find_path(path).get(); }

    template <class W>
    W* widget(const std::string& path) const {
        engine::GameObject* o = object_at(path);
        if (!o) failed("an object at '" + path + "'", "none");
        auto r = o->get_component<W>();
        if (!r) failed("a widget of that kind on '" + path + "'", "none");
        return r.get();
    }

    engine::Component* first_of(const std::string& type) const {
        if (!engine::types().find(type)) malformed("unknown component type '" + type + "'");
        return world_->find_object_of_type(type);
    }

    void call(const std::string& type, const std::string& method, const std::string* arg) {
        engine::Component* c = first_of(type);
        if (!c) failed("an active " + type + " to call " + method, "none");
        const engine::MethodInfo* m = c->type().method(method);
        if (!m) malformed(type + " has no registered method '" + method + "'");
        engine::Value value;
        if (m->arg != engine::ArgKind::none && !arg) malformed(method + " takes " + std::string(engine::to_string(m->arg)) + " argument");
        if (m->arg == engine::ArgKind::none && arg) malformed(method + " takes no argument");
        if (arg) {
            long long i = 0;
            float f = 0;
            switch (m->arg) {
                case engine::ArgKind::integer:
                    if (!parse_int(*arg, i)) malformed("'" + *arg + "' is not an integer");
                    value = static_cast<int>(i);
                    break;
                case engine::ArgKind::floating:
                    if (!parse_float(*arg, f)) malformed("'" + *arg + "' is not a number");
                    value = f;
                    break;
                case engine::ArgKind::text: value = *arg; break;
                case engine::ArgKind::object:
                case engine::ArgKind::component: {
                    if (arg->empty() || (*arg)[0] != '@') malformed("an object argument is written @PATH");
                    engine::GameObject* o = object_at(arg->substr(1));
                    if (!o) failed("an object at '" + arg->substr(1) + "'", "none");
                    if (m->arg == engine::ArgKind::object) value = o->ref();
                    else if (!o->components().empty()) value = o->components().front()->ref();
                    break;
                }
                case engine::ArgKind::none: break;
            }
        }
        world_->guarded(c, "call " + method, [&] { m->call(*c, value); });
    }

    void pref_command() {
        const auto& w = line_->words;
        auto& prefs = world_->prefs();
        if (w.size() == 5 && w[1] == "set") {
            if (w[3] == "int") {
                long long i = 0;
                if (!parse_int(w[4], i)) malformed("'" + w[4] + "' is not an integer");
                if (i < std::numeric_limits<int>::min() || i > std::numeric_limits<int>::max())
                    malformed("'" + w[4] + "' does not fit a stored integer (32 bits)");
                prefs.set_int(w[2], static_cast<int>(i));
            } else if (w[3] == "float") {
                prefs.set_float(w[2], number(w[4]));
            } else {
                malformed("'pref set' takes int or float");
            }
        } else if (w.size() == 3 && w[1] == "delete") {
            prefs.delete_key(w[2]);
        } else {
            malformed("'pref' takes set KEY int|float VALUE or delete KEY");
        }
    }

    /// A script word as JSON of the same kind as `like`.
    json value_like(const json& like, const std::string& word) const {
        if (like.is_boolean()) {
            if (word != "true" && word != "false") malformed("'" + word + "' is not true or false");
            return word == "true";
        }
        if (like.is_number_integer()) {
            long long i = 0;
            if (!parse_int(word, i)) malformed("'" + word + "' is not an integer");
            return i;
        }
        if (like.is_number()) return number(word);
        return word;
    }

    static bool same(const json& a, const json& b) {
        if (a.is_number() && b.is_number()) return std::fabs(a.get<double>() - b.get<double>()) <= 1e-4;
        return a == b;
    }

    void set_static(const std::string& name, const std::string& word) {
        auto& s = engine::statics();
        if (!s.has(name)) malformed("no static field '" + name + "'");
        try {
            s.set(name, value_like(s.get(name), word));
        } catch (const std::invalid_argument& e) {
            malformed(e.what());
        }
    }

    static std::string describe(const std::vector<std::string>& cond) {
        std::string out;
        for (std::size_t i = 0; i < cond.size(); ++i) {
            if (i) out += ' ';
            const bool quote = cond[i].find(' ') != std::string::npos || (i > 0 && (cond[0] == "text" || cond[0] == "log" ||
                                                                                       cond[0] == "nolog" || cond[0] == "logcount") &&
                                                                           i == (cond[0] == "text" ? 2u : 1u));
            out += quote ? "\"" + cond[i] + "\"" : cond[i];
        }
        return out;
    }

    // Conditions ----------------------------------------------------------------------------
    void arity(const std::vector<std::string>& c, std::size_t n) const {
        if (c.size() != n) malformed(fmt::format("condition '{}' takes {} argument(s)", c[0], n - 1));
    }

    std::pair<std::string, std::string> split_dot(const std::string& s) const {
        const auto dot = s.find('.');
        if (dot == std::string::npos || dot == 0 || dot + 1 == s.size()) malformed("'" + s + "' is not TYPE.FIELD");
        return {s.substr(0, dot), s.substr(dot + 1)};
    }

    bool check(const std::vector<std::string>& c, std::string& got) {
        const std::string& kind = c[0];
        if (kind == "active" || kind == "inactive") {
            arity(c, 2);
            engine::GameObject* o = object_at(c[1]);
            if (!o) { got = "no such object"; return false; }
            const bool active = o->active_in_hierarchy();
            got = active ? "active" : "inactive";
            return active == (kind == "active");
        }
        if (kind == "text") {
            arity(c, 3);
            engine::GameObject* o = object_at(c[1]);
            if (!o) { got = "no such object"; return false; }
            auto t = o->get_component<engine::Text>();
            if (!t) { got = "no text widget"; return false; }
            got = "\"" + t->text + "\"";
            return t->text == c[2];
        }
        if (kind == "pref") {
            arity(c, 3);
            auto v = world_->prefs().get(c[1]);
            if (!v) { got = "no such key"; return false; }
            if (v->type == engine::PrefValue::Type::integer) {
                got = std::to_string(v->i);
                long long i = 0;
                return parse_int(c[2], i) && i == v->i;
            }
            got = fmt::format("{}", v->f);
            return std::fabs(number(c[2]) - v->f) <= 1e-4f;
        }
        if (kind == "nopref") {
            arity(c, 2);
            auto v = world_->prefs().get(c[1]);
            got = !v ? "no such key" : v->type == engine::PrefValue::Type::integer ? std::to_string(v->i) : fmt::format("{}", v->f);
            return !v;
        }
        if (kind == "static") {
            arity(c, 3);
            auto& s = engine::statics();
            if (!s.has(c[1])) malformed("no static field '" + c[1] + "'");
            const json v = s.get(c[1]);
            got = show(v);
            return same(v, value_like(v, c[2]));
        }
        if (kind == "field") {
            arity(c, 3);
            auto [type, field] = split_dot(c[1]);
            engine::Component* comp = first_of(type);
            if (!comp) { got = "no active " + type; return false; }
            const std::optional<json> v = engine::field_value(*comp, field);
            if (!v) malformed(type + " has no field '" + field + "'");
            got = show(*v);
            return same(*v, value_like(*v, c[2]));
        }
        if (kind == "scene") {
            arity(c, 2);
            got = world_->scenes().active_name();
            return got == c[1];
        }
        if (kind == "timescale") {
            arity(c, 2);
            got = fmt::format("{}", world_->time().time_scale());
            return std::fabs(world_->time().time_scale() - number(c[1])) <= 1e-4f;
        }
        if (kind == "log" || kind == "nolog") {
            arity(c, 2);
            const int n = engine::log().count(c[1]);
            got = fmt::format("{} matching line(s)", n);
            return (n > 0) == (kind == "log");
        }
        if (kind == "logcount") {
            arity(c, 3);
            long long want = 0;
            if (!parse_int(c[2], want)) malformed("'" + c[2] + "' is not a count");
            const int n = engine::log().count(c[1]);
            got = std::to_string(n);
            return n == want;
        }
        if (kind == "found" || kind == "notfound") {
            arity(c, 2);
            const bool found = first_of(c[1]) != nullptr;
            got = found ? "found" : "not found";
            return found == (kind == "found");
        }
        if (kind == "ref") {
            arity(c, 3);
            if (c[2] != "active" && c[2] != "inactive") malformed("'ref' takes active or inactive");
            auto [type, field] = split_dot(c[1]);
            engine::Component* comp = first_of(type);
            if (!comp) { got = "no active " + type; return false; }
            const std::optional<engine::GameObject*> target = engine::field_target(*comp, field);
            if (!target) malformed(type + " has no reference field '" + field + "'");
            engine::GameObject* o = *target;
            if (!o) { got = "an empty reference"; return false; }
            got = o->active_in_hierarchy() ? "active" : "inactive";
            return got == c[2];
        }
        malformed("unknown condition '" + kind + "'");
    }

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
};

}  // namespace

int run_frames(const HeadlessOptions& options, const RunnerHooks& hooks, FrameDriver& driver, std::ostream& /*out*/, std::ostream& err) {
    // A run reports only failures, on `err`.
    Runner runner(options, hooks, driver, err);
    return runner.run();
}

int run_headless(const HeadlessOptions& options, const RunnerHooks& hooks, std::ostream& out, std::ostream& err) {
    StepDriver driver;
    return run_frames(options, hooks, driver, out, err);
}

}  // namespace app
