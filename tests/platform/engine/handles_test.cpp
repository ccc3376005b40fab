// Weak handles, the null-reference and index errors, and how a hook's error ends that step only.

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/engine/errors.h"
#include "probe.h"

namespace {

using engine::IndexError;
using engine::NullReferenceError;
using engine::Ref;
using engine_test::CoreTest;
using engine_test::errors;
using engine_test::journal;
using engine_test::Lines;
using engine_test::lines_of;
using engine_test::Probe;

// Checks that handles to destroyed objects turn false, that using such a handle or a bad index
// throws the engine's own errors, and that an error in a component's step is logged without ending
// the frame. The tests share one pattern: destroy an object, step a frame so that it is really
// gone, then use what is left. The failing steps run beside working ones, whose counters prove
// that the frame went on.
class Handles : public CoreTest {};

TEST_F(Handles, ADestroyedObjectsHandlesTestFalseAfterTheEndOfTheFrame) {
    auto rig = world.create_object("Rig");
    auto cab = world.create_object("Cab", rig.get());
    Ref<Probe> probe_on_cab = cab->add_component<Probe>();
    // A handle to the base class follows the same component, so it has to turn false together with
    // the typed one.
    Ref<engine::Component> as_base = probe_on_cab;
    frames(1);

    world.destroy(*rig);
    // destroy() only marks the objects; they stay usable until the frame ends, as the name read
    // below shows.
    EXPECT_TRUE(rig && cab && probe_on_cab && as_base) << "still there until the end of the frame";
    EXPECT_TRUE(rig->destroying());
    EXPECT_EQ(cab->name, "Cab");

    frames(1);
    EXPECT_FALSE(rig);
    EXPECT_FALSE(cab);
    EXPECT_FALSE(probe_on_cab);
    EXPECT_FALSE(as_base);
    EXPECT_EQ(rig.get(), nullptr);
    EXPECT_TRUE(rig == nullptr);
    // Only the rig was destroyed by name; the cab and its component went with it.
    EXPECT_EQ(world.object_count(), 0u);
    EXPECT_EQ(world.find_path("Rig"), nullptr);
}

TEST_F(Handles, UsingADeadOrEmptyHandleThrowsTheNullReferenceError) {
    auto o = world.create_object("Gone");
    world.destroy(*o);
    frames(1);
    // The access through the handle throws, before any member is read.
    EXPECT_THROW((void)o->name, NullReferenceError);
    EXPECT_THROW((void)*o, NullReferenceError);
    try {
        (void)o->name;
    } catch (const NullReferenceError& e) {
        // The text tells a handle whose target is gone from one that was never set, which is
        // reported as empty further down.
        EXPECT_STREQ(e.what(), "NullReferenceError: the destroyed reference was used");
    }

    Ref<Probe> empty;
    EXPECT_FALSE(empty);
    try {
        (void)empty->count;
        // Without a throw the catch block and its check would be skipped, so that case is failed
        // here.
        ADD_FAILURE() << "no throw";
    } catch (const NullReferenceError& e) {
        EXPECT_STREQ(e.what(), "NullReferenceError: the empty reference was used");
    }
}

TEST_F(Handles, CheckedIndexThrowsTheIndexError) {
    std::vector<int> items{4, 5, 6};
    EXPECT_EQ(engine::at(items, 2), 6);
    EXPECT_THROW((void)engine::at(items, 3), IndexError);
    // The index is signed, so a negative one is reported as such and not turned into a huge
    // position.
    EXPECT_THROW((void)engine::at(items, -1), IndexError);
    try {
        (void)engine::at(items, 3, "stations");
    } catch (const IndexError& e) {
        // The message names the list, the index and the valid range; three items give 0..2.
        EXPECT_STREQ(e.what(), "IndexError: stations index 3 is outside 0..2");
    }
    const std::vector<int> none;
    // An empty list has no valid index, not even 0.
    EXPECT_THROW((void)engine::at(none, 0), IndexError);

    auto parent = world.create_object("Parent");
    world.create_object("Only", parent.get());
    EXPECT_EQ(parent->child(0).name, "Only");
    EXPECT_THROW((void)parent->child(1), IndexError);
}

// An error inside one step is logged with the step, component type and object path, and the rest of
// the frame goes on: the next component still updates and the failing one still gets late_update.
struct StepCase {
    // Also the last part of the test's name, through the function at the end of the instantiation
    // below.
    const char* name;
    std::function<void(Probe& user)> arm;  // makes the user reach its dead reference in one step
    const char* logged;                    // what the log line starts with
    const char* error;
};

class FailingStep : public CoreTest, public ::testing::WithParamInterface<StepCase> {};

TEST_P(FailingStep, IsLoggedAndTheRestOfTheFrameRuns) {
    auto rig = world.create_object("Rig");
    auto user = probe("User", rig.get());
    auto witness = probe("Witness");
    auto target = world.create_object("Target");
    user->other = target;
    // One frame with the target alive, so that the reference is a valid one that dies later and
    // not one that was empty from the start.
    frames(1);
    world.destroy(*target);
    frames(1);
    ASSERT_FALSE(target);
    // Must come before arm(): in the message case the error is logged during that call, not in a
    // later frame.
    engine::log().clear();

    GetParam().arm(*user);
    // Taken after arming, so that the comparison covers exactly the two frames that follow.
    const int witness_updates = witness->updates, user_late = user->late_updates;
    frames(2);

    EXPECT_EQ(witness->updates, witness_updates + 2);
    EXPECT_EQ(user->late_updates, user_late + 2);
    const Lines errs = errors();
    ASSERT_FALSE(errs.empty());
    // Only the first line is compared, since a failing update logs again in each frame.
    EXPECT_EQ(errs.front(), std::string(GetParam().logged) + " in Probe on 'Rig/User': " + GetParam().error);
    EXPECT_EQ(lines_of("User.saw"), Lines{});
    EXPECT_EQ(lines_of("User.use_later.end"), Lines{}) << "the error ends the routine";
}

// The cases reach the error through an update, a delayed call, a routine and a message. In the
// index case the list is empty, so the valid range reads 0..-1.
INSTANTIATE_TEST_SUITE_P(
    Steps, FailingStep,
    ::testing::Values(StepCase{"Update", [](Probe& u) { u.on_update = [](Probe& self) { self.use_other(); }; }, "update",
                               "NullReferenceError: the destroyed reference was used"},
                      StepCase{"UpdateIndex", [](Probe& u) { u.on_update = [](Probe& self) { (void)engine::at(self.items, 0, "items"); }; },
                               "update", "IndexError: items index 0 is outside 0..-1"},
                      StepCase{"DelayedCall", [](Probe& u) { u.invoke("use_other", 0); }, "use_other",
                               "NullReferenceError: the destroyed reference was used"},
                      StepCase{"Routine", [](Probe& u) { u.start_routine("use_later"); }, "routine use_later",
                               "NullReferenceError: the destroyed reference was used"},
                      StepCase{"Message", [](Probe& u) { u.game_object().send_message("use_other"); }, "use_other",
                               "NullReferenceError: the destroyed reference was used"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(Handles, AFailingHookDoesNotStopTheSameHookOnOtherComponents) {
    auto first = probe("First");
    auto second = probe("Second");
    first->on_update = [](Probe&) { throw std::runtime_error("broken"); };
    frames(3);
    EXPECT_EQ(second->updates, 3);
    // The component whose update throws still gets its late update in the same frame.
    EXPECT_EQ(first->late_updates, 3);
    // One line per frame: a failing component is not switched off, and its update is tried again
    // each time.
    EXPECT_EQ(errors(),
              (Lines{"update in Probe on 'First': broken", "update in Probe on 'First': broken", "update in Probe on 'First': broken"}));
}

TEST_F(Handles, EvenAnExceptionOfNoStandardTypeEndsOnlyItsStep) {
    auto first = probe("First");
    auto second = probe("Second");
    // An int carries no message text, so the check below compares only the part of the line that
    // names the step and the object.
    first->on_update = [](Probe&) { throw 42; };
    frames(2);
    EXPECT_EQ(second->updates, 2);
    EXPECT_EQ(first->late_updates, 2);
    const Lines errs = errors();
    ASSERT_EQ(errs.size(), 2u);
    EXPECT_TRUE(errs[0].starts_with("update in Probe on 'First': ")) << errs[0];
}

TEST(Ref, AHandleToAFreedTargetNeverEqualsALiveOneAtTheSameAddress) {
    // Aliasing pointers stand for an allocator that hands the freed address to the next object.
    int storage = 0;
    auto first_owner = std::make_shared<int>(0);
    // The handle's lifetime hangs on first_owner, while the address it gives is that of storage.
    // Resetting the owner kills the handle although the address stays valid.
    const Ref<int> dead(std::shared_ptr<int>(first_owner, &storage));
    const Ref<int> dead_too = dead;
    first_owner.reset();
    auto second_owner = std::make_shared<int>(0);
    // Same address as the dead handle but another owner, so a comparison of addresses alone would
    // call the two equal.
    const Ref<int> live(std::shared_ptr<int>(second_owner, &storage));

    ASSERT_FALSE(dead);
    ASSERT_TRUE(live);
    EXPECT_FALSE(dead == live);
    EXPECT_FALSE(live == dead);
    EXPECT_TRUE(dead == dead_too) << "two handles to one former target";
    EXPECT_TRUE(dead == nullptr);
}

TEST_F(Handles, RefCastChecksTheDynamicType) {
    auto o = world.create_object("O");
    Ref<engine::Component> base = o->add_component<Probe>();
    EXPECT_TRUE(engine::ref_cast<Probe>(base));
    // A cast to the wrong type gives an empty handle and does not throw.
    EXPECT_FALSE(engine::ref_cast<engine_test::Plain>(base));
    // Handles of different static types compare equal when they lead to the same component.
    EXPECT_TRUE(engine::ref_cast<Probe>(base) == base);
}

}  // namespace
