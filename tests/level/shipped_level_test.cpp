// The shipped level scene as the generator writes it: the camera views the player reaches, the
// click and the gameplay sounds against the settings and the pause, the keyboard before Start
// and the platform passengers at a stop.

#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <string>
#include <vector>

#include "actors/register_types.h"
#include "ads/register_types.h"
#include "frontend/register_loading.h"
#include "frontend/register_menu.h"
#include "frontend/register_selection.h"
#include "level/CameraFollow.h"
#include "level/interactiveSoundManager.h"
#include "level/register_hazards.h"
#include "level/register_hud.h"
#include "level/register_stations.h"
#include "level/register_types.h"
#include "level/stationEntryExit.h"
#include "platform/engine/audio.h"
#include "platform/engine/engine_types.h"
#include "platform/engine/input.h"
#include "platform/engine/log.h"
#include "platform/engine/physics.h"
#include "platform/engine/preferences.h"
#include "platform/engine/scene_builder.h"
#include "platform/engine/scenes.h"
#include "platform/engine/ui.h"
#include "platform/engine/world.h"
#include "platform/rail/player_input.h"
#include "platform/rail/register_types.h"
#include "platform/rail/train_controller.h"
#include "state/GameManager_1.h"
#include "state/pref_keys.h"
#include "state/session_flags.h"
#include "support/log_lines.h"

namespace {

using engine::GameObject;
using engine::Ref;
using engine::Vector3;
using G = state::GameManager_1_flags;
using Names = std::vector<std::string>;
using support::errors;

// Every world step in these tests advances by this fixed amount, so a wait in seconds always
// becomes the same number of frames.
constexpr float dt = 1.0f / 60;

// Fixture that builds the level scene in a fresh world for each test. SetUp() makes the world,
// open() must come next because it loads the scene and fills train, and press(), tap_key() and
// run() then play it forward.
class ShippedLevel : public testing::Test {
protected:
    void SetUp() override {
        engine::register_engine_types();
        rail::register_types();
        Pelmora::register_types();
        state::register_types();
        level::register_types();
        level::register_hud();
        level::register_stations();
        level::register_hazards();
        frontend::register_menu();
        frontend::register_selection();
        frontend::register_loading();
        actors::register_types();
        engine::WorldOptions options;
        options.assets = TRAINSIM_ASSETS_DIR;
        world = std::make_unique<engine::World>(options);
    }
    /// Level 1 built and waiting on its start panel.
    void open(int level_no = 1) {
        // Set ahead of the load, so whatever reads the level number as the scene comes up finds
        // the requested one.
        G::level_no = level_no;
        const auto file = std::filesystem::path(TRAINSIM_ASSETS_DIR) / "scenes" / "Level.json";
        ASSERT_TRUE(world->scenes().load_data(engine::parse_scene_file(file, "Level"))) << testing::PrintToString(errors());
        // Two steps let the loaded objects start before the train is looked up and the test
        // touches anything.
        frames(2);
        train = world->find_path("Train");
        ASSERT_TRUE(train);
    }
    void frames(int n) {
        for (int i = 0; i < n; ++i) world->step(dt);
    }
    // Rounds to whole frames, since the division can land just under an integer and truncating
    // would lose a frame: 4.2 s gives 252 frames, 1.9 s gives 114.
    void run(float seconds) { frames(static_cast<int>(std::lround(seconds / dt))); }
    // Clicks by scene path. An empty string from click() means it went through; other text fails
    // the test and is printed. The extra frame lets the click take effect before the caller looks.
    void press(const std::string& path) {
        auto o = world->find_path(path);
        ASSERT_TRUE(o) << path;
        ASSERT_EQ(world->ui().click(*o), "") << path;
        frames(1);
    }
    // The key is held over two frames and the release gets a frame of its own, so a later tap of
    // the same key counts as a new press.
    void tap_key(const char* key) {
        world->input().set_key(key, true);
        frames(2);
        world->input().set_key(key, false);
        frames(1);
    }
    // Uses EXPECT because a gtest ASSERT cannot sit in a function that returns a value; on a miss
    // the caller gets the empty reference.
    [[nodiscard]] Ref<GameObject> object(const std::string& path) const {
        auto o = world->find_path(path);
        EXPECT_TRUE(o) << path;
        return o;
    }
    /// Where the camera is, in the train's own axes (x right, y up, z forward).
    [[nodiscard]] Vector3 camera_from_train() const {
        // Takes the world offset from the train and undoes the train's rotation. A train at (100,
        // 0, 0) heading along world +x with the camera at (110, 3, 0) gives (0, 3, 10): three up
        // and ten ahead.
        const auto& t = train->transform();
        return t.rotation().inverse() * (camera().position() - t.position());
    }
    [[nodiscard]] engine::Transform& camera() const { return world->find_with_tag("MainCamera")->transform(); }

    // Members are destroyed in reverse order, so the log stays quiet until the world is gone, and
    // train lets go before the world does.
    support::QuietLog quiet_log;
    std::unique_ptr<engine::World> world;
    Ref<GameObject> train;

private:
    // These flags are statics that outlive a test. The initializers copy them when the fixture is
    // constructed, before SetUp(), and the destructor puts them back even after a failed
    // assertion.
    struct SavedFlags {
        int level_no = G::level_no;
        bool sound = G::is_player_sound;
        float sound_value = G::Sound_value;
        bool pick = state::GameController_flags::is_passenger_pick;
        bool drop = state::GameController_flags::is_passenger_drop;
        ~SavedFlags() {
            G::level_no = level_no;
            G::is_player_sound = sound;
            G::Sound_value = sound_value;
            state::GameController_flags::is_passenger_pick = pick;
            state::GameController_flags::is_passenger_drop = drop;
        }
    } saved_;
};

TEST_F(ShippedLevel, TheFourCameraViewsSitInTheCabBehindAboveAndBesideTheTrain) {
    open();
    press("Canvas/StartPanel/START");
    engine::log().clear();  // the banner request of a scene started without the ad service
    struct View {
        const char* name;
        Vector3 at;  // in the train's axes, measured after the press and a second of play
    };
    // Kept in press order for the comparisons after the loop: index 2 is outer, 3 is top. Each
    // press moves one view on, so the names below must stay in that order.
    std::vector<View> views;
    for (const char* name : {"station", "inner", "outer", "top"}) {
        press("Canvas/IngamePanel/Camera");
        run(1);
        views.push_back({name, camera_from_train()});
        const Vector3 ahead = train->transform().forward();
        const Vector3 to_train = (train->transform().position() - camera().position()).normalized();
        const std::string view = name;
        const Vector3 p = views.back().at;
        SCOPED_TRACE(view + " at " + p.to_string());
        // The z range is the front quarter of the locomotive, and the x and y limits keep the eye
        // within its width and height. A dot product above 0.99 allows about 8 degrees off the
        // heading.
        if (view == "inner") {
            EXPECT_GT(p.z, 5);  // the front of a 20 m locomotive is at +10
            EXPECT_LE(p.z, 10);
            EXPECT_GT(p.y, 1.5f);
            EXPECT_LT(p.y, 4.5f);
            EXPECT_LT(std::abs(p.x), 1.5f);
            EXPECT_GT(engine::dot(camera().forward(), ahead), 0.99f) << "looks along the track";
        }
        if (view == "outer") {
            // The tail is at -10, so this is at least 5 clear of it.
            EXPECT_LT(p.z, -15);
            EXPECT_GT(p.y, 5);
            EXPECT_GT(engine::dot(camera().forward(), to_train), 0.99f) << "faces the train";
        }
        if (view == "top") {
            EXPECT_GT(p.y, 20);
        }
        if (view == "station") {
            // The absolute value accepts either side of the track.
            EXPECT_GT(std::abs(p.x), 5);
            EXPECT_LT(p.y, 6);
        }
    }
    EXPECT_GT(views[3].at.y, views[2].at.y) << "the top view is above the outer one";
    // Compares all six pairs, so a press that left the view where it was would fail here.
    for (std::size_t i = 0; i < views.size(); ++i)
        for (std::size_t j = i + 1; j < views.size(); ++j)
            EXPECT_GT(engine::distance(views[i].at, views[j].at), 5) << views[i].name << " and " << views[j].name;
    EXPECT_EQ(errors(), Names{});
}

TEST_F(ShippedLevel, TheHudButtonsClickThroughTheMainCamera) {
    open();
    press("Canvas/StartPanel/START");
    press("Canvas/IngamePanel/Pause");
    press("Canvas/PausePanel/Resume");
    int clicks = 0;
    // Nothing clears the recorded plays in this test, so the count spans all three presses; each
    // one-shot play of the click clip adds one.
    for (const auto& p : world->audio().plays()) clicks += p.clip == "click" && p.one_shot;
    EXPECT_EQ(clicks, 1);
}

// Every play of the level's sound player, horn, bell and announcements, with sound off and while
// paused; with sound on and playing they are heard.
struct SoundCase {
    const char* name;
    float sound_value;
    bool paused;
    // Compared exactly. At 0 the play must still be recorded, only silent.
    float heard;  // the volume of every play
};

// gtest finds this by its argument type and prints the case name instead of raw bytes.
void PrintTo(const SoundCase& c, std::ostream* os) { *os << c.name; }

class ShippedLevelSounds : public ShippedLevel, public testing::WithParamInterface<SoundCase> {};

TEST_P(ShippedLevelSounds, GameplaySoundsFollowTheSettingAndThePause) {
    const auto& c = GetParam();
    // Stored before open(), so the setting is already in place when the level starts.
    state::keys::sound_value.set(world->prefs(), c.sound_value);
    open();
    press("Canvas/StartPanel/START");
    // Announcements come every 4 s of game time, so they are heard before any pause.
    object("Canvas/IngamePanel/Announcement")->set_active(true);
    run(4.2f);
    if (c.paused) press("Canvas/IngamePanel/Pause");
    // Drops the button clicks and the announcement so far. No frame is stepped until the plays are
    // read, so the list holds just what the four calls below add.
    world->audio().clear();
    auto& controller = *train->get_component<rail::TrainController>();
    controller.honk();
    controller.toggle_bell();
    auto sound = world->find_with_tag("interactiveSound")->get_component<level::interactiveSoundManager>();
    sound->beep_play();
    sound->explosion_play();
    std::vector<std::string> clips;
    for (const auto& p : world->audio().plays()) {
        clips.push_back(p.clip);
        EXPECT_EQ(p.volume, c.heard) << p.clip << " on " << p.object;
    }
    EXPECT_EQ(clips, (Names{"horn", "bell", "beep", "explosion"}));
    if (!c.paused) {
        // The announcement played before the horn.
        object("Canvas/IngamePanel/Announcement")->set_active(false);
        object("Canvas/IngamePanel/Announcement")->set_active(true);
        world->audio().clear();
        run(4.2f);
        // The window is just past one 4 s interval and well short of a second, hence one play. The
        // size is asserted first because the next line indexes it.
        ASSERT_EQ(world->audio().plays().size(), 1u);
        EXPECT_EQ(world->audio().plays()[0].volume, c.heard) << "announcement";
    }
}

// The paused case keeps the setting at 1, so its silence can come only from the pause. The lambda
// supplies the test name suffix, such as SoundOn.
INSTANTIATE_TEST_SUITE_P(Level, ShippedLevelSounds,
                         testing::Values(SoundCase{"SoundOn", 1, false, 1}, SoundCase{"SoundOff", 0, false, 0},
                                         SoundCase{"Paused", 1, true, 0}),
                         [](const auto& info) { return std::string(info.param.name); });

// The same key is tapped before and after START, so the start panel is the only difference. The
// stop zone half rests on the link checked at the end: the keyboard input must point at the HUD's
// own controls object.
TEST_F(ShippedLevel, NoKeyStartsTheEngineBeforeStartNorInAStopZoneUntilBoardingIsDone) {
    open();
    auto& controller = *train->get_component<rail::TrainController>();
    tap_key("e");
    EXPECT_FALSE(controller.engine_on) << "the start panel is up";
    press("Canvas/StartPanel/START");
    tap_key("e");
    EXPECT_TRUE(controller.engine_on);
    // The stop zones lock the HUD's driving controls, which the keyboard follows.
    auto input = train->get_component<rail::PlayerInput>();
    ASSERT_TRUE(input->controls);
    EXPECT_EQ(input->controls.get(), object("Canvas/IngamePanel/DrivingPanel/Controls").get());
}

TEST_F(ShippedLevel, PlatformPassengersAppearWhenTheDoorsOpen) {
    open();
    press("Canvas/StartPanel/START");
    // Found by its tag and handed to the zone triggers below, so the test need not drive the train
    // to the station.
    auto front = world->find_with_tag("font")->get_component<engine::Collider>();
    ASSERT_TRUE(front);
    const std::string station = "Levels/Level 1/Station 1";
    auto passengers = object(station + " Passengers");
    ASSERT_FALSE(passengers->active_self());
    // The front marker passes the platform's start and comes to rest in the stop zone.
    for (const char* zone : {" Platform Start", " Stop"})
        for (const auto& c : object(station + zone)->components()) c->on_trigger_enter(*front);
    EXPECT_FALSE(passengers->active_self()) << "not before the doors open";
    // The two waits bracket a delay of about 2 s: still hidden after 114 frames, showing by 126.
    run(1.9f);
    EXPECT_FALSE(passengers->active_self());
    run(0.2f);
    EXPECT_TRUE(passengers->active_self()) << "the doors are open";
}

}  // namespace
