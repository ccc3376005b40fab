// Cost of the ambient actors in a level frame: the level scene while the train drives, without
// and with 100 traffic cars and 100 pedestrians. The added cost is the difference of the medians.

#include <benchmark/benchmark.h>

#include "drive.h"

#include "actors/moving_car.h"
#include "actors/register_types.h"
#include "app/register_all.h"
#include "platform/engine/input.h"
#include "platform/engine/log.h"
#include "platform/engine/scenes.h"
#include "platform/engine/world.h"
#include "platform/rail/train_controller.h"
#include "state/session_flags.h"

namespace {

// Times one world step of the level scene in two benchmarks that share a function, once bare and
// once with rows of cars and pedestrians. Each run loads a fresh world, starts the level, adds the
// actors if asked, and warms up with the train under power before timing starts. The timed loop
// also switches the forward and reverse keys, so the train keeps running within the track. The
// session flags live outside the world and outlast it.
constexpr int actors_of_each_kind = 100;

void level_frames(benchmark::State& state, bool with_traffic) {
    engine::log().set_terminal(false);
    app::register_all();
    actors::register_types();
    state::GameManager_1_flags::level_no = 7;
    engine::World world;
    if (!world.scenes().load_now("Level")) {
        state.SkipWithError("the level scene failed to load");
        return;
    }
    world.step(1.0f / 60);
    world.find_object_of_type("gameStarter")->call("start_game");
    auto train = world.find_object_of_type<rail::TrainController>();

    if (with_traffic) {
        auto car = world.assets().prefab("TrafficCar");
        auto walker = world.assets().prefab("Pedestrian");
        if (!car || !walker) {
            state.SkipWithError("the traffic prefabs are missing");
            return;
        }
        // Rows beside the track; the cars measure their distance to the train.
        state::GameController_flags::is_start_game = true;
        for (int i = 0; i < actors_of_each_kind; ++i) {
            const int row = i / 50, column = i % 50;
            // For i = 73, row 1 and column 23 put the car at side 25, along 230, and its
            // pedestrian opposite at side -25.
            const float along = 10.0f * static_cast<float>(column), side = 15.0f + 10.0f * static_cast<float>(row);
            auto c = world.instantiate(car, {side, 0, along});
            c->get_component_in_children<actors::moving_car>()->player = train->game_object().ref();
            world.instantiate(walker, {-side, 0, along});
        }
    }

    train->engine_on = true;
    auto& input = world.input();
    input.set_key("w", true);
    // Two simulated seconds pass before the timed loop, so pulling away is not measured.
    for (int i = 0; i < 120; ++i) world.step(1.0f / 60);

    for (auto _ : state) {
        world.step(1.0f / 60);
        bench::drive_back_and_forth(input, *train);
    }
    state::GameController_flags::is_start_game = false;
    state.counters["objects"] = static_cast<double>(world.object_count());
}

void BM_LevelFrame(benchmark::State& state) { level_frames(state, false); }
void BM_LevelFrameWithTraffic(benchmark::State& state) { level_frames(state, true); }

// Each repetition calls level_frames again and so loads its own world.
BENCHMARK(BM_LevelFrame)->Unit(benchmark::kMicrosecond)->Repetitions(10)->ReportAggregatesOnly(true);
BENCHMARK(BM_LevelFrameWithTraffic)->Unit(benchmark::kMicrosecond)->Repetitions(10)->ReportAggregatesOnly(true);

}  // namespace

BENCHMARK_MAIN();
