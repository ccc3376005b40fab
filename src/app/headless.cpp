/*
 * Steps the world without a window: StepDriver turns frames into world steps, and run_headless
 * passes such a driver to run_frames, which hands any driver to the Runner.
 */
#include "app/headless.h"

#include "app/frame_driver.h"
#include "app/runner.h"
#include "platform/engine/world.h"

namespace app {

FrameResult StepDriver::frame(engine::World& world, float dt, const std::filesystem::path* picture) {
    // Returns before stepping, so a refused picture leaves the world where it was.
    if (picture) return {true, "no window to take a picture of"};
    world.step(dt);
    return {};
}

FrameResult StepDriver::replay_frame(engine::World& world, int steps, const std::function<float(int)>& prepare,
                                     const std::filesystem::path* picture) {
    if (picture) return {true, "no window to take a picture of"};
    // prepare(i) has to run right before its own step, since it hands over that step's inputs and
    // returns its length; calling it for all steps up front would mix them.
    for (int i = 0; i < steps; ++i) world.step(prepare(i));
    return {};
}

int run_frames(const HeadlessOptions& options, const RunnerHooks& hooks, FrameDriver& driver, std::ostream& /*out*/, std::ostream& err) {
    // A run reports only failures, on `err`.
    Runner runner(options, hooks, driver, err);
    return runner.run();
}

int run_headless(const HeadlessOptions& options, const RunnerHooks& hooks, std::ostream& out, std::ostream& err) {
    StepDriver driver;
    return run_frames(options, hooks, driver, out, err);
}

}  // namespace app
