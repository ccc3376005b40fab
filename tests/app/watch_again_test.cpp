// The game a person plays, through the runner with a stand-in for the window: a level run is
// kept as it goes, WATCH AGAIN on the pause screen shows it again, the player's camera button
// and Escape work on the run shown while their other keys are kept from it, and afterwards the
// run goes on exactly where it was.

#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <functional>
#include <optional>
#include <sstream>
#include <map>
#include <string>

#include <unistd.h>

#include "app/ad_simulation.h"
#include "app/frame_driver.h"
#include "app/headless.h"
#include "app/register_all.h"
#include "app/watch_controls.h"
#include "level/CameraFollow.h"
#include "platform/desktop/input_tap.h"
#include "platform/desktop/pointer_router.h"
#include "platform/desktop/viewer_input.h"
#include "platform/engine/game_object.h"
#include "platform/engine/input.h"
#include "platform/engine/preferences.h"
#include "platform/engine/ui.h"
#include "platform/engine/world.h"
#include "state/run_records.h"
#include "state/session_flags.h"
#include "support/log_lines.h"

namespace {

constexpr float frame_seconds = 1.0f / 60;

/// Where the train stood and how long the level had run, in one world.
struct RunState {
    engine::Vector3 train;
    double time = 0;
    bool operator==(const RunState& o) const { return train.x == o.train.x && train.y == o.train.y && train.z == o.train.z && time == o.time; }
};

void PrintTo(const RunState& s, std::ostream* os) { *os << "train at (" << s.train.x << ", " << s.train.y << ", " << s.train.z << ") at " << s.time << " s"; }

RunState state_of(engine::World& world) {
    auto train = world.find_with_tag("Player");
    return {train ? train->transform().position() : engine::Vector3{}, world.time().time()};
}

/// A person at the window, at a steady 60 frames a second: before each frame the test's plan
/// says what they do. Their keys and presses reach the game (and the recording) as the window
/// hands them over, or the watch controls while a run is shown again.
class Player final : public app::FrameDriver {
public:
    using Plan = std::function<void(Player&, engine::World&)>;
    /// Without `paced` a script sets the frames, as in `trainsim play --script`.
    explicit Player(Plan plan, bool paced = true) : plan_(std::move(plan)), paced_(paced) {}

    [[nodiscard]] bool windowed() const override { return true; }
    [[nodiscard]] bool paced() const override { return paced_; }
    float next_frame_seconds() override { return frame_seconds; }
    std::string start(engine::World&) override { return {}; }
    void set_input_tap(desktop::InputTap* tap) override { tap_ = tap; }
    void show(engine::World& world, desktop::ViewerInput* viewer) override {
        viewer_ = viewer;
        if (viewer) {
            ++watchings;
        } else {
            last_watched = watched;
            watched.reset();
            run_when_back = state_of(world);
        }
    }
    void stop(engine::World&) override {}

    app::FrameResult frame(engine::World& world, float dt, const std::filesystem::path*) override {
        if (closed_) return {false, {}};
        plan_(*this, world);
        world.step(dt);
        return {};
    }
    app::FrameResult replay_frame(engine::World& world, int steps, const std::function<float(int)>& prepare,
                                  const std::filesystem::path*) override {
        if (closed_) return {false, {}};
        plan_(*this, world);
        for (int i = 0; i < steps; ++i) world.step(prepare(i));
        watched = state_of(world);
        watched_world = &world;
        return {};
    }

    // What the person does -------------------------------------------------------------------
    void key(engine::World& world, const std::string& name, bool down) {
        if (viewer_) {
            if (down) viewer_->key_down(name);
            return;
        }
        world.input().set_key(name, down, "keyboard");
        if (tap_) tap_->key(name, down);
    }
    /// A press and release on the middle of the widget at `path`.
    void click(engine::World& world, const std::string& path) {
        auto target = world.find_path(path);
        ASSERT_TRUE(target && target->active_in_hierarchy()) << path;
        const engine::Rect r = world.ui().screen_rect(*target);
        const engine::Vector2 at{r.x + r.width / 2, r.y + r.height / 2};
        if (viewer_) {
            viewer_->press(at);
            return;
        }
        const bool to_game = router_.press(0, at, world);
        if (tap_) tap_->press(0, at, to_game);
        if (tap_) tap_->release(0, at);
        router_.release(0, at, world);
    }
    void close_window() { closed_ = true; }
    [[nodiscard]] bool watching() const { return viewer_ != nullptr; }

    int watchings = 0;
    std::optional<RunState> watched, last_watched, run_when_back;
    engine::World* watched_world = nullptr;

private:
    Plan plan_;
    bool paced_;
    desktop::InputTap* tap_ = nullptr;
    desktop::ViewerInput* viewer_ = nullptr;
    desktop::PointerRouter router_;
    bool closed_ = false;
};

bool shown(engine::World& world, const char* path) {
    auto o = world.find_path(path);
    return o && o->active_in_hierarchy();
}

int camera_no(engine::World& world) {
    auto camera = world.find_with_tag("MainCamera");
    auto follow = camera ? camera->get_component<level::CameraFollow>() : engine::Ref<level::CameraFollow>();
    return follow ? follow->camera_no : 0;
}

class WatchAgainInTheWindowGame : public testing::Test {
protected:
    void SetUp() override {
        app::register_all();
        state::GameManager_1_flags::level_no = 1;
        data_ = std::filesystem::temp_directory_path() / ("trainsim-watch-" + std::to_string(::getpid()));
        std::filesystem::remove_all(data_);
        options_.data_dir = data_;
        options_.scene = "Level";
        app::pace_ads_by_game_clock(hooks_);
    }
    void TearDown() override {
        app::stop_ad_simulation();
        state::GameManager_1_flags::level_no = saved_level_;
        std::filesystem::remove_all(data_);
    }

    /// Plays the level as the plan says, until the plan closes the window.
    int play(Player& player) {
        std::ostringstream err;
        const int status = app::run_frames(options_, hooks_, player, out_, err);
        EXPECT_EQ(err.str(), "");
        return status;
    }

    std::filesystem::path data_;
    app::HeadlessOptions options_;
    app::RunnerHooks hooks_;
    std::ostringstream out_;
    int saved_level_ = state::GameManager_1_flags::level_no;
    support::QuietLog quiet_;
};

/// The run to the pause screen: START, the engine on, Forward held for two seconds, Pause.
/// Returns true on the frames after the pause screen is up.
bool drive_to_pause(Player& p, engine::World& w, int frame) {
    switch (frame) {
        case 2: p.click(w, "Canvas/StartPanel/START"); break;
        case 10: p.key(w, "e", true); break;
        case 11:
            p.key(w, "e", false);
            p.key(w, "w", true);
            break;
        case 131: p.key(w, "w", false); break;
        case 140: p.click(w, "Canvas/IngamePanel/Pause"); break;
        default: break;
    }
    return frame > 141;
}

TEST_F(WatchAgainInTheWindowGame, TheCameraAndEscapeWorkOnTheRunShownAndTheRunGoesOnWhereItWas) {
    int frame = 0, watched_frames = 0, cameras_before = 0, cameras_after = 0;
    RunState paused{};
    std::map<std::string, engine::PrefValue, std::less<>> prefs_before;
    bool records_kept_while_watching = true;
    std::optional<RunState> resumed;
    Player player([&](Player& p, engine::World& w) {
        ++frame;
        if (p.watching()) {
            ++watched_frames;
            records_kept_while_watching = records_kept_while_watching && state::runs_recorded();
            EXPECT_EQ(w.prefs().file(), "") << "a run shown again keeps its preferences in memory";
            // Once the replay has the train going: the camera button, then Escape.
            if (watched_frames == 40) {
                cameras_before = camera_no(w);
                p.click(w, "Canvas/IngamePanel/Camera");
            }
            if (watched_frames == 41) cameras_after = camera_no(w);
            if (watched_frames == 60) p.key(w, "escape", true);
            return;
        }
        if (!drive_to_pause(p, w, frame)) return;
        if (p.watchings == 0) {
            ASSERT_TRUE(shown(w, "Canvas/PausePanel"));
            ASSERT_TRUE(shown(w, "Canvas/PausePanel/WatchAgain")) << "WATCH AGAIN is offered to the player";
            paused = state_of(w);
            prefs_before = w.prefs().all();
            p.click(w, "Canvas/PausePanel/WatchAgain");
        } else if (!resumed) {
            EXPECT_TRUE(shown(w, "Canvas/PausePanel")) << "back on the screen that offered the replay";
            p.click(w, "Canvas/PausePanel/Resume");
            resumed = state_of(w);
        } else if (frame > 400) {
            p.close_window();
        }
    });
    ASSERT_EQ(play(player), 0) << "closing the window ends the game";

    EXPECT_EQ(player.watchings, 1);
    EXPECT_EQ(cameras_after, cameras_before % 4 + 1) << "the camera button switched the view of the run shown";
    EXPECT_LT(watched_frames, 70) << "Escape left the replay before its end";
    EXPECT_FALSE(records_kept_while_watching) << "no driver's record while watching";
    ASSERT_TRUE(player.run_when_back);
    EXPECT_EQ(*player.run_when_back, paused) << "the run came back exactly where it was";
    ASSERT_TRUE(resumed);
    EXPECT_TRUE(state::runs_recorded());
    const auto stored = engine::Preferences(data_ / "prefs.sqlite3").all();
    EXPECT_EQ(stored.size(), prefs_before.size());
    for (const auto& [key, value] : stored)
        EXPECT_TRUE(prefs_before.contains(key) && prefs_before.at(key).i == value.i && prefs_before.at(key).f == value.f)
            << "the store holds what the run wrote, nothing of the replay: " << key;
}

TEST_F(WatchAgainInTheWindowGame, ThePlayersOtherKeysDoNotChangeTheRunShown) {
    // Watched to its end twice: once untouched, once with the player holding Forward, the
    // brakes and the horn and pressing other buttons meanwhile. Both end where the run stood.
    int frame = 0, watched_frames = 0;
    RunState paused{};
    std::optional<RunState> first_end, first_back;
    Player player([&](Player& p, engine::World& w) {
        ++frame;
        if (p.watching()) {
            ++watched_frames;
            if (p.watchings == 2 && watched_frames % 10 == 0) {
                p.key(w, "w", true);
                p.key(w, "space", true);
                p.key(w, "h", true);
                if (shown(w, "Canvas/IngamePanel/Pause")) p.click(w, "Canvas/IngamePanel/Pause");
            }
            return;
        }
        if (!drive_to_pause(p, w, frame)) return;
        if (p.watchings == 0) {
            paused = state_of(w);
            p.click(w, "Canvas/PausePanel/WatchAgain");
        } else if (p.watchings == 1) {
            first_end = p.last_watched;
            first_back = p.run_when_back;
            watched_frames = 0;
            p.click(w, "Canvas/PausePanel/WatchAgain");
        } else {
            p.close_window();
        }
    });
    ASSERT_EQ(play(player), 0);
    ASSERT_EQ(player.watchings, 2);
    ASSERT_TRUE(first_end);
    ASSERT_TRUE(player.last_watched);
    ASSERT_TRUE(first_back);
    EXPECT_EQ(first_back->train.z, paused.train.z) << "the run was paused: its train stood still";
    EXPECT_EQ(*first_end, *first_back) << "the replay ends exactly where the run stood";
    EXPECT_EQ(*player.last_watched, *first_end) << "the player's keys did not change the run shown";
}

TEST_F(WatchAgainInTheWindowGame, AScriptedRunShownAgainGetsItsRecordedKeys) {
    // The script's keys are the run's input: shown again, they drive the train as they did.
    const auto script = data_ / "drive.script";
    std::filesystem::create_directories(data_);
    std::ofstream(script) << "frames 2\nclick Canvas/StartPanel/START\nframes 8\nkey down e\nframes 1\nkey up e\nkey down w\n"
                             "frames 120\nkey up w\nclick Canvas/IngamePanel/Pause\nframes 2\nclick Canvas/PausePanel/WatchAgain\n"
                             "frames 200\n";
    options_.script = script;
    Player player([](Player&, engine::World&) {}, /*paced=*/false);
    ASSERT_EQ(play(player), 0);
    ASSERT_EQ(player.watchings, 1);
    ASSERT_TRUE(player.last_watched && player.run_when_back);
    EXPECT_GT(std::abs(player.run_when_back->train.z) + std::abs(player.run_when_back->train.x), 0.0f);
    EXPECT_EQ(*player.last_watched, *player.run_when_back) << "the replay ends where the run stood";
}

TEST(WatchControls, OnlyButtonsThatChangeTheViewPass) {
    engine::Button camera, pause, mixed, bare;
    camera.on_click.bindings.push_back({{}, "CameraFollow", "change_camera_mode", {}});
    pause.on_click.bindings.push_back({{}, "ingamegui", "paused_btn_pressed", {}});
    mixed.on_click.bindings = {camera.on_click.bindings[0], pause.on_click.bindings[0]};
    EXPECT_TRUE(app::WatchControls::only_changes_view(camera));
    EXPECT_FALSE(app::WatchControls::only_changes_view(pause));
    EXPECT_FALSE(app::WatchControls::only_changes_view(mixed)) << "a button that also does something else";
    EXPECT_FALSE(app::WatchControls::only_changes_view(bare)) << "a button that does nothing is not let through";
}

}  // namespace
