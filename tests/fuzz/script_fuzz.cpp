// Headless scripts: reading and running, with preferences in memory and at most a few seconds of
// game time per input.

#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "app/headless.h"
#include "fuzz_input.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    fuzz::prepare();
    static const std::filesystem::path file =
        std::filesystem::temp_directory_path() / ("trainsim-fuzz-" + std::to_string(getpid()) + ".script");
    std::ofstream(file, std::ios::binary | std::ios::trunc).write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
    app::HeadlessOptions options;
    options.script = file;
    options.data_dir = "none";
    options.max_seconds = 3;
    std::ostringstream out, err;
    (void)app::run_headless(options, {}, out, err);
    return 0;
}
