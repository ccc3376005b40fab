#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "app/ad_simulation.h"
#include "app/headless.h"
#include "app/register_all.h"
#include "platform/engine/log.h"

namespace {

// The same script runs headless, but a picture needs a window: the run stops there with the
// malformed-command status and says why, and writes nothing.
TEST(HeadlessScript, ScreenshotIsRefusedWithWhereAndWhy) {
    app::register_all();
    engine::log().set_terminal(false);
    const auto dir = std::filesystem::temp_directory_path() / "trainsim-screenshot-headless";
    std::filesystem::remove_all(dir);
    std::filesystem::create_directories(dir);
    const auto script = dir / "shot.script";
    std::ofstream(script) << "frames 2\nscreenshot " << (dir / "shot.png").string() << "\nframes 2\n";

    app::HeadlessOptions options;
    options.script = script;
    options.data_dir = "none";
    std::ostringstream out, err;
    EXPECT_EQ(app::run_headless(options, {}, out, err), 2);
    app::stop_ad_simulation();
    EXPECT_NE(err.str().find(script.string() + ":2: 'screenshot' needs a window"), std::string::npos) << err.str();
    EXPECT_FALSE(std::filesystem::exists(dir / "shot.png"));
    std::filesystem::remove_all(dir);
}

}  // namespace
