// The game as whole processes, as a player or a test run starts it: the level scene started (load,
// build, the start step, the first frame) beside a tiny scene started the same way, and the
// autopilot campaign — every level's own script in bench/campaign/, load to success panel, one
// process each — in simulated seconds per real second, process starts and loads included.
//   process_bench --benchmark_repetitions=N

#include <benchmark/benchmark.h>

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>

#include <fmt/format.h>
#include <chrono>
#include <sstream>
#include <string>
#include <vector>

#include "min_max.h"

#include "app/headless.h"
#include "app/register_all.h"
#include "platform/engine/log.h"
#include "platform/engine/world.h"

extern char** environ;

namespace {

/// Runs the game binary with `args`, its output discarded; the exit status, or -1.
int run_game(const std::vector<std::string>& args) {
    std::vector<std::string> all{TRAINSIM_BINARY};
    all.insert(all.end(), args.begin(), args.end());
    std::vector<char*> argv;
    argv.reserve(all.size() + 1);
    for (auto& a : all) argv.push_back(a.data());
    argv.push_back(nullptr);
    posix_spawn_file_actions_t quiet;
    posix_spawn_file_actions_init(&quiet);
    posix_spawn_file_actions_addopen(&quiet, 1, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_addopen(&quiet, 2, "/dev/null", O_WRONLY, 0);
    pid_t pid = 0;
    const int spawned = posix_spawn(&pid, argv[0], &quiet, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&quiet);
    if (spawned != 0) return -1;
    int status = 0;
    if (waitpid(pid, &status, 0) != pid || !WIFEXITED(status)) return -1;
    return WEXITSTATUS(status);
}

// One frame and out: --max-seconds below a frame ends the run after its first frame (with the
// status of a run cut short, which is no failure here; 2 is a scene that did not load).
void scene_start(benchmark::State& state, const char* scene) {
    for (auto _ : state) {
        const int status = run_game({"headless", "--scene", scene, "--data-dir", "none", "--max-seconds", "0.001"});
        if (status != 0 && status != 1) {
            state.SkipWithError(fmt::format("starting scene {} ended with status {}", scene, status).c_str());
            return;
        }
    }
}

void BM_LevelStartProcess(benchmark::State& state) { scene_start(state, "Level"); }
void BM_TinySceneStartProcess(benchmark::State& state) { scene_start(state, "Demo"); }

std::string level_script(int level) { return fmt::format("{}/bench/campaign/autopilot_level_{:02}.script", TRAINSIM_SOURCE_DIR, level); }

/// Simulated seconds of each level's run, from the same script played in this process: the runs
/// are repeatable, so the processes play exactly these frames.
std::vector<double> simulated_seconds() {
    engine::log().set_terminal(false);
    app::register_all();
    std::vector<double> out;
    for (int level = 1; level <= 15; ++level) {
        app::HeadlessOptions options;
        options.script = level_script(level);
        options.data_dir = "none";
        options.scene = "Level";
        long long frames = 0;
        app::RunnerHooks hooks;
        hooks.every_frame = [&](engine::World&) { ++frames; };
        std::ostringstream sink;
        const int status = app::run_headless(options, hooks, sink, sink);
        out.push_back(status == 0 ? static_cast<double>(frames) / options.fps : -1);
        engine::log().clear();
    }
    return out;
}

void BM_AutopilotCampaignProcesses(benchmark::State& state) {
    static const std::vector<double> simulated = simulated_seconds();
    double total = 0;
    for (double s : simulated) {
        if (s < 0) {
            state.SkipWithError("a level's autopilot script failed in process");
            return;
        }
        total += s;
    }
    for (auto _ : state) {
        const auto start = std::chrono::steady_clock::now();
        for (int level = 1; level <= 15; ++level) {
            if (run_game({"headless", "--scene", "Level", "--data-dir", "none", "--script", level_script(level)}) != 0) {
                state.SkipWithError(fmt::format("the autopilot did not win level {}", level).c_str());
                return;
            }
        }
        const double real = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        state.SetIterationTime(real);
        state.counters["simulated_s_per_real_s"] = total / real;
    }
    state.counters["simulated_s"] = total;
}

BENCHMARK(BM_LevelStartProcess)->Unit(benchmark::kMillisecond)->Apply([](auto* b) { bench::with_min_max(b); });
BENCHMARK(BM_TinySceneStartProcess)->Unit(benchmark::kMillisecond)->Apply([](auto* b) { bench::with_min_max(b); });
BENCHMARK(BM_AutopilotCampaignProcesses)->Unit(benchmark::kSecond)->Iterations(1)->UseManualTime()->Apply([](auto* b) {
    bench::with_min_max(b);
});

}  // namespace

BENCHMARK_MAIN();
