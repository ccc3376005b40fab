// Cost of one frame of the busiest level while the train drives: the level's track, rails, train,
// wagons, sensors, driving panel and cameras, all live.

#include <benchmark/benchmark.h>

#include "drive.h"

#include "app/register_all.h"
#include "platform/engine/input.h"
#include "platform/engine/log.h"
#include "platform/engine/scenes.h"
#include "platform/engine/world.h"
#include "platform/rail/train_controller.h"
#include "state/session_flags.h"

namespace {

void BM_LevelFrameWhileDriving(benchmark::State& state) {
    engine::log().set_terminal(false);
    app::register_all();
    state::GameManager_1_flags::level_no = 14;   // the busiest level: most stations and junctions
    engine::World world;
    if (!world.scenes().load_now("Level")) {
        state.SkipWithError("the level scene failed to load");
        return;
    }
    world.step(1.0f / 60);
    world.find_object_of_type("gameStarter")->call("start_game");
    auto train = world.find_object_of_type<rail::TrainController>();
    train->engine_on = true;
    // The player input reads the keys every frame, so the drive goes through them.
    auto& input = world.input();
    input.set_key("w", true);
    // Long enough on the way that the wagons run on the track too.
    for (int i = 0; i < 120; ++i) world.step(1.0f / 60);

    for (auto _ : state) {
        world.step(1.0f / 60);
        bench::drive_back_and_forth(input, *train);
    }
    state.counters["speed_m_s"] = train->speed;
}

BENCHMARK(BM_LevelFrameWhileDriving)->Unit(benchmark::kMicrosecond)->Repetitions(10)->ReportAggregatesOnly(true);

}  // namespace

BENCHMARK_MAIN();
