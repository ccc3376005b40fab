// Player switching: the six switches with their waits, what is hidden meanwhile (the drone alive at
// scale zero), what the hand-over shows and where, the button highlights, and switches that
// overlap.

#include <array>
#include <string>

#include "actors/camera_controllers.h"
#include "actors/canvas_controller.h"
#include "actors/moving_car.h"
#include "actors/swich_player.h"
#include "actors_fixture.h"
#include "platform/engine/animator.h"
#include "platform/engine/render.h"

namespace {

using engine::GameObject;
using engine::Ref;
using engine::Vector3;

// Different lengths, so the wait tells which animation it follows: 1.5 + 1 = 2.5 s by way of the
// drone animation, and 0.75 s with nothing added for the shooter one.
constexpr float drone_clip = 1.5f, rcc_shooter_clip = 0.75f;

// Bodies 1 drone, 2 ground vehicle, 3 shooter; entry 0 of every array is left empty.
class SwitchPlayer : public actors_test::ActorWorld {
protected:
    // Builds the scene with the ground vehicle as the current body, then runs one frame so that
    // the tests begin after start. The arrays are indexed by body number directly, which is why
    // the bodies count from 1.
    SwitchPlayer() {
        for (int n = 1; n <= 3; ++n) {
            const std::string name = std::to_string(n);
            // Each body gets its own position and yaw, for example z = -20 and 20 degrees for body
            // 2, so a pose taken from the wrong body shows up in the checks.
            body[n] = object("Body " + name, {0, 0, -10.0f * static_cast<float>(n)});
            body[n]->transform().set_euler_angles({0, 10.0f * static_cast<float>(n), 0});
            // The part begins beside its root, offset by one unit in x and z. A hand-over that
            // moved just the root would leave the part in the wrong place.
            part[n] = object("Part " + name, body[n]->transform().position() + Vector3{1, 0, 1}, body[n].get());
            camera[n] = object("Camera " + name);
            ui[n] = object("Interface " + name);
        }
        body[3]->set_active(false);
        ui[3]->transform().local_scale = Vector3::zero();

        auto cams = object("Cameras")->add_component<actors::camera_controllers>();
        auto canvas = object("Canvas")->add_component<actors::canvas_controller>();
        cams->camara_for_players = {{}, camera[1], camera[2], camera[3]};
        canvas->canvas_players = {{}, ui[1], ui[2], ui[3]};

        auto parent = object("Animations");
        drone_anim = object("Drone Transition", {}, parent.get());
        shooter_anim = object("Shooter Transition", {}, parent.get());
        drone_anim->add_component<engine::Animator>()->default_length = drone_clip;
        shooter_anim->add_component<engine::Animator>()->default_length = rcc_shooter_clip;

        // Two tagged objects, which the tests later expect to find counted in enemies.
        object("Enemy A")->set_tag("Enemy");
        object("Enemy B")->set_tag("Enemy");

        sw = object("Switch")->add_component<actors::swich_player>();
        sw->shooter_dron_btn = object("Shooter To Drone")->add_component<engine::Animator>();
        sw->bike_to_shoter_btn = object("Vehicle To Shooter")->add_component<engine::Animator>();
        sw->players = {{}, body[1], body[2], body[3]};
        sw->child_player = {{}, part[1], part[2], part[3]};
        sw->camera_script = cams->game_object().ref();
        sw->canvas_script = canvas->game_object().ref();
        sw->rcc_dron_animation = drone_anim;
        sw->rcc_shooter_animation = shooter_anim;
        sw->animation_parent = parent;
        sw->currun_player_no = 2;
        world.step(actors_test::frame);  // start
    }

    // A car for checking that switches and on_players point traffic at the new body. It needs two
    // waypoints, because start heads for entry 1, and it stands 40 units off to the side. Blood
    // and rewards stay empty, as no test here lets it die. Callers run a frame afterwards so that
    // it has started before the switch.
    engine::Ref<actors::moving_car> add_traffic_car() {
        auto car = object("Car");
        car->add_component<engine::NavAgent>();
        car->add_component<engine::Animator>();
        auto c = car->add_component<actors::moving_car>();
        c->drons_moves_point = {object("W0", {40, 0, 0}), object("W1", {40, 0, 40})};
        return c;
    }

    /// Puts body n where a switch away from it starts: shown, its moving part away from its root.
    void stand(int n, Vector3 at, Vector3 euler) {
        body[n]->set_active(true);
        // Needed for the drone, which is hidden by a scale of zero while it stays active.
        body[n]->transform().local_scale = Vector3::one();
        part[n]->transform().set_position(at);
        part[n]->transform().set_euler_angles(euler);
    }

    // A body counts as shown when it is both active and at full scale. The active flag alone would
    // also count the hidden drone.
    [[nodiscard]] int shown_bodies() const {
        int n = 0;
        for (int i = 1; i <= 3; ++i) n += body[i]->active_in_hierarchy() && body[i]->transform().local_scale == Vector3::one();
        return n;
    }
    // True if object n is active and the other two are not. Entry 0 is empty and is skipped, so n
    // = 0 matches no object and asks for all three to be off, which is how none uses it.
    [[nodiscard]] static bool only(const std::array<Ref<GameObject>, 4>& objects, int n) {
        for (int i = 1; i <= 3; ++i)
            if (objects[i]->active_self() != (i == n)) return false;
        return true;
    }
    [[nodiscard]] static bool none(const std::array<Ref<GameObject>, 4>& objects) { return only(objects, 0); }

    std::array<Ref<GameObject>, 4> body, part, camera, ui;
    Ref<GameObject> drone_anim, shooter_anim;
    Ref<actors::swich_player> sw;
};

// One switch: the member function to call, the body it leaves, the body it shows, the animation it
// plays, and the wait in seconds before the hand-over.
struct SwitchCase {
    const char* name;
    void (actors::swich_player::*press)();
    int leaving, target;
    bool through_drone_animation;
    float wait;
};

class SwitchPlayerRow : public SwitchPlayer, public testing::WithParamInterface<SwitchCase> {};

// Checks a switch in three stages: right after the call, shortly before the wait ends, and just
// after it. The leaving body's part supplies the place and the facing; its root is not what the
// new body copies.
TEST_P(SwitchPlayerRow, HidesEverythingForTheWaitThenHandsOverInPlace) {
    const auto& c = GetParam();
    auto car = add_traffic_car();
    world.step(actors_test::frame);
    const Vector3 at{7, 0.5f, -3}, facing{0, 125, 0};
    stand(c.leaving, at, facing);
    // Kept from before the switch, because the target's root must move but hold on to its own yaw,
    // 10 degrees for the drone for instance.
    const Vector3 target_root_euler = body[c.target]->transform().euler_angles();

    ((*sw).*c.press)();
    // The number names the target at once, although nothing is shown until the wait is over.
    // is_stop tells the two stages apart: false during the wait, true after the hand-over.
    EXPECT_EQ(sw->currun_player_no, c.target);
    EXPECT_FALSE(sw->is_stop);
    EXPECT_FLOAT_EQ(sw->animation_time, c.wait);
    EXPECT_EQ(sw->current_player, part[c.leaving]);
    EXPECT_LT(engine::distance(sw->current_position, at), 1e-4f);
    EXPECT_TRUE(sw->animation_parent->active_self());
    // The animations' parent is moved to where the leaving part stood, so the transition plays
    // there.
    EXPECT_LT(engine::distance(sw->animation_parent->transform().position(), at), 1e-4f);
    EXPECT_EQ(drone_anim->active_self(), c.through_drone_animation);
    EXPECT_EQ(shooter_anim->active_self(), !c.through_drone_animation);

    // Called both at the start and near the end of the wait, to show that nothing reappears in
    // between.
    auto hidden_meanwhile = [&] {
        EXPECT_TRUE(body[1]->active_self()) << "the drone stays alive";
        EXPECT_EQ(body[1]->transform().local_scale, Vector3::zero());
        EXPECT_FALSE(body[2]->active_self());
        EXPECT_FALSE(body[3]->active_self());
        EXPECT_TRUE(none(camera));
        EXPECT_TRUE(none(ui));
    };
    hidden_meanwhile();
    run_for(c.wait - 0.05f);
    hidden_meanwhile();
    EXPECT_FALSE(sw->is_stop);

    // The checks sit 0.05 s before and 0.05 s after the expected moment, so a wait that is wrong
    // by more than that fails on one side.
    run_for(0.1f);
    EXPECT_TRUE(sw->is_stop);
    EXPECT_EQ(shown_bodies(), 1);
    EXPECT_TRUE(body[c.target]->active_self());
    // The drone's active flag says nothing here, as it stays on throughout, so its scale is
    // checked instead. The shooter's interface uses its scale too, and begins at zero.
    EXPECT_EQ(body[1]->transform().local_scale, c.target == 1 ? Vector3::one() : Vector3::zero());
    EXPECT_TRUE(only(camera, c.target));
    EXPECT_TRUE(only(ui, c.target));
    EXPECT_EQ(ui[3]->transform().local_scale, c.target == 3 ? Vector3::one() : Vector3::zero());
    EXPECT_FALSE(sw->animation_parent->active_self());
    EXPECT_FALSE(drone_anim->active_self());
    EXPECT_FALSE(shooter_anim->active_self());

    // Root and part both end at the old part's position, so the offset of (1, 0, 1) between them
    // is gone. The part alone takes the facing of 125 degrees.
    EXPECT_LT(engine::distance(body[c.target]->transform().position(), at), 1e-4f);
    EXPECT_LT(engine::distance(body[c.target]->transform().euler_angles(), target_root_euler), 1e-3f) << "the root keeps its facing";
    EXPECT_LT(engine::distance(part[c.target]->transform().position(), at), 1e-4f) << part[c.target]->transform().position().to_string();
    EXPECT_LT(engine::distance(part[c.target]->transform().euler_angles(), facing), 1e-3f);

    EXPECT_EQ(sw->enemies.size(), 2u);
    // Traffic must follow the moving part, since the root can be left behind when the part moves.
    EXPECT_EQ(car->player, part[c.target]);
    EXPECT_TRUE(errors().empty()) << errors().front();
}

// The six rows are all the ordered pairs of three bodies. A switch to or from the drone takes the
// drone animation and 2.5 s; one between vehicle and shooter takes 0.75 s.
INSTANTIATE_TEST_SUITE_P(Switch, SwitchPlayerRow,
                         testing::Values(SwitchCase{"rcc_to_dron", &actors::swich_player::rcc_to_dron, 2, 1, true, drone_clip + 1},
                                         SwitchCase{"dron_to_rcc", &actors::swich_player::dron_to_rcc, 1, 2, true, drone_clip + 1},
                                         SwitchCase{"rcc_to_shooter", &actors::swich_player::rcc_to_shooter, 2, 3, false, rcc_shooter_clip},
                                         SwitchCase{"shooter_to_rcc", &actors::swich_player::shooter_to_rcc, 3, 2, false, rcc_shooter_clip},
                                         SwitchCase{"shooter_dron", &actors::swich_player::shooter_dron, 3, 1, true, drone_clip + 1},
                                         SwitchCase{"dron_shooter", &actors::swich_player::dron_shooter, 1, 3, true, drone_clip + 1}),
                         [](const auto& info) { return std::string(info.param.name); });

// The first wait would end at 0.75 s. The second switch comes at 0.4 s, and its own wait would end
// at 2.9 s. At 0.8 s the hand-over is already done, and for the newer target: whichever wait ends
// first completes the switch with the current number.
TEST_F(SwitchPlayer, ASecondSwitchDuringAWaitIsCompletedByTheFirstWait) {
    stand(2, {5, 0, 5}, {0, 30, 0});
    sw->rcc_to_shooter();  // 0.75 s
    run_for(0.4f);
    sw->shooter_dron();  // 2.5 s of its own
    run_for(0.4f);
    EXPECT_TRUE(sw->is_stop) << "completed when the first wait ended";
    EXPECT_EQ(sw->currun_player_no, 1);
    EXPECT_EQ(body[1]->transform().local_scale, Vector3::one());
    EXPECT_FALSE(body[3]->active_self());
    EXPECT_TRUE(only(camera, 1));

    // The second wait ends finding the hand-over done, and leaves the drone where it has flown.
    part[1]->transform().set_position({20, 3, 20});
    // Runs to about 3.3 s, past the end of the second wait at 2.9 s. A repeated hand-over would
    // pull the drone back from (20, 3, 20).
    run_for(2.5f);
    EXPECT_EQ(part[1]->transform().position(), Vector3(20, 3, 20));
    EXPECT_TRUE(body[1]->active_self());
    EXPECT_EQ(body[1]->transform().local_scale, Vector3::one());
    EXPECT_TRUE(errors().empty()) << errors().front();
}

// The hand-over falls at 0.75 s and the next switch at 1.0 s, due at 1.75 s. A further wait of
// 0.75 s begun by the hand-over would end at 1.5 s, so the check at 1.6 s would catch the early
// finish.
TEST_F(SwitchPlayer, ASwitchRightAfterAHandOverWaitsForItsOwnAnimation) {
    stand(2, {5, 0, 5}, {0, 30, 0});
    sw->rcc_to_shooter();
    run_for(0.8f);
    ASSERT_TRUE(sw->is_stop);
    run_for(0.2f);
    sw->shooter_to_rcc();  // done 0.75 s from now, not when some wait started by the hand-over ends
    run_for(0.6f);
    EXPECT_FALSE(sw->is_stop);
    EXPECT_FALSE(body[2]->active_self());
    run_for(0.2f);
    EXPECT_TRUE(sw->is_stop);
    EXPECT_TRUE(body[2]->active_self());
}

// A highlight is the button's animator being enabled. Each one comes on in a frame where its body
// is shown, the vehicle for bike_to_shoter_btn and the shooter for shooter_dron_btn, and hiding
// the body does not turn it off again.
TEST_F(SwitchPlayer, ButtonHighlightsComeOnWithTheirBodyAndStayOn) {
    EXPECT_FALSE(sw->shooter_dron_btn->enabled());
    world.step(actors_test::frame);
    EXPECT_TRUE(sw->bike_to_shoter_btn->enabled()) << "the ground vehicle is shown";
    EXPECT_FALSE(sw->shooter_dron_btn->enabled());

    sw->rcc_to_shooter();
    run_for(1);
    EXPECT_TRUE(sw->shooter_dron_btn->enabled());
    sw->shooter_dron();
    run_for(3);
    ASSERT_FALSE(body[3]->active_self());
    EXPECT_TRUE(sw->shooter_dron_btn->enabled()) << "nothing turns it off";
    EXPECT_TRUE(sw->bike_to_shoter_btn->enabled());
}

TEST_F(SwitchPlayer, OffAndOnPlayersAroundAPause) {
    auto car = add_traffic_car();
    world.step(actors_test::frame);
    // Unlike a switch, this makes the drone inactive as well, and on_players brings back the
    // current body alone, here number 2. It also fills enemies and points traffic at the body's
    // part, as a hand-over does.
    sw->off_player_foringame();
    for (int n = 1; n <= 3; ++n) EXPECT_FALSE(body[n]->active_self()) << n;
    sw->on_players();
    EXPECT_TRUE(body[2]->active_self());
    EXPECT_FALSE(body[1]->active_self());
    EXPECT_FALSE(body[3]->active_self());
    EXPECT_EQ(sw->enemies.size(), 2u);
    EXPECT_EQ(car->player, part[2]);
}

TEST_F(SwitchPlayer, CameraAndInterfaceComeBackAsTheyWere) {
    auto& cams = *sw->camera_script->get_component<actors::camera_controllers>();
    auto& canvas = *sw->canvas_script->get_component<actors::canvas_controller>();
    cams.enabale_camera(3);
    canvas.enable_canvas(3);
    EXPECT_TRUE(only(camera, 3));
    EXPECT_TRUE(only(ui, 3));
    EXPECT_EQ(ui[3]->transform().local_scale, Vector3::one());

    // Switches on a camera and an interface that are not the current ones, to bring out the
    // difference: on_camera leaves just the current camera active, while on_canvase does not touch
    // the other interfaces.
    camera[1]->set_active(true);
    ui[1]->set_active(true);
    cams.on_camera();
    canvas.on_canvase();
    EXPECT_TRUE(only(camera, 3)) << "the others are switched off";
    EXPECT_TRUE(ui[1]->active_self() && ui[3]->active_self()) << "the others are left as they are";

    cams.off_camera();
    canvas.off_canvas();
    EXPECT_TRUE(none(camera));
    EXPECT_TRUE(none(ui));
}

TEST_F(SwitchPlayer, NumbersOutsideTheArraysLogAnIndexError) {
    auto& cams = *sw->camera_script->get_component<actors::camera_controllers>();
    // The arrays have four entries, so 4 is the first number past the end, and -1 below covers the
    // other side. Both calls come from the test, so guarded turns their errors into log lines.
    world.guarded(&cams, "enabale_camera", [&] { cams.enabale_camera(4); });
    auto& canvas = *sw->canvas_script->get_component<actors::canvas_controller>();
    world.guarded(&canvas, "enable_canvas", [&] { canvas.enable_canvas(-1); });
    sw->players.resize(3);  // no shooter entry: the per-frame highlight check cannot look
    world.step(actors_test::frame);
    // One error for each guarded call and one for the frame, logged in that order, which the
    // indexes below rely on.
    ASSERT_EQ(errors().size(), 3u);
    EXPECT_NE(errors()[0].find("IndexError: camara_for_players"), std::string::npos) << errors()[0];
    EXPECT_NE(errors()[1].find("IndexError: canvas_players"), std::string::npos) << errors()[1];
    EXPECT_NE(errors()[2].find("IndexError: players"), std::string::npos) << errors()[2];
}

}  // namespace
