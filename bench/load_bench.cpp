// Loading the level scene (the largest file, every level's layout in one scene): reading, parsing
// and building it into a world whose previous scene has already gone.
//   load_bench --benchmark_repetitions=N

#include <benchmark/benchmark.h>

#include "min_max.h"

#include "app/register_all.h"
#include "platform/engine/log.h"
#include "platform/engine/scenes.h"
#include "platform/engine/world.h"

namespace {

void BM_LevelSceneLoad(benchmark::State& state) {
    engine::log().set_terminal(false);
    app::register_all();
    engine::World world;
    for (auto _ : state) {
        state.PauseTiming();
        world.clear_scene();
        world.flush_destroyed();
        engine::log().clear();
        state.ResumeTiming();
        if (!world.scenes().load_now("Level")) {
            state.SkipWithError("the level scene failed to load");
            return;
        }
    }
    state.counters["objects"] = static_cast<double>(world.object_count());
}

BENCHMARK(BM_LevelSceneLoad)->Unit(benchmark::kMillisecond)->Apply([](auto* b) { bench::with_min_max(b); });

}  // namespace

BENCHMARK_MAIN();
