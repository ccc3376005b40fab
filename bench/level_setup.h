#pragma once
// Shared by the level benchmarks: the busiest level (layout 14) loaded, started and driving, with
// traffic cars and pedestrians placed beside its own track.

#include <benchmark/benchmark.h>

#include "drive.h"
#include "min_max.h"

#include "actors/moving_car.h"
#include "actors/register_types.h"
#include "app/register_all.h"
#include "platform/engine/log.h"
#include "platform/engine/scenes.h"
#include "platform/engine/world.h"
#include "platform/rail/track_piece.h"
#include "platform/rail/train_controller.h"
#include "state/session_flags.h"

namespace bench {

inline constexpr int busiest_level = 14;
inline constexpr float frame = 1.0f / 60;

/// The level scene with `level` chosen, loaded; false (and the benchmark skipped) when it fails.
inline bool load_level(benchmark::State& state, engine::World& world, int level) {
    engine::log().set_terminal(false);
    app::register_all();
    actors::register_types();
    state::GameManager_1_flags::level_no = level;
    if (!world.scenes().load_now("Level")) {
        state.SkipWithError("the level scene failed to load");
        return false;
    }
    return true;
}

/// Places `cars` traffic cars and `walkers` pedestrians in rows beside the played level's track,
/// spread over its pieces, the cars on one side and the pedestrians on the other.
inline bool place_actors(benchmark::State& state, engine::World& world, rail::TrainController& train, int cars, int walkers) {
    if (cars + walkers == 0) return true;
    auto car = world.assets().prefab("TrafficCar");
    auto walker = world.assets().prefab("Pedestrian");
    auto pieces = world.find_objects_of_type<rail::TrackPiece>();
    if (!car || !walker || pieces.empty()) {
        state.SkipWithError("the traffic prefabs or the level's track are missing");
        return false;
    }
    auto beside = [&](int i, float side) {
        auto& piece = pieces[static_cast<std::size_t>(i) % pieces.size()];
        const rail::TrackSample at = piece->sample(piece->length() / 2);
        const engine::Vector3 across = engine::cross(engine::Vector3::up(), at.direction).normalized();
        const int round = i / static_cast<int>(pieces.size());  // the rows fill outwards, one round of pieces each
        const float row = 15.0f + 6.0f * static_cast<float>(round);
        return at.point + across * (side * row);
    };
    state::GameController_flags::is_start_game = true;  // the cars measure their distance to the train
    for (int i = 0; i < cars; ++i) {
        auto c = world.instantiate(car, beside(i, 1));
        c->get_component_in_children<actors::moving_car>()->player = train.game_object().ref();
    }
    for (int i = 0; i < walkers; ++i) world.instantiate(walker, beside(i, -1));
    return true;
}

/// Starts the level, drives off and runs two seconds so the wagons are on the track too.
inline engine::Ref<rail::TrainController> start_driving(engine::World& world) {
    world.step(frame);
    world.find_object_of_type("gameStarter")->call("start_game");
    auto train = world.find_object_of_type<rail::TrainController>();
    train->engine_on = true;
    world.input().set_key("w", true);  // the player input reads the keys every frame
    return train;
}

inline void run_in(engine::World& world) {
    for (int i = 0; i < 120; ++i) world.step(frame);
}

}  // namespace bench
