/*
 * Checks trigger messages, body movement, ray casts and shape overlap by building small worlds and
 * comparing what the engine reports with worked-out results. Trigger tests put a logging component
 * on both sides, step the physics and read what each side heard. Contacts live on from one step to
 * the next, so what a step reports depends on the steps before it; many tables therefore build a
 * fresh world for each row. Stepping the physics alone does not remove destroyed objects, which
 * takes a whole world frame. The ray tests cast once before changing anything, so that a shape
 * kept from the old place would be noticed.
 */
#include "platform/engine/physics.h"

#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

#include "platform/engine/game_object.h"
#include "platform/engine/world.h"

namespace {

using engine::BoxCollider;
using engine::Collider;
using engine::GameObject;
using engine::Quaternion;
using engine::Ref;
using engine::Rigidbody;
using engine::SphereCollider;
using engine::Vector3;

/// Records the trigger messages its object hears, as "enter:<other object>" / "exit:<other object>".
class TriggerLog : public engine::Component {
public:
    // Keeps the order across both kinds of message, which the two counters cannot show.
    std::vector<std::string> heard;
    int enters = 0, exits = 0;
    void on_trigger_enter(Collider& other) override {
        ++enters;
        heard.push_back("enter:" + other.game_object().name);
    }
    void on_trigger_exit(Collider& other) override {
        ++exits;
        heard.push_back("exit:" + other.game_object().name);
    }
    static void reflect(engine::TypeInfo<TriggerLog>&) {}
};

/// Destroys whatever enters its object's trigger.
class DestroyOnEnter : public engine::Component {
public:
    // Asks for the destruction from inside the dispatch of a physics step, while other messages of
    // that step may still be waiting.
    void on_trigger_enter(Collider& other) override { world().destroy(other.game_object()); }
    static void reflect(engine::TypeInfo<DestroyOnEnter>&) {}
};

enum class Kind { box, sphere };

class PhysicsTest : public ::testing::Test {
protected:
    // Googletest runs this for each suite built on the fixture, so SceneryMoves, which inherits
    // it, adds the same two names again in one process.
    static void SetUpTestSuite() {
        engine::types().add<TriggerLog>("TriggerLog");
        engine::types().add<DestroyOnEnter>("DestroyOnEnter");
    }

    Ref<GameObject> object(const std::string& name, Vector3 position, GameObject* parent = nullptr) {
        auto o = world.create_object(name, parent);
        // A position in the world, not relative to the parent, so an object lands at the same
        // place with or without one.
        o->transform().set_position(position);
        return o;
    }
    /// A unit box or a sphere of radius 0.5 (unless resized by the caller).
    static Ref<Collider> add_shape(GameObject& o, Kind kind, bool trigger = false) {
        Ref<Collider> c;
        if (kind == Kind::box)
            c = o.add_component<BoxCollider>();
        else
            c = o.add_component<SphereCollider>();
        c->is_trigger = trigger;
        return c;
    }
    /// A trigger zone with a log.
    Ref<TriggerLog> zone(const std::string& name, Vector3 position, Kind kind = Kind::box) {
        // A zone has no Rigidbody, so it hears something only when the other side brings a body.
        auto o = object(name, position);
        add_shape(*o, kind, true);
        return o->add_component<TriggerLog>();
    }
    /// A kinematic body with a plain collider and a log.
    Ref<TriggerLog> body(const std::string& name, Vector3 position, Kind kind = Kind::sphere) {
        auto o = object(name, position);
        o->add_component<Rigidbody>();
        add_shape(*o, kind);
        return o->add_component<TriggerLog>();
    }
    // Runs one physics step without a frame: no update hooks run and objects waiting to be
    // destroyed stay until world.step.
    void physics_step() { world.physics().step(world, engine::Time::fixed_delta); }

    engine::World world;
};

// The train starts at z -4 and covers 8 units in one second, past a zone around the origin. By
// velocity it moves 0.16 a fixed step, by code about 0.13 a frame, both far less than the zone's
// width, so no step can jump over it.
TEST_F(PhysicsTest, BodyPassingThroughZoneEntersAndExitsOnceOnBothSides) {
    struct Case {
        const char* label;
        Kind body_shape, zone_shape;
        bool by_velocity;        // a dynamic body moved by the engine, else a kinematic one moved by code
        bool collider_on_child;  // the body's collider sits on a child of the rigid body's object
    };
    const Case cases[] = {
        {"box by velocity into box", Kind::box, Kind::box, true, false},
        {"sphere by code into sphere", Kind::sphere, Kind::sphere, false, false},
        {"box by code into sphere", Kind::box, Kind::sphere, false, false},
        {"child sphere by velocity into box", Kind::sphere, Kind::box, true, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        // A world for each row, so that no contact or log line carries over.
        engine::World w;
        auto zone_obj = w.create_object("zone");
        add_shape(*zone_obj, c.zone_shape, true);
        auto zone_log = zone_obj->add_component<TriggerLog>();

        auto train = w.create_object("train");
        train->transform().set_position({0, 0, -4});
        auto rb = train->add_component<Rigidbody>();
        if (c.by_velocity) {
            rb->is_kinematic = false;
            rb->velocity = {0, 0, 8};
        }
        Ref<GameObject> carrier = train;
        // The collider and the log go on the child while the Rigidbody stays on the train.
        // Messages name the collider's object, so the zone hears "enter:car", not "enter:train".
        if (c.collider_on_child) carrier = w.create_object("car", train.get());
        add_shape(*carrier, c.body_shape);
        auto body_log = carrier->add_component<TriggerLog>();

        for (int frame = 0; frame < 60; ++frame) {
            // Placed before the step, so that a fixed step in this frame sees the new position.
            // The last frame puts it at -4 + 8 * 59 / 60, about 3.87.
            if (!c.by_velocity) train->transform().set_position({0, 0, -4 + 8.0f * static_cast<float>(frame) / 60.0f});
            w.step(1.0f / 60);
        }
        // Shows that the train really got through; otherwise a missing exit would be hard to
        // explain.
        ASSERT_GT(train->transform().position().z, 3.0f);
        const std::vector<std::string> zone_heard = {"enter:" + carrier->name, "exit:" + carrier->name};
        EXPECT_EQ(zone_log->heard, zone_heard);
        EXPECT_EQ(body_log->heard, (std::vector<std::string>{"enter:zone", "exit:zone"}));
        // The exit must also drop the stored contact.
        EXPECT_EQ(w.physics().contact_count(), 0u);
    }
}

// The shapes overlap at the origin in each row, so silence can come only from the pairing rules:
// one side must be a trigger, at least one must have a body, and the two may not belong to the
// same body.
TEST_F(PhysicsTest, PairsWithoutATriggerOrADistinctBodyGetNothing) {
    struct Case {
        const char* label;
        bool first_trigger, second_trigger, first_body, second_body;
        bool second_under_first;  // the second object is a child of the first
    };
    const Case cases[] = {
        {"trigger and collider without any body", true, false, false, false, false},
        {"two colliders, one with a body, no trigger", false, false, true, false, false},
        {"trigger and collider sharing one body", false, true, true, false, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        engine::World w;
        auto a = w.create_object("a");
        // As a child of a, b has no body of its own and its collider counts as part of a's.
        auto b = w.create_object("b", c.second_under_first ? a.get() : nullptr);
        add_shape(*a, Kind::box, c.first_trigger);
        add_shape(*b, Kind::sphere, c.second_trigger);
        if (c.first_body) a->add_component<Rigidbody>();
        if (c.second_body) b->add_component<Rigidbody>();
        auto la = a->add_component<TriggerLog>();
        auto lb = b->add_component<TriggerLog>();
        for (int i = 0; i < 3; ++i) w.physics().step(w, engine::Time::fixed_delta);
        EXPECT_TRUE(la->heard.empty());
        EXPECT_TRUE(lb->heard.empty());
        // Such a pair is not even kept as a contact.
        EXPECT_EQ(w.physics().contact_count(), 0u);
    }
}

TEST_F(PhysicsTest, DisabledComponentsHearTriggersToo) {
    auto z = zone("zone", {});
    // Disables the log and not the collider: the enabled state of the listening component does not
    // hold messages back.
    z->set_enabled(false);
    auto b = body("train", {});
    physics_step();
    EXPECT_EQ(z->enters, 1);
    EXPECT_EQ(b->enters, 1);
}

// The zones cover z -0.5 to 0.5 and 1 to 2. The sphere of radius 0.5 touches only a at z 0 and
// only b at z 1.5, so the second step finds an exit and an enter together and their order shows.
TEST_F(PhysicsTest, ExitIsDispatchedBeforeEnterWhenMovingBetweenZones) {
    zone("a", {0, 0, 0});
    zone("b", {0, 0, 1.5f});
    auto b = body("train", {});
    physics_step();
    b->transform().set_position({0, 0, 1.5f});
    physics_step();
    EXPECT_EQ(b->heard, (std::vector<std::string>{"enter:a", "exit:a", "enter:b"}));
}

// Switching off drops the contact silently, whichever side is switched. The next step after
// switching on finds the overlap as new, so enters goes to 2 while exits stays 0.
TEST_F(PhysicsTest, DeactivatedColliderIsForgottenWithoutExitAndEntersAgain) {
    enum class Off { body_object, body_collider, zone_object };
    struct Case {
        const char* label;
        Off what;
        bool step_while_off;  // false: switched off and on again between two steps
    };
    const Case cases[] = {
        {"body object deactivated", Off::body_object, true},
        {"body collider disabled", Off::body_collider, true},
        {"zone object deactivated", Off::zone_object, true},
        {"body object off and on between steps", Off::body_object, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        engine::World w;
        auto z = w.create_object("zone");
        add_shape(*z, Kind::box, true);
        auto zone_log = z->add_component<TriggerLog>();
        auto t = w.create_object("train");
        t->add_component<Rigidbody>();
        auto collider = add_shape(*t, Kind::sphere);
        auto body_log = t->add_component<TriggerLog>();
        // Physics alone, so that the switching falls exactly between two steps.
        auto step = [&] { w.physics().step(w, engine::Time::fixed_delta); };

        auto switch_to = [&](bool on) {
            switch (c.what) {
                case Off::body_object: t->set_active(on); break;
                case Off::body_collider: collider->set_enabled(on); break;
                case Off::zone_object: z->set_active(on); break;
            }
        };
        step();
        // Without a contact to forget, the checks below would mean nothing.
        ASSERT_EQ(zone_log->enters, 1);
        switch_to(false);
        // Checked before another step: the contact goes in the call that switches off. This is why
        // the last row, with no step in between, still enters twice.
        EXPECT_EQ(w.physics().contact_count(), 0u);
        if (c.step_while_off) step();
        switch_to(true);
        step();
        EXPECT_EQ(zone_log->exits, 0);
        EXPECT_EQ(body_log->exits, 0);
        EXPECT_EQ(zone_log->enters, 2);
        EXPECT_EQ(body_log->enters, 2);
        EXPECT_EQ(w.physics().contact_count(), 1u);
    }
}

TEST_F(PhysicsTest, DestroyedBodyInsideZoneGetsNoExit) {
    auto z = zone("zone", {});
    auto b = body("train", {});
    physics_step();
    world.destroy(b->game_object());
    // At 1/60 s the frame is too short for a fixed step of its own, so the step that could report
    // an exit is the one below.
    world.step(1.0f / 60);  // removed at the end of the frame
    physics_step();
    EXPECT_FALSE(b);
    EXPECT_EQ(z->heard, (std::vector<std::string>{"enter:train"}));
    EXPECT_EQ(world.physics().contact_count(), 0u);
}

// The zone's side is told of each entry first and destroys the visitor, whose own log therefore
// stays empty. The step must still get through the remaining pairs, which keeper and third, 3
// units away, make visible.
TEST_F(PhysicsTest, HandlerDestroyingTheOtherObjectDoesNotDisturbTheStep) {
    auto z = zone("zone", {});
    z->game_object().add_component<DestroyOnEnter>();
    auto first = body("first", {0, 0, -0.2f});
    auto second = body("second", {0, 0, 0.2f});
    auto keeper = zone("keeper", {3, 0, 0});
    auto third = body("third", {3, 0, 0});

    physics_step();
    // Both entries reach the zone; the destroyed objects hear nothing more.
    EXPECT_EQ(z->heard, (std::vector<std::string>{"enter:first", "enter:second"}));
    EXPECT_TRUE(first->heard.empty());
    EXPECT_TRUE(second->heard.empty());
    EXPECT_EQ(keeper->enters, 1);
    EXPECT_EQ(third->enters, 1);

    // Ends a frame so that both destroyed objects are really removed before the next physics step.
    world.step(1.0f / 60);
    physics_step();
    EXPECT_FALSE(first);
    EXPECT_FALSE(second);
    EXPECT_EQ(z->exits, 0);
    EXPECT_EQ(keeper->exits, 0);
    // The one contact left is keeper with third.
    EXPECT_EQ(world.physics().contact_count(), 1u);
}

TEST_F(PhysicsTest, DynamicBodiesMoveAndKinematicOnesStay) {
    struct Case {
        const char* label;
        bool kinematic, gravity;
        Vector3 velocity, expected_position, expected_velocity;
    };
    constexpr float dt = engine::Time::fixed_delta;
    // Gravity changes the velocity first and the new velocity then moves the body, so after one
    // step it has already fallen by fall * dt. Moving first would leave it at 0.
    constexpr float fall = engine::Physics::gravity * dt;
    const Case cases[] = {
        {"kinematic ignores velocity and gravity", true, true, {1, 0, 0}, {0, 0, 0}, {1, 0, 0}},
        {"dynamic moves by its velocity", false, false, {1, 2, 3}, Vector3{1, 2, 3} * dt, {1, 2, 3}},
        {"dynamic with gravity falls", false, true, {0, 0, 0}, {0, fall * dt, 0}, {0, fall, 0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        engine::World w;
        auto o = w.create_object("body");
        auto rb = o->add_component<Rigidbody>();
        rb->is_kinematic = c.kinematic;
        rb->use_gravity = c.gravity;
        rb->velocity = c.velocity;
        w.physics().step(w, dt);
        const Vector3 p = o->transform().position();
        EXPECT_NEAR(p.x, c.expected_position.x, 1e-6f);
        EXPECT_NEAR(p.y, c.expected_position.y, 1e-6f);
        EXPECT_NEAR(p.z, c.expected_position.z, 1e-6f);
        // The kinematic row keeps its velocity as written; it is just not applied to the position.
        EXPECT_NEAR(rb->velocity.y, c.expected_velocity.y, 1e-6f);
    }
}

TEST_F(PhysicsTest, RaycastFindsTheNearestHit) {
    object("box", {0, 0, 5})->add_component<BoxCollider>();
    object("ball", {0, 0, 10})->add_component<SphereCollider>();
    object("gate", {0, 0, 3})->add_component<BoxCollider>()->is_trigger = true;
    // Inactive and nearer than the gate: were it counted, the rays that ask for triggers would
    // stop at 0.5 instead of 2.5.
    auto ghost = object("ghost", {0, 0, 1});
    ghost->add_component<BoxCollider>()->is_trigger = true;
    ghost->set_active(false);
    auto diamond = object("diamond", {5, 0, 0});
    // Turned by 45 degrees, the unit box points a corner at the origin, half a diagonal or about
    // 0.707 nearer than its centre at x 5.
    diamond->transform().set_rotation(Quaternion::angle_axis(45, Vector3::up()));
    diamond->add_component<BoxCollider>();
    auto slab = object("slab", {0, 5, 0});
    // Four times as wide, it reaches from x -2 to 2, so a ray from x -10 meets it after 8.
    slab->transform().local_scale = {4, 1, 1};
    slab->add_component<BoxCollider>();

    struct Case {
        const char* label;
        Vector3 origin, direction;
        float max_distance;
        bool triggers;
        const char* hit;  // nullptr: no hit
        float distance;
    };
    // A unit shape's surface lies 0.5 before its centre, so the box at z 5 is hit at 4.5. That is
    // beyond a ray of length 4, which meets the gate at 2.5 or nothing. A direction of length 7
    // still gives 4.5, since distances are in world units. A ray starting inside the box passes
    // out of it and hits the ball.
    const Case cases[] = {
        {"nearest solid box", {0, 0, 0}, {0, 0, 1}, 100, false, "box", 4.5f},
        {"trigger when asked", {0, 0, 0}, {0, 0, 1}, 100, true, "gate", 2.5f},
        {"short ray skips triggers", {0, 0, 0}, {0, 0, 1}, 4, false, nullptr, 0},
        {"short ray reaching a trigger", {0, 0, 0}, {0, 0, 1}, 4, true, "gate", 2.5f},
        {"direction normalised", {0, 0, 0}, {0, 0, 7}, 100, false, "box", 4.5f},
        {"sphere behind the origin's box", {0, 0, 5}, {0, 0, 1}, 100, false, "ball", 4.5f},
        {"nearest from the far side", {0, 0, 20}, {0, 0, -1}, 100, false, "ball", 9.5f},
        {"rotated box corner", {0, 0, 0}, {1, 0, 0}, 100, false, "diamond", 5 - 0.70710678f},
        {"scaled box", {-10, 5, 0}, {1, 0, 0}, 100, false, "slab", 8},
        {"nothing that way", {0, 0, 0}, {0, -1, 0}, 100, true, nullptr, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        auto hit = world.physics().raycast(world, c.origin, c.direction, c.max_distance, c.triggers);
        if (!c.hit) {
            EXPECT_FALSE(hit);
            // Without a hit there is no collider, distance or point to compare.
            continue;
        }
        ASSERT_TRUE(hit);
        EXPECT_EQ(hit->collider->game_object().name, c.hit);
        EXPECT_NEAR(hit->distance, c.distance, 1e-4f);
        const Vector3 expected = c.origin + c.direction.normalized() * c.distance;
        EXPECT_NEAR(distance(hit->point, expected), 0, 1e-4f);
    }
}

// Scenery shapes are kept between steps; moving the scenery or anything above it must be seen.
struct SceneryMove {
    const char* label;
    bool move_parent;  // else the zone itself
    bool by_field;     // write local_position, else set_position
};

class SceneryMoves : public PhysicsTest, public ::testing::WithParamInterface<SceneryMove> {};

// The sphere's centre is 0.8 from the ray, more than its radius of 0.5, so the ray cannot hit it.
// The zone's face at z 0.5 is only 0.3 away from that centre, so the two do overlap once the zone
// arrives.
TEST_P(SceneryMoves, AreFoundAtTheirNewPlaceByRaysAndTriggers) {
    const SceneryMove& m = GetParam();
    auto rig = object("rig", {0, 0, 0});
    auto z = zone("zone", {0, 0, 0});
    z->transform().set_parent(&rig->transform());
    auto b = body("train", {100, 0, 0.8f});  // beside the ray down at x 100, overlapping the zone once it is there
    // This step and the ray after it make the engine take up the zone at its old place, so that a
    // stale shape would be found out later.
    physics_step();
    ASSERT_TRUE(world.physics().raycast(world, {0, 5, 0}, {0, -1, 0}, 10, true));
    EXPECT_EQ(z->enters, 0);

    engine::Transform& moved = m.move_parent ? rig->transform() : z->transform();
    // Writing the field runs no setter, so the change has to be noticed from the value itself.
    if (m.by_field)
        moved.local_position = Vector3{100, 0, 0};
    else
        moved.set_position({100, 0, 0});

    // No step lies between the move and this ray, so the ray cast has to notice the move on its
    // own.
    EXPECT_FALSE(world.physics().raycast(world, {0, 5, 0}, {0, -1, 0}, 10, true)) << "no longer at the old place";
    auto hit = world.physics().raycast(world, {100, 5, 0}, {0, -1, 0}, 10, true);
    ASSERT_TRUE(hit);
    EXPECT_EQ(hit->collider->game_object().name, "zone");
    physics_step();
    EXPECT_EQ(z->enters, 1);
    EXPECT_EQ(b->enters, 1);
}

INSTANTIATE_TEST_SUITE_P(Moves, SceneryMoves,
                         ::testing::Values(SceneryMove{"ZoneBySetter", false, false}, SceneryMove{"ZoneByField", false, true},
                                           SceneryMove{"ParentBySetter", true, false}, SceneryMove{"ParentByField", true, true}),
                         [](const auto& info) { return std::string(info.param.label); });

// The index must find exactly what asking every collider finds: scenery scattered over many cells,
// some of it too large for cells, some under moving parents, moved more than once.
TEST_F(PhysicsTest, RaysThroughScatteredSceneryHitWhatEveryColliderSays) {
    // A fixed seed gives the same scatter on each run, so a failing ray can be looked at again.
    std::mt19937 random(7);
    auto between = [&](float lo, float hi) { return std::uniform_real_distribution<float>(lo, hi)(random); };
    std::vector<Ref<GameObject>> rigs, pieces;
    for (int r = 0; r < 6; ++r) rigs.push_back(object("rig" + std::to_string(r), {between(-100, 100), 0, between(-100, 100)}));
    for (int i = 0; i < 300; ++i) {
        // A multiple of 3 stands alone; the others go under rig i % 6, piece 4 under rig 4 for
        // example.
        GameObject* parent = i % 3 == 0 ? nullptr : rigs[static_cast<std::size_t>(i) % rigs.size()].get();
        auto o = object("piece" + std::to_string(i), {between(-200, 200), between(-2, 2), between(-200, 200)}, parent);
        o->transform().set_rotation(Quaternion::angle_axis(between(0, 360), Vector3::up()));
        // Takes effect for boxes alone, as a sphere has no size to set. Of the multiples of 50
        // below 300, pieces 0, 100 and 200 are spheres, so 50, 150 and 250 become 400 wide. These
        // are triggers too, being multiples of 5.
        const bool wide = i % 50 == 0;  // larger than the cells are listed for
        auto c = add_shape(*o, i % 4 == 0 ? Kind::sphere : Kind::box, i % 5 == 0);
        if (auto* box = dynamic_cast<BoxCollider*>(c.get()))
            box->size = wide ? Vector3{400, 1, 3} : Vector3{between(0.5f, 30), between(0.5f, 4), between(0.5f, 30)};
        pieces.push_back(o);
    }
    body("train", {0, 0, 0});

    // Finds the expected answer by asking the colliders one by one, with the same rules as the
    // real ray cast: inactive ones are skipped, and triggers too unless asked for, which every
    // second ray does. Comparing the collider itself, not just the distance, catches a wrong pick
    // among near neighbours.
    auto check_rays = [&](const char* when) {
        SCOPED_TRACE(when);
        for (int n = 0; n < 300; ++n) {
            const Vector3 origin{between(-220, 220), between(-3, 3), between(-220, 220)};
            const Vector3 direction = Vector3{between(-1, 1), between(-0.1f, 0.1f), between(-1, 1)}.normalized();
            const float reach = between(1, 300);
            const bool triggers = n % 2 == 0;
            const Collider* expected = nullptr;
            float nearest = 0;
            for (Collider* c : world.colliders()) {
                if (!c->is_active_and_enabled() || (c->is_trigger && !triggers)) continue;
                const auto d = c->raycast(origin, direction, reach);
                if (d && (!expected || *d < nearest)) expected = c, nearest = *d;
            }
            const auto hit = world.physics().raycast(world, origin, direction, reach, triggers);
            ASSERT_EQ(hit ? hit->collider : nullptr, expected) << "ray " << n;
            if (hit) {
                EXPECT_NEAR(hit->distance, nearest, 1e-4f);
            }
        }
    };
    // Cast before anything moves, so that the index has old places to get rid of.
    check_rays("as built");
    for (int round = 0; round < 2; ++round) {
        rigs[static_cast<std::size_t>(round)]->transform().set_position({between(-100, 100), 0, between(-100, 100)});
        // Each round starts one piece later, so 0, 7, 14 and so on move first and 1, 8, 15 and so
        // on second. The position is local, so a piece under a rig ends up relative to it.
        for (std::size_t i = static_cast<std::size_t>(round); i < pieces.size(); i += 7)
            pieces[i]->transform().local_position = Vector3{between(-200, 200), 0, between(-200, 200)};
        check_rays(round == 0 ? "moved once" : "moved again");
    }
}

// A body's collider keeps its placed shape between ray casts while nothing that places it changes;
// each of these changes must be seen by the very next ray cast.
TEST_F(PhysicsTest, BodyCollidersAreFoundWhereTheirPlacementAndSizeNowPutThem) {
    struct Case {
        const char* label;
        // A plain function pointer is enough because the lambdas capture nothing; rig and car do
        // not exist yet when the table is built and are passed in.
        void (*change)(GameObject& rig, GameObject& car);
        float new_x;  // a ray down here hits the car after the change
    };
    // Each new_x is outside the old shapes and inside the new. Scaled or resized to 20, the box
    // reaches x 10, so 8 hits. The sphere of radius 12 sits at z 3, so at z 0 it reaches the
    // square root of 144 - 9, about 11.6, and -11 hits.
    const Case cases[] = {
        {"parent moved", [](GameObject& rig, GameObject&) { rig.transform().local_position = Vector3{100, 0, 0}; }, 100},
        {"parent scaled", [](GameObject& rig, GameObject&) { rig.transform().local_scale = Vector3{20, 1, 1}; }, 8},
        {"box resized", [](GameObject&, GameObject& car) { car.get_component<BoxCollider>()->size = {20, 1, 1}; }, 8},
        {"centre moved", [](GameObject&, GameObject& car) { car.get_component<BoxCollider>()->center = {50, 0, 0}; }, 50},
        {"sphere on the same object moved", [](GameObject&, GameObject& car) { car.get_component<SphereCollider>()->center = {-30, 0, 0}; },
         -30},
        {"sphere grown", [](GameObject&, GameObject& car) { car.get_component<SphereCollider>()->radius = 12; }, -11},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        engine::World fresh;
        auto rig = fresh.create_object("rig");
        auto car = fresh.create_object("car", rig.get());
        car->add_component<Rigidbody>();
        car->add_component<BoxCollider>();
        car->add_component<SphereCollider>()->center = {0, 0, 3};  // beside the box, out of the rays' way
        auto hits = [&](float x) { return fresh.physics().raycast(fresh, {x, 5, 0}, {0, -1, 0}, 10).has_value(); };
        // This hit also makes the collider's shape known at its old place before the change.
        ASSERT_TRUE(hits(0));
        ASSERT_FALSE(hits(c.new_x));
        c.change(*rig, *car);
        EXPECT_TRUE(hits(c.new_x));
    }
}

TEST_F(PhysicsTest, ShapesOverlapWithTheirPlacement) {
    struct Placed {
        Kind kind = Kind::box;
        Vector3 position{};
        Quaternion rotation{};
        Vector3 scale = Vector3::one();
        Vector3 center{};
        // Kept apart from scale so that the same stretch can come from the object itself or from
        // above it.
        Vector3 parent_scale = Vector3::one();  // the scale of a parent the collider's object sits under
    };
    const Quaternion yaw45 = Quaternion::angle_axis(45, Vector3::up());
    // Yaw against pitch gives two boxes whose edges cross at an angle. In the "edges apart" row
    // the boxes overlap along all their face directions; along the cross axis (1, 1, 1) the
    // centres are 1.56 apart and the boxes reach 1.39 together. In the "edges crossing" row that
    // distance is 1.27.
    const Quaternion pitch45 = Quaternion::angle_axis(45, Vector3::right());
    const Quaternion roll45 = Quaternion::angle_axis(45, Vector3::forward());
    // Turns the centre offset {0, 0, 2} towards +x, so that box ends at 2.5 and meets the one
    // starting at 2.4. Without the turn it would lie off to the side.
    const Quaternion yaw90 = Quaternion::angle_axis(90, Vector3::up());
    const Placed unit_box{Kind::box, {}, {}};
    struct Case {
        const char* label;
        Placed a, b;
        bool overlap;
    };
    // The rows come in pairs close to the limit. A box turned by 45 degrees reaches 0.707, past a
    // face at 1.15 - 0.5 = 0.65. Scaled to 4 it reaches 2, so centres may be 2.5 apart: 2.4
    // touches, 2.6 does not. A sphere at 0.8, 0.8 is 0.42 from the box edge, at 0.9, 0.9 it is
    // 0.57, against a radius of 0.5. Scale 3 on one axis makes the sphere's radius 1.5, and with
    // 0.5 that covers 1.9.
    const Case cases[] = {
        {"boxes close", unit_box, {Kind::box, {0.9f, 0, 0}, {}}, true},
        {"boxes apart", unit_box, {Kind::box, {1.1f, 0, 0}, {}}, false},
        {"rotated box reaches with its corner", {Kind::box, {}, yaw45}, {Kind::box, {1.15f, 0, 0}, {}}, true},
        {"edges apart only across their cross axis", {Kind::box, {}, yaw45}, {Kind::box, {-1.05f, -1.05f, -0.6f}, pitch45}, false},
        {"edges crossing", {Kind::box, {}, yaw45}, {Kind::box, {-0.85f, -0.85f, -0.5f}, pitch45}, true},
        {"scaled box reaches", unit_box, {Kind::box, {2.4f, 0, 0}, {}, {4, 1, 1}}, true},
        {"scaled box short", unit_box, {Kind::box, {2.6f, 0, 0}, {}, {4, 1, 1}}, false},
        {"parent scale applies", unit_box, {Kind::box, {2.4f, 0, 0}, {}, {1, 1, 1}, {}, {4, 1, 1}}, true},
        {"center offset turns with the object", {Kind::box, {}, yaw90, {1, 1, 1}, {0, 0, 2}}, {Kind::box, {2.9f, 0, 0}, {}}, true},
        {"sphere near a box edge", unit_box, {Kind::sphere, {0.8f, 0.8f, 0}, {}}, true},
        {"sphere off a box edge", unit_box, {Kind::sphere, {0.9f, 0.9f, 0}, {}}, false},
        {"sphere by a rotated box corner", {Kind::box, {}, roll45}, {Kind::sphere, {1.15f, 0, 0}, {}}, true},
        {"sphere by an upright box", unit_box, {Kind::sphere, {1.15f, 0, 0}, {}}, false},
        {"spheres close", {Kind::sphere, {}, {}}, {Kind::sphere, {0.9f, 0, 0}, {}}, true},
        {"spheres apart", {Kind::sphere, {}, {}}, {Kind::sphere, {1.1f, 0, 0}, {}}, false},
        {"sphere grows with its largest scale", {Kind::sphere, {}, {}, {1, 3, 1}}, {Kind::sphere, {0, 1.9f, 0}, {}}, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        engine::World w;
        auto place = [&](const Placed& p, const char* name) {
            Ref<GameObject> parent = w.create_object(std::string(name) + "-parent");
            // Set before the child is placed. Scaling the parent afterwards would stretch the
            // child's position too, from 2.4 to 9.6 with a scale of 4.
            parent->transform().local_scale = p.parent_scale;
            auto o = w.create_object(name, parent.get());
            o->transform().set_position(p.position);
            o->transform().set_rotation(p.rotation);
            o->transform().local_scale = p.scale;
            auto col = add_shape(*o, p.kind);
            col->center = p.center;
            return col;
        };
        auto a = place(c.a, "a");
        auto b = place(c.b, "b");
        EXPECT_EQ(a->overlaps(*b), c.overlap);
        // The answer may not depend on which of the two is asked, also when one is a box and the
        // other a sphere.
        EXPECT_EQ(b->overlaps(*a), c.overlap);
    }
}

// The sphere of radius 0.7 passes the near box's face at x 0.5, and the zone's centre at distance
// 1 is within 0.7 + 0.5. Triggers are listed without being asked for, while hidden is left out
// although it sits right at the centre.
TEST_F(PhysicsTest, OverlapSphereListsActiveCollidersTouchingIt) {
    object("near", {1, 0, 0})->add_component<BoxCollider>();
    object("zone", {0, 0, -1})->add_component<SphereCollider>()->is_trigger = true;
    object("far", {5, 0, 0})->add_component<BoxCollider>();
    auto hidden = object("hidden", {0, 0, 0});
    hidden->add_component<BoxCollider>();
    hidden->set_active(false);

    std::vector<std::string> names;
    for (Collider* c : world.physics().overlap_sphere(world, {}, 0.7f)) names.push_back(c->game_object().name);
    EXPECT_EQ(names, (std::vector<std::string>{"near", "zone"}));
}

}  // namespace
