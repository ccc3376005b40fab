// The mesh explosion: every visible shape of the listed objects breaks into falling fragments of
// its colour that vanish within their lifetime, the shape itself is hidden, and the call returns
// before any frame has run.

#include <gtest/gtest.h>

#include <set>
#include <vector>

#include "platform/engine/physics.h"
#include "platform/engine/render.h"
#include "platform/engine/world.h"
#include "platform/explosion/explosion.h"

namespace {

using engine::GameObject;
using engine::Ref;

// Creates visible shapes, blows them up through one call and follows the returned fragments frame
// by frame until they vanish. The options member keeps its defaults, and the expected counts and
// times are computed from it, so changed defaults need no change here.
class ExplosionTest : public testing::Test {
protected:
    Ref<engine::Shape> shaped(const char* name, engine::Color color, GameObject* parent = nullptr) {
        auto o = world.create_object(name, parent);
        auto s = o->add_component<engine::Shape>();
        s->size = {2, 2, 8};
        s->color = color;
        return s;
    }
    void frames_for(float seconds) {
        // The frame count is truncated: 1.5 seconds are 90 frames, and a fraction of a frame is
        // dropped.
        for (int i = 0; i < static_cast<int>(seconds * 60); ++i) world.step(1.0f / 60);
    }
    engine::World world;
    explosion::Options options;
};

TEST_F(ExplosionTest, EachVisibleShapeBreaksOnceIntoFallingFragmentsOfItsColour) {
    const engine::Color red{1, 0, 0, 1}, blue{0, 0, 1, 1};
    auto body = shaped("Body", red);
    auto wagon = shaped("Wagon", blue, &body->game_object());  // a descendant, also listed itself
    auto hidden = shaped("Hidden", red);
    hidden->set_enabled(false);
    // Destroyed and then stepped, so the reference in the list below points to an object that no
    // longer exists.
    auto gone = world.create_object("Gone");
    world.destroy(*gone);
    world.step(1.0f / 60);
    // Moved far from the origin so that fragments left at the default position fail the placement
    // check; the wagon moves along as a child.
    body->transform().set_position({100, 5, 0});

    // Five entries, two usable: the wagon is reached both through the body and by its own entry,
    // while the hidden shape, the removed object and the empty reference must add nothing.
    const auto pieces =
        explosion::explode(world, {body->game_object().ref(), wagon->game_object().ref(), hidden->game_object().ref(), gone, {}}, options);

    ASSERT_EQ(pieces.size(), static_cast<std::size_t>(2 * options.fragments_per_shape)) << "body and wagon, once each";
    EXPECT_FALSE(body->enabled());
    EXPECT_FALSE(wagon->enabled());
    int reds = 0;
    for (const auto& p : pieces) {
        ASSERT_TRUE(p);
        EXPECT_EQ(p->parent(), nullptr) << "not taken along when the exploded object goes";
        EXPECT_TRUE(p->get_components<engine::Collider>().empty()) << "fragments set off no trigger zone";
        auto rb = p->get_component<engine::Rigidbody>();
        ASSERT_TRUE(rb);
        EXPECT_FALSE(rb->is_kinematic);
        EXPECT_TRUE(rb->use_gravity);
        EXPECT_GT(rb->velocity.y, 0);
        auto s = p->get_component<engine::Shape>();
        ASSERT_TRUE(s);
        EXPECT_TRUE(s->enabled());
        reds += s->color == red;
        // The shapes are 2 wide and centred on x = 100, so a fragment may lie up to 1 away; the
        // extra 0.01 absorbs rounding.
        EXPECT_NEAR(p->transform().position().x, 100, 1.01f) << "placed inside the shape it came from";
    }
    // With two shapes' worth of pieces in total, this leaves exactly one share for the blue wagon.
    EXPECT_EQ(reds, options.fragments_per_shape);

    // Random velocities: not all pieces fly the same way.
    std::set<float> speeds;
    for (const auto& p : pieces) speeds.insert(p->get_component<engine::Rigidbody>()->velocity.x);
    // Asks for more than half to be distinct, not all, because random values may coincide.
    EXPECT_GT(speeds.size(), pieces.size() / 2);

    // Stops 0.1 seconds short of the shortest lifetime, so no piece may be missing yet.
    frames_for(options.min_lifetime - 0.1f);
    for (const auto& p : pieces) {
        ASSERT_TRUE(p) << "alive for its lifetime";
        EXPECT_LT(p->get_component<engine::Rigidbody>()->velocity.y, 0) << "falling by now";
    }
    // Together with the run above this reaches about 0.1 seconds past the longest lifetime.
    frames_for(options.max_lifetime - options.min_lifetime + 0.2f);
    for (const auto& p : pieces) EXPECT_FALSE(p) << "gone after its lifetime";
}

// Hiding the exploded shape is what prevents a repeat: the second call finds no visible shape and
// returns an empty list, as does a call with no objects.
TEST_F(ExplosionTest, ExplodingAgainMakesNoMoreFragments) {
    auto body = shaped("Body", {1, 1, 1, 1});
    const std::vector<Ref<GameObject>> list{body->game_object().ref()};
    EXPECT_FALSE(explosion::explode(world, list).empty());
    EXPECT_TRUE(explosion::explode(world, list).empty()) << "its shape is hidden already";
    EXPECT_TRUE(explosion::explode(world, {}).empty());
}

}  // namespace
