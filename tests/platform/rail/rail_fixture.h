#pragma once
// Small tracks built in code: pieces with a "Rails" collider under every segment, ground below
// everything, and a locomotive with two rail sensors.

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "platform/engine/log.h"
#include "platform/engine/physics.h"
#include "platform/engine/world.h"
#include "platform/rail/junction.h"
#include "platform/rail/rail_sensor_base.h"
#include "platform/rail/register_types.h"
#include "platform/rail/track_piece.h"
#include "platform/rail/train_controller.h"
#include "platform/rail/wagon.h"
#include "support/log_lines.h"

namespace rail_test {

using engine::Ref;
using engine::Vector3;

using support::errors;

/// Distance from `p` to the nearest point of the polyline.
inline float off_polyline(Vector3 p, const std::vector<Vector3>& line) {
    float best = INFINITY;
    for (std::size_t i = 1; i < line.size(); ++i) {
        const Vector3 a = line[i - 1], ab = line[i] - a;
        const float t = engine::clamp01(engine::dot(p - a, ab) / ab.sqr_magnitude());
        best = std::min(best, engine::distance(p, a + ab * t));
    }
    return best;
}

struct Train {
    Ref<engine::GameObject> object;
    Ref<rail::TrainController> controller;
    Ref<rail::RailSensorBase> left, right;
    [[nodiscard]] Vector3 position() const { return object->transform().position(); }
};

// Members are public so that tables of cases can reach them.
class RailTest : public ::testing::Test {
public:
    RailTest() {
        rail::register_types();
        engine::log().set_terminal(false);
        engine::log().clear();
        // Ground whose top lies 0.1 below the rails' top, within the sensors' reach either way.
        auto g = world.create_object("Ground");
        g->transform().local_position = {0, -0.2f, 0};
        g->add_component<engine::BoxCollider>()->size = {4000, 0.2f, 4000};
    }

    void TearDown() override {
        if (expect_clean_log) {
            EXPECT_EQ(errors(), std::vector<std::string>{});
        }
    }

    /// A piece through `points`, with rails under it unless `rails` is false.
    Ref<rail::TrackPiece> piece(const std::string& name, const std::vector<Vector3>& points, bool rails = true) {
        auto obj = world.create_object(name);
        auto p = obj->add_component<rail::TrackPiece>();
        for (std::size_t i = 0; i < points.size(); ++i) {
            auto w = world.create_object("W" + std::to_string(i), obj.get());
            w->transform().set_position(points[i]);
            p->waypoints.push_back(w);
            if (!rails || i == 0) continue;
            const Vector3 a = points[i - 1], b = points[i];
            auto r = world.create_object("Rails" + std::to_string(i), obj.get());
            r->set_tag("Rails");
            r->transform().set_position((a + b) * 0.5f + Vector3{0, -0.05f, 0});
            r->transform().set_rotation(engine::Quaternion::look_rotation(b - a));
            r->add_component<engine::BoxCollider>()->size = {2, 0.1f, engine::distance(a, b)};
        }
        return p;
    }

    /// A locomotive with a kinematic body and two sensors 0.3 above its origin, on `track`.
    Train train(const Ref<rail::TrackPiece>& track, float start_distance = 0) {
        Train t;
        t.object = world.create_object("Loco");
        t.object->set_tag("Player");
        t.object->add_component<engine::Rigidbody>();
        auto sensor = [&](const char* name, float x) {
            auto s = world.create_object(name, t.object.get());
            s->transform().local_position = {x, 0.3f, 0};
            return s->add_component<rail::RailSensorBase>();
        };
        t.left = sensor("LeftSensor", -0.7f);
        t.right = sensor("RightSensor", 0.7f);
        t.controller = t.object->add_component<rail::TrainController>();
        t.controller->track = track;
        t.controller->start_distance = start_distance;
        t.controller->left_sensor = t.left;
        t.controller->right_sensor = t.right;
        return t;
    }

    Ref<rail::Wagon> wagon(Train& t, float offset) {
        auto w = world.create_object("Wagon" + std::to_string(t.controller->wagons.size()))->add_component<rail::Wagon>();
        w->offset = offset;
        t.controller->wagons.push_back(w);
        return w;
    }

    void run(float seconds) {
        const int frames = static_cast<int>(std::lround(seconds * 60));
        for (int i = 0; i < frames; ++i) world.step(1.0f / 60);
    }

    engine::World world;
    bool expect_clean_log = true;  // tests of faults clear it
};

}  // namespace rail_test
