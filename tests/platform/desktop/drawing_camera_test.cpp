// Which of the scene's cameras draws.

#include <gtest/gtest.h>

#include "platform/desktop/renderer3d.h"
#include "platform/engine/game_object.h"
#include "platform/engine/render.h"
#include "platform/engine/world.h"

namespace {

// Checks how the scene's drawing camera is chosen: cameras that are disabled or on inactive
// objects are passed over, the highest depth wins, and creation order settles ties. The test adds
// cameras to one world and asks again after switching the winner off.
TEST(DrawingCamera, TheEnabledCameraOnAnActiveObjectWithTheHighestDepth) {
    engine::World world;
    auto add = [&](const char* name, int depth) {
        auto cam = world.create_object(name)->add_component<engine::Camera>();
        cam->depth = depth;
        return cam;
    };
    EXPECT_EQ(desktop::Renderer3d::drawing_camera(world), nullptr);
    add("low", 0);
    auto high = add("high", 5);
    auto equal = add("equal", 5);
    // Depth 9 beats every usable camera here, so this one and the hidden one would win if their
    // state were ignored.
    auto disabled = add("disabled", 9);
    disabled->set_enabled(false);
    auto hidden = add("hidden", 9);
    hidden->game_object().set_active(false);
    EXPECT_EQ(desktop::Renderer3d::drawing_camera(world), high.get()) << "the first of equal depths";
    high->set_enabled(false);
    EXPECT_EQ(desktop::Renderer3d::drawing_camera(world), equal.get());
}

}  // namespace
