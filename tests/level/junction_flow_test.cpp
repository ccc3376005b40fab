// The junction choice from end to end, with the real HUD, junction zone, sound player and crash
// zones: the zone names the safe side, the pressed button routes and arms a wrong-track hazard, and
// the train running onto the routed branch crashes or runs on. Each junction states both sides, so
// an earlier junction never decides a later one.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "level/explodOther.h"
#include "level/ingamegui.h"
#include "level/interactiveSoundManager.h"
#include "level/register_hazards.h"
#include "level/register_hud.h"
#include "level/register_stations.h"
#include "level/register_types.h"
#include "level/stationEntryExit.h"
#include "platform/engine/animator.h"
#include "platform/engine/audio.h"
#include "platform/engine/log.h"
#include "platform/engine/physics.h"
#include "platform/engine/render.h"
#include "platform/engine/world.h"
#include "state/session_flags.h"

namespace {

using engine::GameObject;
using engine::Ref;
using engine::Vector3;
using G = state::GameManager_1_flags;

// The sides a junction zone states as safe. none and both are kept apart because they lead to
// opposite results: a crash on either button, or on neither.
enum class Side { none, left, right, both };
enum class Press { left, right };

// The train starts here, far from the zones. The two branch points lie 50 to each side, so a
// hazard's box, which reaches 3 from its centre, cannot touch a train on the other branch or at
// the junction.
const Vector3 off_track{0, 0, -100};
const Vector3 junction_at{0, 0, 0};
const Vector3 left_branch{-50, 0, 50};
const Vector3 right_branch{50, 0, 50};

// Fixture with a small level in which the real parts act on each other. A train moved into a
// junction zone makes the HUD offer the choice, the button routes a guide and arms a hazard, and
// moving onto the branch lets that hazard react or not.
class JunctionFlowTest : public testing::Test {
protected:
    void SetUp() override {
        level::register_types();
        level::register_hud();
        level::register_stations();
        level::register_hazards();
        engine::log().set_terminal(false);
        engine::log().clear();
        // The safe-side flags and is_end are statics shared by the zones, the HUD and the hazards,
        // so they are cleared before the level is built.
        G::is_left_track = G::is_right_track = false;
        state::other_game_controler_flags::is_end = false;

        train = world.create_object("Train");
        train->set_tag("Player");
        train->transform().set_position(off_track);
        train->add_component<engine::Rigidbody>();
        train->add_component<engine::BoxCollider>();
        auto front = world.create_object("Front Marker", train.get());
        front->set_tag("font");
        front->add_component<engine::BoxCollider>()->size = {0.5f, 0.5f, 0.5f};
        auto body = world.create_object("Body", train.get());
        body->set_tag(std::string(level::explodable_tag));
        body->add_component<engine::Shape>();

        auto camera = world.create_object("Main Camera");
        camera->set_tag("MainCamera");
        auto cam = camera->add_component<level::CameraFollow>();
        // One anchor under the train serves all four camera views, since these tests do not look
        // at the picture.
        cam->camera_pos = cam->camera_pos1 = cam->camera_pos2 = cam->camera_pos3 = world.create_object("Anchor", train.get());

        auto sound = world.create_object("Sound");
        sound->set_tag("interactiveSound");
        sound->add_component<engine::AudioSource>();
        sound->add_component<level::interactiveSoundManager>();

        auto hud_object = world.create_object("HUD");
        hud_object->set_tag("ingamegui");
        hud = hud_object->add_component<level::ingamegui>();
        hud->camera_btn = world.create_object("Camera Button")->add_component<engine::Animator>();
        // The HUD's own steps run here, so its panels are all given an object before the first
        // frame.
        for (auto* field :
             {&hud->pause_panel, &hud->fail_panel, &hud->success_panel, &hud->ingame_panel, &hud->loading_panel, &hud->stop_engin_panel,
              &hud->stop_engin_now, &hud->reverse_back, &hud->engin_start_panel, &hud->annoncement_object, &hud->signal_object,
              &hud->brake_panel, &hud->speed_panel, &hud->left_panel, &hud->right_panel, &hud->left_right_panel})
            *field = world.create_object("Panel", hud_object.get());
        // The fail panel is what a crash is read from, so it has to start hidden.
        hud->fail_panel->set_active(false);
        left_guide = world.create_object("Left Guide");
        right_guide = world.create_object("Right Guide");
        hud->left_track = {left_guide};
        hud->right_track = {right_guide};
        hud->left_destroy = hazard("Left Hazard", left_branch);
        hud->right_destroy = hazard("Right Hazard", right_branch);
        // The first frame comes last, when the HUD's guides, hazards and panels are assigned and
        // its start step can use them.
        frame();
    }
    void TearDown() override {
        G::is_left_track = G::is_right_track = false;
        world.time().set_time_scale(1);
    }

    Ref<GameObject> hazard(const std::string& name, Vector3 at) {
        auto o = world.create_object(name);
        o->transform().set_position(at);
        auto box = o->add_component<engine::BoxCollider>();
        box->is_trigger = true;
        box->size = {6, 6, 6};
        o->add_component<level::explodOther>()->is_track_missing = true;
        return o;
    }
    // The safe side is stated through two flags: both sets the two of them and none leaves both
    // clear.
    Ref<level::stationEntryExit> junction(Side safe, Vector3 at) {
        auto o = world.create_object("Junction Zone");
        o->transform().set_position(at);
        auto box = o->add_component<engine::BoxCollider>();
        box->is_trigger = true;
        box->size = {6, 6, 6};
        auto zone = o->add_component<level::stationEntryExit>();
        zone->is_change_track = true;
        zone->is_left_track = safe == Side::left || safe == Side::both;
        zone->is_right_track = safe == Side::right || safe == Side::both;
        return zone;
    }
    void frame(int n = 1) {
        for (int i = 0; i < n; ++i) world.step(1.0f / 60);
    }
    // The train is put in place, not driven. Three frames follow because a single frame need not
    // hold a physics step, and the zones react in those.
    void move_train(Vector3 to) {
        train->transform().set_position(to);
        frame(3);
    }
    /// Through a junction zone, the button, and on along the routed branch for 3 s.
    bool crashes_after(Press press) {
        // The train must already stand in a junction zone with the choice on screen. The press has
        // to route the chosen guide and close the panel at once, before the train moves on.
        press == Press::left ? hud->left_btn_pressed() : hud->right_btn_pressed();
        EXPECT_EQ(left_guide->active_self(), press == Press::left) << "routed";
        EXPECT_EQ(right_guide->active_self(), press == Press::right) << "routed";
        EXPECT_FALSE(hud->left_right_panel->active_self());
        move_train(press == Press::left ? left_branch : right_branch);
        // 180 frames are 3 s, longer than the delay between the explosion and the fail screen, so
        // a hidden panel afterwards means that there was no crash.
        frame(180);
        return hud->fail_panel->active_self();
    }

    engine::World world;
    Ref<GameObject> train, left_guide, right_guide;
    Ref<level::ingamegui> hud;
};

// One pairing of safe side and pressed button, with the hazards armed afterwards. Exactly one
// hazard is armed in each row: the other side's when the pressed side is safe, the pressed side's
// when it is not.
struct ArmingCase {
    const char* name;
    Side safe;
    Press press;
    bool right_destroy_active, left_destroy_active;
    bool crash;
};

class JunctionArmingTest : public JunctionFlowTest, public testing::WithParamInterface<ArmingCase> {};

// The train crashes just when the armed hazard lies on the branch it was sent to. With left safe,
// the right hazard is armed whichever button is pressed: pressing left runs on and pressing right
// crashes.
TEST_P(JunctionArmingTest, ThePressedSideAndTheSafeSideDecideTheHazard) {
    const auto& c = GetParam();
    junction(c.safe, junction_at);
    frame();
    EXPECT_TRUE(left_guide->active_self()) << "the left branch is routed when a level begins";
    move_train(junction_at);
    EXPECT_TRUE(hud->left_right_panel->active_self());
    // The side panels show what the zone states, so with no safe side the choice opens without
    // either of them.
    EXPECT_EQ(hud->left_panel->active_self(), c.safe == Side::left || c.safe == Side::both);
    EXPECT_EQ(hud->right_panel->active_self(), c.safe == Side::right || c.safe == Side::both);

    const bool crashed = crashes_after(c.press);
    EXPECT_EQ(hud->right_destroy->active_self(), c.right_destroy_active);
    EXPECT_EQ(hud->left_destroy->active_self(), c.left_destroy_active);
    EXPECT_EQ(crashed, c.crash);
    // A reference to a destroyed object tests false, so this says that the train was removed in a
    // crash and in no other case.
    EXPECT_EQ(!train, c.crash);
    // The fail screen stops the game's time, which a run without a crash leaves at 1.
    EXPECT_EQ(world.time().time_scale(), c.crash ? 0.0f : 1.0f);
}

INSTANTIATE_TEST_SUITE_P(Junction, JunctionArmingTest,
                         testing::Values(ArmingCase{"SafeLeftPressLeft", Side::left, Press::left, true, false, false},
                                         ArmingCase{"SafeLeftPressRight", Side::left, Press::right, true, false, true},
                                         ArmingCase{"SafeRightPressRight", Side::right, Press::right, false, true, false},
                                         ArmingCase{"SafeRightPressLeft", Side::right, Press::left, false, true, true},
                                         ArmingCase{"NoSidePressLeft", Side::none, Press::left, false, true, true},
                                         ArmingCase{"NoSidePressRight", Side::none, Press::right, true, false, true},
                                         ArmingCase{"BothSidesPressLeft", Side::both, Press::left, true, false, false},
                                         ArmingCase{"BothSidesPressRight", Side::both, Press::right, false, true, false}),
                         [](const testing::TestParamInfo<ArmingCase>& i) { return std::string(i.param.name); });

// Two junctions in a row, the first taken on its safe side, and whether the second press crashes.
struct SecondJunctionCase {
    const char* name;
    Side first_safe, second_safe;
    Press second_press;
    bool crash;
};

class JunctionMendTest : public JunctionFlowTest, public testing::WithParamInterface<SecondJunctionCase> {};

// Guards against a safe side carried over. In LeftThenNonePressLeft, a left flag kept from the
// first junction would make the second press harmless, yet the train has to crash.
TEST_P(JunctionMendTest, AnEarlierJunctionNeverDecidesALaterOne) {
    const auto& c = GetParam();
    junction(c.first_safe, junction_at);
    junction(c.second_safe, {0, 0, 200});
    frame();
    move_train(junction_at);
    // A crash here would have removed the train that the next lines move, so the test stops at
    // once if it happens.
    ASSERT_FALSE(crashes_after(c.first_safe == Side::right ? Press::right : Press::left)) << "the first junction, taken safely";
    move_train({0, 0, 200});
    // Comparing with a single side is enough because no row gives the second junction both. For
    // none, both flags have to be false, which shows that the zone clears what the first one set.
    EXPECT_EQ(G::is_left_track, c.second_safe == Side::left);
    EXPECT_EQ(G::is_right_track, c.second_safe == Side::right);
    // The second press leads to the same two branch points, so the hazards armed at the first
    // junction are set anew.
    EXPECT_EQ(crashes_after(c.second_press), c.crash);
}

INSTANTIATE_TEST_SUITE_P(Junction, JunctionMendTest,
                         testing::Values(SecondJunctionCase{"LeftThenRightPressLeft", Side::left, Side::right, Press::left, true},
                                         SecondJunctionCase{"RightThenLeftPressRight", Side::right, Side::left, Press::right, true},
                                         SecondJunctionCase{"LeftThenNonePressLeft", Side::left, Side::none, Press::left, true},
                                         SecondJunctionCase{"LeftThenRightPressRight", Side::left, Side::right, Press::right, false}),
                         [](const testing::TestParamInfo<SecondJunctionCase>& i) { return std::string(i.param.name); });

// is_end stands for a signal that has already cleared the way. The wrong press still arms its
// hazard and the hazard still logs the train, but the crash does not follow.
TEST_F(JunctionFlowTest, SignalLeavesAWrongChoiceHarmless) {
    state::other_game_controler_flags::is_end = true;
    junction(Side::left, junction_at);
    frame();
    move_train(junction_at);
    EXPECT_FALSE(crashes_after(Press::right));
    EXPECT_TRUE(hud->right_destroy->active_self()) << "armed, but disarmed by the signal";
    EXPECT_TRUE(engine::log().contains("here to destory"));
}

}  // namespace
