// The main camera: the top view at level start, the four-press cycle, the crash's outer view that
// keeps the cycle where it stood, how each view follows a moving train, and its settings as scene
// files give them.

#include <gtest/gtest.h>

#include <string>
#include <tuple>
#include <utility>
#include <vector>

#include <nlohmann/json.hpp>

#include "level/CameraFollow.h"
#include "level/register_types.h"
#include "platform/engine/log.h"
#include "platform/engine/scene_builder.h"
#include "platform/engine/scenes.h"
#include "platform/engine/world.h"
#include "platform/rail/register_types.h"
#include "support/log_lines.h"

namespace {

using engine::Quaternion;
using engine::Ref;
using engine::Vector3;

using support::errors;

// Compares by distance, with a tolerance for rounding in the rotation arithmetic, and prints both
// points on failure.
void expect_near(Vector3 actual, Vector3 expected, const std::string& what) {
    EXPECT_LT(engine::distance(actual, expected), 1e-3f) << what << ": " << actual.to_string() << " != " << expected.to_string();
}

// Builds a train with four anchors and a camera that has a different offset for each view. Tests
// switch views, run frames and compare the camera with placed(), which works out the expected
// position independently.
class CameraFollowTest : public testing::Test {
protected:
    CameraFollowTest() {
        rail::register_types();
        level::register_types();
        engine::log().set_terminal(false);
        engine::log().clear();

        train = world.create_object("Train");
        train->set_tag("Player");
        train->transform().set_position({10, 0, 5});
        // The turn makes the train's axes differ from the world's, so a view that used the wrong
        // ones would end up in the wrong place.
        train->transform().set_euler_angles({0, 90, 0});
        // The anchors ride with the train, each turned its own way.
        const std::vector<std::pair<const char*, Vector3>> anchors{
            {"Inner", {0, 0, 0}}, {"Outer", {0, 180, 0}}, {"Top", {90, 0, 0}}, {"Station", {0, -90, 0}}};
        for (const auto& [name, angles] : anchors) {
            auto a = world.create_object(name, train.get());
            // The anchors sit 1 above the train, while placed() measures from the train itself; a
            // camera offset from its anchor would miss by that much.
            a->transform().local_position = {0, 1, 0};
            a->transform().set_local_euler_angles(angles);
        }
        camera = world.create_object("MainCamera");
        camera->set_tag("MainCamera");
        cam = camera->add_component<level::CameraFollow>();
        cam->camera_pos = anchor("Inner");
        cam->camera_pos1 = anchor("Outer");
        cam->camera_pos2 = anchor("Top");
        cam->camera_pos3 = anchor("Station");
        // The suffixes match the anchors above: none is inner, 1 outer, 2 top, 3 station.
        std::tie(cam->x, cam->y, cam->z) = std::tuple{0.0f, 2.0f, 1.0f};
        std::tie(cam->x1, cam->y1, cam->z1) = std::tuple{5.0f, 8.0f, -10.0f};
        std::tie(cam->x2, cam->y2, cam->z2) = std::tuple{0.0f, 30.0f, -5.0f};
        std::tie(cam->x3, cam->y3, cam->z3) = std::tuple{-4.0f, 3.0f, 0.0f};
    }
    void TearDown() override {
        // A test that provokes errors on purpose must clear the flag, or it fails here after its
        // body has passed.
        if (expect_clean_log) {
            EXPECT_EQ(errors(), std::vector<std::string>{});
        }
    }

    Ref<engine::GameObject> anchor(const std::string& name) const { return world.find_path("Train/" + name); }
    void frame(int n = 1) {
        for (int i = 0; i < n; ++i) world.step(1.0f / 60);
    }
    [[nodiscard]] engine::Transform& cam_t() const { return camera->transform(); }
    [[nodiscard]] engine::GameObject* parent() const { return cam_t().parent() ? &cam_t().parent()->game_object() : nullptr; }
    /// Where a view puts the camera: the offset along the train's own axes, or along the world's.
    [[nodiscard]] Vector3 placed(Vector3 offset, bool world_axes) const {
        const auto& t = train->transform();
        // In world axes the outer view at the start is (10, 0, 5) + (5, 8, -10) = (15, 8, -5),
        // however the train is turned.
        return world_axes ? t.position() + offset : t.position() + t.right() * offset.x + t.up() * offset.y + t.forward() * offset.z;
    }
    [[nodiscard]] bool faces_train() const {
        const Vector3 to_train = (train->transform().position() - cam_t().position()).normalized();
        return engine::distance(cam_t().forward(), to_train) < 1e-3f;
    }

    engine::World world;
    bool expect_clean_log = true;
    Ref<engine::GameObject> train, camera;
    Ref<level::CameraFollow> cam;
};

TEST_F(CameraFollowTest, TheLevelOpensOnTheTopViewWithCameraNo4) {
    frame();
    // The number tells where the next press leads: 4 to the station, 1 to the inner view, 2 to the
    // outer, 3 to the top.
    EXPECT_EQ(cam->camera_no, 4);
    // The fixture sets neither player nor target, only the "Player" tag on the train, so the
    // camera has found the train itself.
    EXPECT_TRUE(cam->player == train);
    EXPECT_TRUE(cam->target == train);
    EXPECT_EQ(parent(), anchor("Top").get());
    expect_near(cam_t().position(), placed({0, 30, -5}, false), "top view");
    EXPECT_LT(engine::angle(cam_t().rotation(), train->transform().rotation()), 0.1f) << "turned as the train at the switch";
    EXPECT_FALSE(cam->cameraSettings.lookAtTarget);
    EXPECT_TRUE(cam->cameraSettings.rotateAround);
}

// What one press must lead to. In these views look_at_target also decides the axes: the view that
// watches the train is the one placed along the world's.
struct Press {
    const char* anchor;
    int camera_no_after;
    Vector3 offset;
    bool look_at_target, rotate_around;
};

TEST_F(CameraFollowTest, FourPressesVisitStationInnerOuterTop) {
    frame();
    const std::vector<Press> presses{
        {"Station", 1, {-4, 3, 0}, false, false},
        {"Inner", 2, {0, 2, 1}, false, true},
        {"Outer", 3, {5, 8, -10}, true, true},
        {"Top", 4, {0, 30, -5}, false, true},
    };
    // The order matters, as each press starts from the camera_no that the one before left behind.
    for (const auto& p : presses) {
        SCOPED_TRACE(p.anchor);
        ASSERT_TRUE(cam->call("change_camera_mode"));
        EXPECT_EQ(parent(), anchor(p.anchor).get());
        EXPECT_EQ(cam->camera_no, p.camera_no_after);
        EXPECT_EQ(cam->cameraSettings.offset, p.offset);
        EXPECT_EQ(cam->cameraSettings.lookAtTarget, p.look_at_target);
        EXPECT_EQ(cam->cameraSettings.rotateAround, p.rotate_around);
        expect_near(cam_t().position(), placed(p.offset, p.look_at_target), "at the switch");
        if (p.look_at_target) {
            EXPECT_TRUE(faces_train());
        }
        // Checked again after a frame, since following must hold the place that the switch chose.
        frame();
        expect_near(cam_t().position(), placed(p.offset, p.look_at_target), "a frame later");
    }
}

TEST_F(CameraFollowTest, TheCrashViewKeepsTheCycleWhereItStood) {
    frame();
    cam->change_camera_mode();  // station; the next press is the inner view
    ASSERT_EQ(cam->camera_no, 1);

    ASSERT_TRUE(cam->call("outer_camera"));
    EXPECT_EQ(cam->camera_no, 1);
    EXPECT_EQ(parent(), anchor("Outer").get());
    EXPECT_TRUE(faces_train());

    // Moves and turns the train at once. On world axes the outer camera must now be at (45, 8,
    // -5); on the train's axes the new heading would put it elsewhere.
    train->transform().set_position({40, 0, 5});
    train->transform().set_euler_angles({0, 30, 0});
    frame();
    expect_near(cam_t().position(), placed({5, 8, -10}, true), "the outer view stays on world axes");
    EXPECT_TRUE(faces_train()) << "the explosion is watched";

    // Leads to the inner view, just as it would have without the crash view in between.
    cam->change_camera_mode();
    EXPECT_EQ(parent(), anchor("Inner").get());
    EXPECT_EQ(cam->camera_no, 2);
}

TEST_F(CameraFollowTest, AxisViewsTurnWithTheTrainOrEaseTowardsIt) {
    frame();
    cam->inner_camera();
    // Taken relative to the anchor, which turns with the train, so it should stay the same while
    // the world rotation changes.
    const Quaternion held = cam_t().local_rotation;
    train->transform().set_euler_angles({0, 135, 0});
    train->transform().set_position({20, 0, -5});
    frame(30);
    expect_near(cam_t().position(), placed({0, 2, 1}, false), "inner view on the turned train's axes");
    EXPECT_LT(engine::angle(cam_t().local_rotation, held), 0.1f) << "the inner view keeps its turn relative to its anchor";

    // The outer view comes first only to turn the camera away from the train's heading, which
    // gives the station view an angle to close.
    cam->outer_camera();  // looking down at the train, away from its heading
    cam->station_camera();
    const Quaternion before = cam_t().rotation();
    const float start = engine::angle(before, train->transform().rotation());
    // Without a clear angle at the start, the comparison after one frame would prove little.
    ASSERT_GT(start, 10.0f);
    frame();
    EXPECT_LT(engine::angle(cam_t().rotation(), train->transform().rotation()), start) << "one frame eases part of the way";
    // 1200 frames, or 20 seconds of game time, for the easing to come within one degree.
    frame(60 * 20);
    EXPECT_LT(engine::angle(cam_t().rotation(), train->transform().rotation()), 1.0f);
}

TEST_F(CameraFollowTest, AnUnknownCameraNumberChangesNothing) {
    // The bad number logs an error, which TearDown would otherwise report as a failure.
    expect_clean_log = false;
    frame();
    cam->camera_no = 7;
    cam->change_camera_mode();
    EXPECT_EQ(cam->camera_no, 7);
    EXPECT_EQ(parent(), anchor("Top").get());
    EXPECT_EQ(engine::log().count("camera_no 7 is not a view"), 1);
}

// A scene with a camera but no train, and with follow switched off; only the settings object
// varies.
nlohmann::json camera_scene(const nlohmann::json& settings) {
    return {{"objects",
             {{{"id", "cam"},
               {"name", "MainCamera"},
               {"components", {{{"type", "CameraFollow"}, {"fields", {{"follow", false}, {"cameraSettings", settings}}}}}}}}}};
}

TEST_F(CameraFollowTest, SceneFilesSetTheSettingsStrictly) {
    ASSERT_TRUE(world.scenes().load_data({"Cam", "cam.json", camera_scene({{"offset", {1, 2, 3}}, {"lookAtTarget", false}})}));
    const auto& s = world.find_path("MainCamera")->get_component<level::CameraFollow>()->cameraSettings;
    EXPECT_EQ(s.offset, (Vector3{1, 2, 3}));
    EXPECT_FALSE(s.lookAtTarget);
    EXPECT_FALSE(s.rotateAround) << "omitted settings keep their defaults";
    EXPECT_EQ(s.cameraSpeed, 0);

    expect_clean_log = false;
    // The key is misspelled on purpose: an unknown setting must refuse the whole load, not be
    // skipped.
    EXPECT_FALSE(world.scenes().load_data({"Cam", "cam.json", camera_scene({{"offest", {1, 2, 3}}})}));
    EXPECT_EQ(engine::log().count("unknown camera setting \"offest\""), 1);
    // A number is not accepted in place of a boolean, even where 1 could be taken for true.
    EXPECT_FALSE(world.scenes().load_data({"Cam", "cam.json", camera_scene({{"lookAtTarget", 1}})}));
    EXPECT_EQ(engine::log().count("\"lookAtTarget\": "), 1);
}

}  // namespace
