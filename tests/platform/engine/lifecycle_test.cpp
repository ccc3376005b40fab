// Life-cycle order of component hooks, and the order and timing of one frame.

#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include <nlohmann/json.hpp>

#include "platform/engine/scene_builder.h"
#include "platform/engine/scenes.h"
#include "platform/engine/time.h"
#include "probe.h"

namespace {

using engine_test::CoreTest;
using engine_test::journal;
using engine_test::Lines;
using engine_test::lines_of;
using engine_test::Probe;
using nlohmann::json;

json probe_component(json fields = json::object()) { return {{"type", "Probe"}, {"fields", fields}}; }

// The id doubles as the name, and the probe's journal lines begin with that name, so object("A")
// gives "A.awake". What extra holds is merged last: its keys are added or replace the ones built
// here, so passing "components" would drop the tracing probe.
json object(std::string id, const json& extra = json::object()) {
    json o = {{"id", id}, {"name", id}, {"components", {probe_component({{"trace_frames", true}})}}};
    o.update(extra);
    return o;
}

class Lifecycle : public CoreTest {};

// Off is inactive and Under sits below it, so neither shows up although both are in the scene. An
// object gets awake and on_enable together before the next one wakes, and start is left for the
// first frame.
TEST_F(Lifecycle, SceneLoadWakesEveryActiveObjectBeforeAnyStart) {
    const json scene = {{"objects",
                         {object("A"), object("B", {{"parent", "A"}}), object("Off", {{"active", false}}),
                          object("Under", {{"parent", "Off"}}), object("C")}}};
    ASSERT_TRUE(world.scenes().load_data({"Order", "order.json", scene}));
    EXPECT_EQ(journal(), (Lines{"A.awake", "A.on_enable", "B.awake", "B.on_enable", "C.awake", "C.on_enable"}));

    journal().clear();
    world.step(1.0f / 60);  // too short for a fixed step
    // The frame runs in phases across the objects: the starts, then the updates, then the late
    // updates, not one object's hooks in a row.
    EXPECT_EQ(journal(), (Lines{"A.start", "B.start", "C.start", "A.update", "B.update", "C.update", "A.late_update", "B.late_update",
                                "C.late_update"}));
}

// A process about to end leaves its objects to it: they hear no hook, then or at the teardown.
TEST_F(Lifecycle, ObjectsLeftToTheProcessEndHearNothingMoreAndAreNotFreed) {
    // Declared outside the block so that it outlives the world and can tell whether the object is
    // still there afterwards.
    engine::Ref<engine::GameObject> left;
    {
        engine::World ending;
        const json scene = {{"objects", {object("A"), object("B", {{"parent", "A"}})}}};
        ASSERT_TRUE(ending.scenes().load_data({"End", "end.json", scene}));
        ending.step(1.0f / 60);
        // Fetched before the objects are let go, since find_path finds nothing afterwards.
        left = ending.find_path("A/B");
        journal().clear();
        ending.leave_objects_to_process_exit();
        EXPECT_EQ(ending.object_count(), 0u);
        EXPECT_FALSE(ending.find_path("A"));
        // A frame after the release has no object left to run, so it must add no line to the
        // journal either.
        ending.step(1.0f / 60);
    }
    EXPECT_TRUE(journal().empty());
    // A Ref turns false once its object is destroyed; still being true after the world's
    // destructor shows that B was not freed.
    EXPECT_TRUE(left);
}

TEST_F(Lifecycle, LateActivationWakesTheSubtreeAtOnceAndStartsBeforeItsFirstUpdate) {
    const json scene = {{"objects", {object("Off", {{"active", false}}), object("Under", {{"parent", "Off"}})}}};
    ASSERT_TRUE(world.scenes().load_data({"Late", "late.json", scene}));
    frames(3);
    EXPECT_TRUE(journal().empty()) << "components of inactive objects wait";

    // The call itself wakes Off and then its child Under; no frame has to pass.
    world.find_path("Off")->set_active(true);
    EXPECT_EQ(journal(), (Lines{"Off.awake", "Off.on_enable", "Under.awake", "Under.on_enable"}));

    journal().clear();
    world.step(1.0f / 60);
    EXPECT_EQ(lines_of("Under."), (Lines{"Under.start", "Under.update", "Under.late_update"}));
}

TEST_F(Lifecycle, ComponentAddedToAnActiveObjectWakesAtOnceAndStartsNextFrame) {
    auto host = probe("Host");
    frames(1);
    engine::Ref<Probe> added;
    host->on_update = [&](Probe&) {
        // The Ref doubles as a guard: the object is made in one update, and later updates of the
        // host return here.
        if (added) return;
        added = world.create_object("Added")->add_component<Probe>();
        // Added from inside an update: awake and on_enable have already run.
        EXPECT_EQ(lines_of("Added."), (Lines{"Added.awake", "Added.on_enable"}));
        // Tracing is switched on while the host's update still runs, so an update or late_update
        // of the new probe in this same frame would show in the journal.
        added->trace_frames = true;
    };
    world.step(1.0f / 60);
    EXPECT_EQ(lines_of("Added."), (Lines{"Added.awake", "Added.on_enable"})) << "no update or late update before its start";

    journal().clear();
    world.step(1.0f / 60);
    EXPECT_EQ(lines_of("Added."), (Lines{"Added.start", "Added.update", "Added.late_update"}));
}

TEST_F(Lifecycle, InactiveObjectsAndDisabledComponentsWait) {
    auto parent = world.create_object("Parent");
    parent->set_active(false);
    auto child = world.create_object("Child", parent.get());
    auto waiting = child->add_component<Probe>();
    frames(2);
    EXPECT_TRUE(journal().empty());

    // A disabled component on an active object is awoken but neither enabled nor started.
    auto idle = world.create_object("Idle");
    auto disabled = idle->add_component<Probe>();
    // The object is active, so add_component has already run awake and on_enable; switching off
    // afterwards adds on_disable. No frame has passed, so start is still owed.
    disabled->set_enabled(false);
    EXPECT_EQ(journal(), (Lines{"Idle.awake", "Idle.on_enable", "Idle.on_disable"}));
    journal().clear();
    frames(2);
    EXPECT_EQ(disabled->starts, 0);
    EXPECT_EQ(disabled->updates, 0);

    disabled->set_enabled(true);
    parent->set_active(true);
    // The lines follow the order of the two calls. Idle was awoken earlier and gets on_enable
    // alone, while Child wakes for the first time because its parent's activation reaches it.
    EXPECT_EQ(journal(), (Lines{"Idle.on_enable", "Child.awake", "Child.on_enable"}));
    frames(1);
    EXPECT_EQ(disabled->starts, 1);
    EXPECT_EQ(waiting->starts, 1);
    EXPECT_EQ(waiting->updates, 1);
}

TEST_F(Lifecycle, AddingToAnInactiveObjectRunsNothingUntilActivation) {
    auto off = world.create_object("Off");
    off->set_active(false);
    auto p = off->add_component<Probe>();
    EXPECT_TRUE(journal().empty());
    off->set_active(true);
    EXPECT_EQ(journal(), (Lines{"Off.awake", "Off.on_enable"}));
}

// Both off and on pairs fall between frames and cost no update: 1 frame before plus 2 after gives
// 3. The probe does not trace its frames, so the journal holds one on_disable and one on_enable
// for each pair and no update lines.
TEST_F(Lifecycle, ReactivationRunsOnEnableAgainButNeverAwakeOrStartTwice) {
    auto p = probe("P");
    frames(1);
    p->game_object().set_active(false);
    p->game_object().set_active(true);
    p->set_enabled(false);
    p->set_enabled(true);
    frames(2);
    EXPECT_EQ(journal(), (Lines{"P.awake", "P.on_enable", "P.start", "P.on_disable", "P.on_enable", "P.on_disable", "P.on_enable"}));
    EXPECT_EQ(p->updates, 3);
}

TEST_F(Lifecycle, DestroyDisablesBeforeDestroyingAtTheEndOfTheFrame) {
    auto parent = probe("Parent");
    auto child = probe("Child", &parent->game_object());
    auto asleep = probe("Asleep", &parent->game_object());
    // Disabled before the journal is cleared, so its one on_disable is not among the lines checked
    // below.
    asleep->set_enabled(false);
    frames(1);
    journal().clear();

    // The child asks for the end of its own parent, and so of itself, while its update is still
    // running.
    child->on_update = [&](Probe&) { world.destroy(parent->game_object()); };
    child->trace_frames = true;
    world.step(1.0f / 60);
    EXPECT_EQ(lines_of("Parent."), (Lines{"Parent.on_disable", "Parent.on_destroy"}));
    EXPECT_EQ(lines_of("Child."), (Lines{"Child.update", "Child.late_update", "Child.on_disable", "Child.on_destroy"}))
        << "destroyed at the end of the frame, not at once";
    EXPECT_EQ(lines_of("Asleep."), (Lines{"Asleep.on_destroy"})) << "a disabled component gets no second on_disable";
    // The whole tree is disabled before any of it is destroyed.
    const auto& j = journal();
    const auto last_disable = std::find(j.rbegin(), j.rend(), "Child.on_disable");
    const auto first_destroy = std::find_if(j.begin(), j.end(), [](const std::string& l) { return l.ends_with(".on_destroy"); });
    // Both sides are positions counted from the front. The journal has 7 lines: 2 from the child's
    // frame, 2 on_disable and 3 on_destroy. With Child.on_disable in fourth place, rend minus the
    // reverse iterator is 4, less 1 gives 3, which lies before the first on_destroy at 4.
    EXPECT_LT(j.rend() - last_disable - 1, first_destroy - j.begin());
}

TEST_F(Lifecycle, DestroyingOneComponentLeavesTheOthersOnItsObject) {
    auto keep = probe("Box");
    // Two probes share one object here, so labels are needed to tell their journal lines apart.
    keep->label = "Keep";
    auto gone = keep->game_object().add_component<Probe>();
    gone->label = "Gone";
    frames(1);
    journal().clear();

    world.destroy(*gone);
    frames(1);
    EXPECT_EQ(journal(), (Lines{"Gone.on_disable", "Gone.on_destroy"}));
    EXPECT_FALSE(gone);
    ASSERT_TRUE(keep);
    EXPECT_EQ(keep->game_object().get_components<Probe>().size(), 1u);
    EXPECT_EQ(keep->updates, 2);
}

// Tries to save a child from its dying parent by hanging it under another object. The hook uses
// the child's transform, so the child must still exist while on_destroy runs.
class Detacher : public engine::Component {
public:
    engine::Ref<engine::GameObject> child, refuge;
    void on_destroy() override { child->transform().set_parent(&refuge->transform()); }
    static void reflect(engine::TypeInfo<Detacher>&) {}
};

TEST_F(Lifecycle, AChildMovedOutOfADyingTreeByAHookGoesWithItWithoutATrace) {
    engine::types().add<Detacher>("Lifecycle.Detacher");
    auto train = world.create_object("Train");
    auto camera = world.create_object("Camera", train.get());
    auto station = world.create_object("Station");
    auto detacher = train->add_component<Detacher>();
    detacher->child = camera;
    detacher->refuge = station;
    world.destroy(*train);
    frames(1);
    EXPECT_FALSE(camera) << "it was in the tree when the destroy began";
    EXPECT_TRUE(station->children().empty());
    // Station alone is left: Camera went with Train even though it had a new parent by then.
    EXPECT_EQ(world.scene_order().size(), 1u);
}

// Frame order -------------------------------------------------------------------------------------

TEST_F(Lifecycle, OneFrameRunsStartFixedUpdateUpdateDelayedCallsRoutinesThenLateUpdate) {
    auto p = probe("P");
    p->trace_frames = p->trace_fixed = true;
    // Due after 0.01 s, which is less than one fixed step, so the call falls into the single frame
    // under test.
    p->invoke("ping", 0.01f);
    // The routine's first part runs inside this call, hence P.seq.begin before the frame; the rest
    // waits for its turn between the delayed calls and late_update.
    p->start_routine("sequence");
    ASSERT_EQ(journal(), (Lines{"P.awake", "P.on_enable", "P.seq.begin"}));
    journal().clear();

    world.step(engine::Time::fixed_delta);  // exactly one fixed step
    EXPECT_EQ(journal(), (Lines{"P.start", "P.fixed_update", "P.update", "P.ping", "P.seq.end", "P.late_update"}));
}

struct FrameCase {
    const char* name;
    float dt;
    float scale;
    int frames;
    int fixed_steps;        // in total
    int most_in_one_frame;  // fixed steps
    float delta_time;       // of every frame
};

class FrameTiming : public CoreTest, public ::testing::WithParamInterface<FrameCase> {};

TEST_P(FrameTiming, FixedStepsAndDeltaTimeFollowScaledTime) {
    const FrameCase& c = GetParam();
    auto p = probe("P");
    world.time().set_time_scale(c.scale);
    // The total does not show how the steps are spread, so the largest number taken in one frame
    // is kept as well.
    int most = 0;
    for (int i = 0; i < c.frames; ++i) {
        const int before = p->fixed_updates;
        world.step(c.dt);
        most = std::max(most, p->fixed_updates - before);
        EXPECT_FLOAT_EQ(world.time().delta_time(), c.delta_time);
    }
    EXPECT_EQ(p->fixed_updates, c.fixed_steps);
    EXPECT_EQ(most, c.most_in_one_frame);
    EXPECT_EQ(p->updates, c.frames) << "update runs every frame, paused or not";
    EXPECT_NEAR(world.time().time(), c.delta_time * static_cast<float>(c.frames), 1e-4);
}

// A fixed step is 0.02 s, so 0.1 s gives 5, and time left over is carried on: at half speed 0.05 s
// a frame gives 2, 3, 2, 3, which is 10 with at most 3 at once. A stall is clamped to 1/3 s first,
// giving 16 steps, and scaled afterwards: half of it is 1/6 s and 8 steps, where scaling first
// would leave 16.
INSTANTIATE_TEST_SUITE_P(
    Frames, FrameTiming,
    ::testing::Values(FrameCase{"SixtiethFirstFrame", 1.0f / 60, 1, 1, 0, 0, 1.0f / 60},
                      FrameCase{"SixtiethTwoFrames", 1.0f / 60, 1, 2, 1, 1, 1.0f / 60},
                      FrameCase{"SixtiethOneSecond", 1.0f / 60, 1, 60, 50, 1, 1.0f / 60},
                      FrameCase{"SixtiethTenSeconds", 1.0f / 60, 1, 600, 500, 1, 1.0f / 60}, FrameCase{"Tenth", 0.1f, 1, 1, 5, 5, 0.1f},
                      FrameCase{"TenthHalfSpeed", 0.1f, 0.5f, 4, 10, 3, 0.05f}, FrameCase{"TenthDoubleSpeed", 0.1f, 2, 1, 10, 10, 0.2f},
                      FrameCase{"StallClampedToAThird", 2.0f, 1, 1, 16, 16, 1.0f / 3},
                      FrameCase{"StallClampedThenScaled", 2.0f, 0.5f, 1, 8, 8, 1.0f / 6}, FrameCase{"Paused", 0.1f, 0, 10, 0, 0, 0}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(Lifecycle, UnscaledTimeIgnoresTheTimeScaleButKeepsTheClamp) {
    world.time().set_time_scale(0);
    world.step(0.25f);
    // Clamped to 1/3 s, while the 0.25 s before it passes whole. Both frames are counted although
    // scaled time stands still.
    world.step(5.0f);
    EXPECT_FLOAT_EQ(world.time().unscaled_time(), 0.25f + 1.0f / 3);
    EXPECT_FLOAT_EQ(world.time().time(), 0);
    EXPECT_EQ(world.time().frame_count(), 2);
}

}  // namespace
