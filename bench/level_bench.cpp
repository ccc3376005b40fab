// One frame of the busiest level while the train drives, with traffic cars and pedestrians (half
// each) placed beside the played track: 0, 50, 100, 200 and 400 of them. 200 is the headline case
// (100 cars + 100 pedestrians); the spread of the others shows how the cost grows.
//   level_bench --benchmark_repetitions=N

#include "level_setup.h"

namespace {

void BM_LevelFrame(benchmark::State& state) {
    const int actors = static_cast<int>(state.range(0));
    engine::World world;
    if (!bench::load_level(state, world, bench::busiest_level)) return;
    auto train = bench::start_driving(world);
    if (!bench::place_actors(state, world, *train, actors / 2, actors - actors / 2)) return;
    bench::run_in(world);

    for (auto _ : state) {
        world.step(bench::frame);
        bench::drive_back_and_forth(world.input(), *train);
    }
    state::GameController_flags::is_start_game = false;
    state.counters["objects"] = static_cast<double>(world.object_count());
}

BENCHMARK(BM_LevelFrame)->Apply([](benchmark::internal::Benchmark* b) {
    bench::with_min_max(b->ArgName("actors")->Arg(0)->Arg(50)->Arg(100)->Arg(200)->Arg(400)->Unit(benchmark::kMicrosecond));
});

}  // namespace

BENCHMARK_MAIN();
