// Delayed calls and routines on scaled time.

#include <gtest/gtest.h>

#include <functional>
#include <set>
#include <string>

#include "platform/engine/scheduler.h"
#include "probe.h"

namespace {

using engine_test::CoreTest;
using engine_test::errors;
using engine_test::journal;
using engine_test::Lines;
using engine_test::lines_of;
using engine_test::Probe;

// One single line must contain all the parts; parts spread over several lines do not count. This
// ties a method name to the object name in the same message.
bool any_contains(const Lines& lines, std::initializer_list<std::string_view> parts) {
    for (auto& l : lines) {
        bool all = true;
        for (auto p : parts) all = all && l.find(p) != std::string::npos;
        if (all) return true;
    }
    return false;
}

// Delayed calls ------------------------------------------------------------------------------------

class DelayedCalls : public CoreTest {};

TEST_F(DelayedCalls, FireInTheFrameTheirScaledDelayEnds) {
    auto p = probe("P");
    p->invoke("ping", 0.5f);
    EXPECT_TRUE(p->is_invoking("ping"));
    // A delay of 0.5 s is 30 frames at 60 per second, so the call is still pending after 29 and
    // fires in the 30th.
    frames(29);
    EXPECT_EQ(p->pings, 0);
    frames(1);
    EXPECT_EQ(p->ping_frames, (std::vector<long long>{30}));
    // Without a name the question covers all pending calls of the component. A call that does not
    // repeat is dropped once it has fired.
    EXPECT_FALSE(p->is_invoking());
}

TEST_F(DelayedCalls, StandStillWhileTheTimeScaleIsZero) {
    auto p = probe("P");
    p->invoke("ping", 0.1f);
    frames(3);  // 0.05 s gone
    world.time().set_time_scale(0);
    frames(120);
    EXPECT_EQ(p->pings, 0);
    EXPECT_TRUE(p->is_invoking("ping"));

    // The delay of 0.1 s is six frames. Three had passed before the stop, so three remain. Frames
    // are still counted while time stands still, which puts the call in frame 3 + 120 + 3 = 126.
    world.time().set_time_scale(1);
    frames(2);
    EXPECT_EQ(p->pings, 0);
    frames(1);
    EXPECT_EQ(p->ping_frames, (std::vector<long long>{126}));
}

TEST_F(DelayedCalls, RepeatOnTheirOwnScheduleUntilCancelled) {
    auto p = probe("P");
    p->invoke_repeating("ping", 0.1f, 0.2f);
    frames(60);
    // The first call comes after 0.1 s, in frame 6, and the others 0.2 s or 12 frames apart. The
    // sixth would be due in frame 66, after the cancel.
    EXPECT_EQ(p->ping_frames, (std::vector<long long>{6, 18, 30, 42, 54}));
    EXPECT_TRUE(p->is_invoking("ping"));
    p->cancel_invoke("ping");
    frames(60);
    EXPECT_EQ(p->pings, 5);
}

TEST_F(DelayedCalls, ACallThatCancelsStopsTheRestOfItsBatchAndTheRepeats) {
    auto p = probe("P");
    p->invoke_repeating("pong", 0.05f, 0.05f);
    p->invoke("cancel_all", 0.1f);
    p->invoke("ping", 0.1f);
    journal().clear();
    // Pong is due at 0.05 s and so runs before cancel_all at 0.1 s. Ping is due at the same time
    // as cancel_all but was requested later, so it must be dropped even though its frame has
    // already come. Pong's later repeats go with it.
    world.step(0.25f);  // all three due in one frame
    frames(30);
    EXPECT_EQ(journal(), (Lines{"P.start", "P.pong", "P.cancel_all"}));
    EXPECT_FALSE(p->is_invoking());
}

// Due time decides first and the order of requests only breaks ties. Ping at 0.1 s therefore
// overtakes pong, which was requested before it, and P.start precedes them all.
TEST_F(DelayedCalls, CallsDueInOneFrameFireInDueTimeOrder) {
    auto p = probe("P");
    p->invoke("pong", 0.2f);
    p->invoke("ping", 0.1f);
    p->invoke("ping", 0.2f);  // due with pong: the earlier request goes first
    journal().clear();
    world.step(0.25f);
    EXPECT_EQ(journal(), (Lines{"P.start", "P.ping", "P.pong", "P.ping"}));
}

TEST_F(DelayedCalls, AFailingOrUnknownCallIsLoggedAndTheOthersStillFire) {
    auto p = probe("P");
    // The two bad calls are requested ahead of ping with the same delay, so ping can only fire if
    // a failure ends nothing but its own call.
    p->invoke("fail", 0);
    p->invoke("no_such_method", 0);
    p->invoke("ping", 0);
    frames(1);
    EXPECT_EQ(p->pings, 1);
    // The message must give the method, the type, the object and the text of the failure, so that
    // a log line alone leads to the cause.
    EXPECT_TRUE(any_contains(errors(), {"fail in Probe on 'P'", "fail was called"}));
    EXPECT_TRUE(any_contains(errors(), {"no_such_method", "Probe", "'P'"}));
}

// The action before_due runs one frame after the request, when about five of the six frames of
// delay are left. The flag fires says whether ping must still happen.
struct CallCase {
    const char* name;
    std::function<void(engine::World&, Probe&)> before_due;
    bool fires;
};

class DelayedCallFate : public CoreTest, public ::testing::WithParamInterface<CallCase> {};

TEST_P(DelayedCallFate, FiresUnlessItsComponentIsDestroyedOrTheCallCancelled) {
    auto p = probe("P");
    p->invoke("ping", 0.1f);
    frames(1);
    GetParam().before_due(world, *p);
    frames(12);
    // The reference p turns false when its component is destroyed, so pings may only be read
    // behind this check. For destroyed probes the journal below shows that ping did not run.
    const bool fired = p ? p->pings == 1 : false;
    EXPECT_EQ(fired, GetParam().fires);
    if (!GetParam().fires) {
        EXPECT_EQ(lines_of("P.ping"), Lines{});
    }
}

// Switching off the object, its parent or the component does not stop a delayed call; only
// destruction or a matching cancel does. Routines differ: the stop cases further down end them
// when the object or its parent is deactivated.
INSTANTIATE_TEST_SUITE_P(
    Calls, DelayedCallFate,
    ::testing::Values(CallCase{"Untouched", [](engine::World&, Probe&) {}, true},
                      CallCase{"ObjectDeactivated", [](engine::World&, Probe& p) { p.game_object().set_active(false); }, true},
                      CallCase{"ParentDeactivated",
                               [](engine::World& w, Probe& p) {
                                   // The probe is moved under a new parent and only the parent is
                                   // switched off, so the probe's own active flag stays on.
                                   auto parent = w.create_object("Parent");
                                   p.transform().set_parent(&parent->transform());
                                   parent->set_active(false);
                               },
                               true},
                      CallCase{"ComponentDisabled", [](engine::World&, Probe& p) { p.set_enabled(false); }, true},
                      CallCase{"OtherMethodCancelled", [](engine::World&, Probe& p) { p.cancel_invoke("pong"); }, true},
                      CallCase{"MethodCancelled", [](engine::World&, Probe& p) { p.cancel_invoke("ping"); }, false},
                      CallCase{"AllCancelled", [](engine::World&, Probe& p) { p.cancel_invoke(); }, false},
                      CallCase{"ObjectDestroyed", [](engine::World& w, Probe& p) { w.destroy(p.game_object()); }, false},
                      CallCase{"ParentDestroyed",
                               [](engine::World& w, Probe& p) {
                                   // Destroying the parent has to reach the child's component and
                                   // its pending calls too.
                                   auto parent = w.create_object("Parent");
                                   p.transform().set_parent(&parent->transform());
                                   w.destroy(*parent);
                               },
                               false},
                      CallCase{"ComponentDestroyed", [](engine::World& w, Probe& p) { w.destroy(p); }, false}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(DelayedCalls, DelayedDestroyWaitsScaledTime) {
    auto p = probe("P");
    world.destroy(p->game_object(), 0.5f);
    // The 60 frozen frames would be a full second, twice the delay, if destruction ran on unscaled
    // time. With time running again it takes the whole 30 frames.
    world.time().set_time_scale(0);
    frames(60);
    EXPECT_TRUE(p);
    world.time().set_time_scale(1);
    frames(29);
    EXPECT_TRUE(p);
    frames(1);
    EXPECT_FALSE(p);
}

// Routines -----------------------------------------------------------------------------------------

class Routines : public CoreTest {};

TEST_F(Routines, FirstSegmentRunsAtOnceAndANextFrameWaitEndsInTheNextRoutinePhase) {
    auto p = probe("P");
    // One frame is run first so that the probe's start is over. From then on trace_frames adds
    // update and late_update to the journal, which shows where in the frame a routine resumes.
    frames(1);
    p->trace_frames = true;
    journal().clear();
    p->start_routine("sequence");
    EXPECT_EQ(journal(), (Lines{"P.seq.begin"}));
    EXPECT_EQ(world.scheduler().routine_count(), 1u);

    world.step(1.0f / 60);
    // Routines resume between update and late_update. Code in late_update can rely on what a
    // routine did in the same frame.
    EXPECT_EQ(journal(), (Lines{"P.seq.begin", "P.update", "P.seq.end", "P.late_update"}));
    EXPECT_EQ(world.scheduler().routine_count(), 0u);
}

TEST_F(Routines, StartedDuringAFrameWaitsForTheNextFrame) {
    auto p = probe("P");
    // The routine phase comes after update in the same frame. Without a rule that a new wait skips
    // it, a routine started here would begin and end within one frame.
    p->on_update = [](Probe& self) {
        if (self.updates == 1) self.start_routine("sequence");
    };
    frames(1);
    EXPECT_EQ(lines_of("P.seq"), (Lines{"P.seq.begin"}));
    frames(1);
    EXPECT_EQ(lines_of("P.seq"), (Lines{"P.seq.begin", "P.seq.end"}));
}

TEST_F(Routines, WaitSecondsCountsScaledTime) {
    auto p = probe("P");
    world.time().set_time_scale(0.5f);
    p->start_routine("timed");
    // At half speed a frame adds 1/120 s, so 59 frames give about 0.492 s and the 60th reaches the
    // 0.5 s that the routine waits for.
    frames(59);  // 0.49 scaled seconds
    EXPECT_EQ(lines_of("P.timed"), (Lines{"P.timed.begin"}));
    frames(1);
    EXPECT_EQ(lines_of("P.timed"), (Lines{"P.timed.begin", "P.timed.end"}));
}

TEST_F(Routines, ATimeScaleOfZeroHoldsSecondWaitsButNotFrameWaits) {
    auto p = probe("P");
    world.time().set_time_scale(0);
    p->start_routine("timed");
    p->start_routine("forever");
    frames(100);
    EXPECT_EQ(lines_of("P.timed"), (Lines{"P.timed.begin"}));
    // The first tick happens at the start and each of the 100 frames adds one. Waiting for a frame
    // depends on frames passing, not on time moving.
    EXPECT_EQ(p->ticks, 101);
    world.time().set_time_scale(1);
    // The whole wait of 0.5 s is still ahead, which is 30 frames at full speed.
    frames(30);
    EXPECT_EQ(lines_of("P.timed"), (Lines{"P.timed.begin", "P.timed.end"}));
}

TEST_F(Routines, ANestedRoutineRunsAtOnceAndItsParentResumesWhenItEnds) {
    auto p = probe("P");
    p->start_routine("outer");
    // Both first segments run inside start_routine, before any frame has passed.
    EXPECT_EQ(journal(), (Lines{"P.awake", "P.on_enable", "P.outer.begin", "P.inner.begin"}));
    journal().clear();
    frames(1);
    // The parent resumes in the same phase in which the inner routine ends. A frame of delay for
    // each level of nesting would leave P.outer.end out here.
    EXPECT_EQ(journal(), (Lines{"P.start", "P.inner.end", "P.outer.end"}));
    EXPECT_EQ(world.scheduler().routine_count(), 0u);
}

// Each stop action is run against a routine that has already ticked for three frames.
struct StopCase {
    const char* name;
    std::function<void(engine::World&, Probe&)> stop;
};

class RoutineStop : public CoreTest, public ::testing::WithParamInterface<StopCase> {};

TEST_P(RoutineStop, StopsAndStaysStopped) {
    auto p = probe("P");
    // The witness runs the same routine on another object, so a stop that reaches too far shows up
    // in its ticks.
    auto witness = probe("W");
    p->start_routine("forever");
    witness->start_routine("forever");
    frames(3);
    // One tick at the start plus three frames.
    ASSERT_EQ(p->ticks, 4);
    GetParam().stop(world, *p);
    frames(3);
    if (p) {
        EXPECT_EQ(p->ticks, 4);
        // Whatever the stop switched off is switched on again. For cases that changed neither flag
        // these calls make no difference.
        p->game_object().set_active(true);
        p->set_enabled(true);
        frames(3);
        EXPECT_EQ(p->ticks, 4) << "a stopped routine does not come back on reactivation";
    }
    // The witness has one tick from the start and three from each block of frames. With p alive
    // there are three blocks, 1 + 9 = 10; with p destroyed the block inside the condition is
    // skipped, 1 + 6 = 7.
    EXPECT_EQ(witness->ticks, p ? 10 : 7);
    // Only the witness is left in the scheduler, so a stopped routine is removed and not merely
    // paused.
    EXPECT_EQ(world.scheduler().routine_count(), 1u);
}

INSTANTIATE_TEST_SUITE_P(Stops, RoutineStop,
                         ::testing::Values(StopCase{"ObjectDeactivated",
                                                    [](engine::World&, Probe& p) { p.game_object().set_active(false); }},
                                           StopCase{"ParentDeactivated",
                                                    [](engine::World& w, Probe& p) {
                                                        auto parent = w.create_object("Parent");
                                                        p.transform().set_parent(&parent->transform());
                                                        parent->set_active(false);
                                                    }},
                                           StopCase{"ObjectDestroyed", [](engine::World& w, Probe& p) { w.destroy(p.game_object()); }},
                                           StopCase{"ComponentDestroyed", [](engine::World& w, Probe& p) { w.destroy(p); }},
                                           StopCase{"StoppedByName", [](engine::World&, Probe& p) { p.stop_routine("forever"); }},
                                           StopCase{"AllStopped", [](engine::World&, Probe& p) { p.stop_all_routines(); }}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(Routines, StopByNameLeavesTheOtherRoutines) {
    auto p = probe("P");
    p->start_routine("forever");
    p->start_routine("timed");
    p->stop_routine("forever");
    frames(30);
    // The single tick is from the first segment, which ran before the stop.
    EXPECT_EQ(p->ticks, 1);
    EXPECT_EQ(lines_of("P.timed"), (Lines{"P.timed.begin", "P.timed.end"}));
}

TEST_F(Routines, StartingOnAnInactiveObjectLogsAnErrorAndDoesNothing) {
    auto parent = world.create_object("Rig");
    auto p = probe("Cab", parent.get());
    // Cab's own flag stays on; it is inactive only through its parent. The check must therefore
    // look at the whole chain, and the error gives the full path Rig/Cab.
    parent->set_active(false);
    // With the probe's creation entries removed, an empty journal proves that not even the first
    // segment ran.
    journal().clear();
    p->start_routine("sequence");
    frames(2);
    EXPECT_TRUE(journal().empty());
    EXPECT_EQ(world.scheduler().routine_count(), 0u);
    ASSERT_EQ(errors().size(), 1u);
    EXPECT_TRUE(any_contains(errors(), {"sequence", "Rig/Cab", "inactive"}));
}

TEST_F(Routines, AnUnknownRoutineNameIsLogged) {
    auto p = probe("P");
    p->start_routine("no_such_routine");
    EXPECT_EQ(world.scheduler().routine_count(), 0u);
    EXPECT_TRUE(any_contains(errors(), {"no_such_routine", "Probe"}));
}

// Periods at any frame rate ------------------------------------------------------------------------

namespace timing {

// The timed steps of a station arrival: a blink that re-arms itself every 0.5 s, a beep on a
// one-second repeat, an announcement that re-arms itself every 4 s. Each records its frames.
class Metronome : public engine::Component {
public:
    // Frame counts are whole numbers, so the gaps between them can be compared exactly.
    std::vector<long long> blinks, beeps, announcements;

    void on_enable() override {
        start_routine("blink");
        start_routine("announce");
        invoke_repeating("beep", 1, 1);
    }
    engine::Routine blink() {
        co_await engine::wait_seconds(0.5f);
        blinks.push_back(world().time().frame_count());
        // The next wait starts from within the one that just ended. Any rounding in a single wait
        // would be carried into all later ones, which is what the long run is meant to reveal.
        start_routine("blink");
    }
    engine::Routine announce() {
        co_await engine::wait_seconds(4);
        announcements.push_back(world().time().frame_count());
        start_routine("announce");
    }
    void beep() { beeps.push_back(world().time().frame_count()); }

    // Routines and repeated calls are started by name, so the names here must match the strings
    // used in on_enable.
    static void reflect(engine::TypeInfo<Metronome>& t) {
        t.method("beep", &Metronome::beep).routine("blink", &Metronome::blink).routine("announce", &Metronome::announce);
    }
};

/// The distinct frame counts between consecutive entries.
std::set<long long> gaps(const std::vector<long long>& frames) {
    std::set<long long> out;
    // Lists with fewer than two entries give an empty set. A step that never repeats thus fails
    // the comparison with its period.
    for (std::size_t i = 1; i < frames.size(); ++i) out.insert(frames[i] - frames[i - 1]);
    return out;
}

class TimedStepsAtAFrameRate : public CoreTest, public ::testing::WithParamInterface<int> {};

TEST_P(TimedStepsAtAFrameRate, KeepTheirPeriodToTheFrame) {
    // Registration comes before add_component, because on_enable looks up the routines and the
    // method by name.
    engine::types().add<Metronome>("Metronome");
    const int fps = GetParam();
    auto m = world.create_object("Station")->add_component<Metronome>();
    frames(fps * 600, 1.0f / static_cast<float>(fps));  // ten minutes: long enough for a float clock to drift

    // A set with one element means that all gaps were equal. At 60 frames per second blinks are 30
    // frames apart; the rates in use are all even, so the half is exact.
    EXPECT_EQ(gaps(m->blinks), (std::set<long long>{fps / 2}));
    EXPECT_EQ(gaps(m->beeps), (std::set<long long>{fps}));
    EXPECT_EQ(gaps(m->announcements), (std::set<long long>{4LL * fps}));
    // Ten minutes hold 600 beeps and 1200 blinks, and the last of each is due in the final frame.
    // Being late by one frame would lose it.
    EXPECT_EQ(m->beeps.size(), 600u);
    EXPECT_EQ(m->blinks.size(), 1200u);
}

INSTANTIATE_TEST_SUITE_P(Rates, TimedStepsAtAFrameRate, ::testing::Values(30, 50, 60, 144),
                         [](const auto& info) { return std::to_string(info.param) + "fps"; });

}  // namespace timing

}  // namespace
