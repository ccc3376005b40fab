// Loading the level scene (the largest file, every level's layout in one scene): reading, parsing
// and building it into a world whose previous scene has already gone.
//   load_bench --benchmark_repetitions=N

#include <benchmark/benchmark.h>

#include "min_max.h"

#include "app/register_all.h"
#include "platform/engine/log.h"
#include "platform/engine/scene_builder.h"
#include "platform/engine/scenes.h"
#include "platform/engine/strict_json.h"
#include "platform/engine/world.h"

namespace {

/// Loads into one world again and again, each time after its previous scene has gone; `load`
/// builds the scene into the world and says whether it could.
template <class Load>
void repeated_loads(benchmark::State& state, engine::World& world, Load load) {
    for (auto _ : state) {
        state.PauseTiming();
        world.clear_scene();
        world.flush_destroyed();
        engine::log().clear();
        state.ResumeTiming();
        if (!load()) {
            state.SkipWithError("the level scene failed to load");
            return;
        }
    }
    state.counters["objects"] = static_cast<double>(world.object_count());
}

void BM_LevelSceneLoad(benchmark::State& state) {
    engine::log().set_terminal(false);
    app::register_all();
    engine::World world;
    repeated_loads(state, world, [&] { return world.scenes().load_now("Level"); });
}

// The strict reading alone, text to the tape the scene is built from and freed again: the share
// of the load that is the file format's.
void BM_LevelSceneParse(benchmark::State& state) {
    const std::string text = engine::strict_json::read_text(engine::AssetDatabase::default_root() / "scenes" / "Level.json");
    for (auto _ : state) benchmark::DoNotOptimize(engine::strict_json::read_tape(text, "Level.json"));
    state.counters["MB"] = static_cast<double>(text.size()) / 1e6;
}

// The same reading held to one thread: what the second thread saves where a core is free for it.
void BM_LevelSceneParseOneThread(benchmark::State& state) {
    const std::string text = engine::strict_json::read_text(engine::AssetDatabase::default_root() / "scenes" / "Level.json");
    for (auto _ : state) {
        std::string copy = text;
        benchmark::DoNotOptimize(engine::JsonTape::read_split(copy, engine::strict_json::max_depth, 0));
    }
}

// The build alone, from a document parsed once: staging the objects and adopting them into the
// world (the rest of the load).
void BM_LevelSceneBuild(benchmark::State& state) {
    engine::log().set_terminal(false);
    app::register_all();
    engine::World world;
    const auto data = engine::parse_scene_file(engine::AssetDatabase::default_root() / "scenes" / "Level.json", "Level");
    repeated_loads(state, world, [&] { return world.scenes().load_data(data); });
}

BENCHMARK(BM_LevelSceneParse)->Unit(benchmark::kMillisecond)->Apply([](auto* b) { bench::with_min_max(b); });
BENCHMARK(BM_LevelSceneParseOneThread)->Unit(benchmark::kMillisecond)->Apply([](auto* b) { bench::with_min_max(b); });
BENCHMARK(BM_LevelSceneBuild)->Unit(benchmark::kMillisecond)->Apply([](auto* b) { bench::with_min_max(b); });
BENCHMARK(BM_LevelSceneLoad)->Unit(benchmark::kMillisecond)->Apply([](auto* b) { bench::with_min_max(b); });

}  // namespace

BENCHMARK_MAIN();
