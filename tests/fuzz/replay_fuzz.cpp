// Replay files: reading, and playing headless the ones short enough (at most a few seconds of
// frames), with preferences in memory.

#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>

#include "app/headless.h"
#include "app/replay/replay_file.h"
#include "fuzz_input.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    fuzz::prepare();
    // The process id keeps harnesses running side by side from overwriting each other's file. One
    // process reuses the same path for each input.
    static const std::filesystem::path file =
        std::filesystem::temp_directory_path() / ("trainsim-fuzz-" + std::to_string(getpid()) + ".replay");
    // The stream is a temporary, closed at the end of this statement, so the bytes are on file
    // before read_replay opens it.
    std::ofstream(file, std::ios::binary | std::ios::trunc).write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
    std::shared_ptr<const app::Replay> replay;
    try {
        replay = std::make_shared<const app::Replay>(app::read_replay(file));
    } catch (const app::ReplayError&) {
        return 0;
    }
    double seconds = 0;
    for (const auto& entry : replay->entries) seconds += static_cast<double>(entry.dt) * static_cast<double>(entry.count);
    // Both limits are needed: an entry with dt 0.5 and count 12 has few frames but lasts 6
    // seconds, while tiny steps could add up to many frames in little time.
    if (replay->frames > 300 || seconds > 5) return 0;
    app::HeadlessOptions options;
    options.data_dir = "none";
    options.seed = replay->start.seed;
    if (!replay->start.scene.empty()) options.scene = replay->start.scene;
    options.autopilot = replay->start.autopilot;
    options.replay = replay;
    options.replay_file = file;
    std::ostringstream out, err;
    (void)app::run_headless(options, {}, out, err);
    return 0;
}
