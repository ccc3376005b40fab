// The autopilot playing all fifteen levels in this process, the loads not counted: simulated
// seconds per real second of the frames alone, and the process's peak memory. process_bench
// times the same campaign as whole processes, loads included.

#include <benchmark/benchmark.h>

#include "min_max.h"

#include <chrono>

#include <sys/resource.h>

#include "app/autopilot.h"
#include "app/register_all.h"
#include "platform/engine/log.h"
#include "platform/engine/scenes.h"
#include "platform/engine/world.h"
#include "state/session_flags.h"

namespace {

bool won(engine::World& world) {
    auto success = world.find_path("Canvas/SuccessPanel");
    return success && success->active_in_hierarchy();
}

void BM_AutopilotAllLevels(benchmark::State& state) {
    engine::log().set_terminal(false);
    app::register_all();
    double simulated = 0, real = 0;
    int wins = 0;
    // Over all repetitions of this process, as the peak memory is.
    for (auto _ : state) {
        for (int level = 1; level <= 15; ++level) {
            state::GameManager_1_flags::level_no = level;
            engine::WorldOptions options;
            options.seed = static_cast<std::uint64_t>(level);
            options.repeatable_loading = true;
            engine::World world(options);
            if (!world.scenes().load_now("Level")) {
                state.SkipWithError("the level scene failed to load");
                return;
            }
            app::Autopilot autopilot;
            const auto start = std::chrono::steady_clock::now();
            const float sim_start = world.time().time();
            for (int frame = 0; frame < 60 * 900 && !won(world); ++frame) {
                autopilot.step(world);
                world.step(1.0f / 60);
            }
            real += std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
            simulated += world.time().time() - sim_start;
            wins += won(world) ? 1 : 0;
            engine::log().clear();
        }
    }
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    state.counters["levels_won"] = wins;
    state.counters["simulated_s_per_real_s"] = real > 0 ? simulated / real : 0;
    state.counters["peak_rss_MB"] = static_cast<double>(usage.ru_maxrss) / 1024.0;
}

BENCHMARK(BM_AutopilotAllLevels)->Unit(benchmark::kSecond)->Iterations(1)->Apply([](auto* b) { bench::with_min_max(b); });

}  // namespace

BENCHMARK_MAIN();
