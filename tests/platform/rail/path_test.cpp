// The travelled path on its own: laps of a ring with the history behind the head trimmed.

#include "platform/rail/train_path.h"
#include "rail_fixture.h"

namespace {

using namespace rail_test;

TEST_F(RailTest, LapsOfARingKeepEnoughPathBehindTheHead) {
    const std::vector<Vector3> corners{{0, 0, 0}, {0, 0, 100}, {100, 0, 100}, {100, 0, 0}, {0, 0, 0}};
    std::vector<Ref<rail::TrackPiece>> ring;
    ring.reserve(4);
    for (int i = 0; i < 4; ++i) ring.push_back(piece("Side" + std::to_string(i), {corners[i], corners[i + 1]}, false));
    for (int i = 0; i < 4; ++i) ring[i]->next = ring[(i + 1) % 4];

    rail::TrainPath path;
    path.reset(ring[0], {}, {});
    // Along the ring, from corner 0, `s` metres (taken modulo a lap).
    auto on_ring = [&](float s) {
        s = std::fmod(s, 400.0f);
        return ring[static_cast<int>(s / 100)]->sample(std::fmod(s, 100.0f)).point;
    };
    float travelled = 0;
    for (int step = 0; step < 1000; ++step) {  // ten laps in steps of 4 m
        path.advance(4);
        travelled += 4;
        path.forget_behind(60);
        ASSERT_LT(engine::distance(path.sample_behind(0).point, on_ring(travelled)), 1e-3f) << "step " << step;
        if (travelled >= 60) {
            ASSERT_LT(engine::distance(path.sample_behind(60).point, on_ring(travelled - 60)), 1e-3f) << "step " << step;
        }
    }
    path.advance(2);
    EXPECT_TRUE(path.head_piece() == ring[0]);
    path.advance(-52);
    EXPECT_TRUE(path.head_piece() == ring[3]);
    EXPECT_LT(engine::distance(path.sample_behind(0).point, on_ring(4000 - 50)), 1e-3f) << "backing up over kept pieces";
}

}  // namespace
