// A model's lamps follow the component that switches them.

#include <gtest/gtest.h>

#include "platform/engine/animator.h"
#include "platform/engine/game_object.h"
#include "platform/engine/render.h"
#include "platform/engine/world.h"

namespace {

// The switch is named by component type and followed as things change: the model is not touched
// again, yet its answer turns when the animator is added and when it is disabled. Asking for a
// Shape also finds the derived Model.
TEST(Model, LampsAreLitWhileTheSwitchingComponentIsEnabled) {
    engine::World world;
    auto* signal = world.create_object("Signal").get();
    auto model = signal->add_component<engine::Model>();
    EXPECT_FALSE(model->lamps_lit()) << "no switch named";
    model->lit_by = "Animator";
    EXPECT_FALSE(model->lamps_lit()) << "no such component on the object";
    auto animator = signal->add_component<engine::Animator>();
    EXPECT_TRUE(model->lamps_lit());
    animator->set_enabled(false);
    EXPECT_FALSE(model->lamps_lit());
    EXPECT_EQ(model->kind, "model");
    EXPECT_EQ(signal->get_component<engine::Shape>(), model) << "a model is a shape to the rest of the engine";
}

}  // namespace
