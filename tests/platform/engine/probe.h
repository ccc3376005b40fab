/*
 * The journal is one process-wide list, and each line in it has the form `who.event`. The
 * fixture's constructor empties it together with the engine log, so a test sees only what it
 * caused itself. `reflect()` ties string names to the probe's members, which is how scene data
 * reaches them, and `register_test_types()` has to run before such data names a component type.
 */
#pragma once
// A component that writes each hook it receives to one shared journal, so the engine core tests
// can assert exact orders across objects.

#include <gtest/gtest.h>

#include <functional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "platform/engine/game_object.h"
#include "platform/engine/log.h"
#include "platform/engine/reflection.h"
#include "platform/engine/routine.h"
#include "platform/engine/world.h"
#include "support/log_lines.h"

namespace engine_test {

using Lines = std::vector<std::string>;

// An inline function's local static is a single object across translation units, built on first
// use. Callers get a reference, so they append to it and clear it directly.
inline Lines& journal() {
    static Lines lines;
    return lines;
}

class Probe : public engine::Component {
public:
    // Fields that scene files may set.
    int count = 0;
    float speed = 0;
    bool flag = false;
    std::string label;          // journal name; the object's name when empty
    bool trace_frames = false;  // also journal update and late_update
    engine::Ref<engine::GameObject> other;
    engine::Ref<Probe> peer;
    std::vector<int> items;

    // These counters advance whether or not tracing is on, so a test can check that a frame ran
    // while the journal stays short. They are not reflected, so scene data cannot set them.
    int starts = 0, updates = 0, fixed_updates = 0, late_updates = 0, pings = 0, ticks = 0;
    std::vector<long long> ping_frames;     // frame_count() at each ping
    bool trace_fixed = false;               // also journal fixed_update
    std::function<void(Probe&)> on_update;  // per-test behaviour inside update

    void awake() override { note("awake"); }
    void on_enable() override { note("on_enable"); }
    void start() override {
        ++starts;
        note("start");
    }
    void fixed_update() override {
        ++fixed_updates;
        if (trace_fixed) note("fixed_update");
    }
    void update() override {
        ++updates;
        if (trace_frames) note("update");
        // Runs last, so the count and the journal line are already in place when the test's
        // behaviour acts. The check matters because calling an empty std::function throws.
        if (on_update) on_update(*this);
    }
    void late_update() override {
        ++late_updates;
        if (trace_frames) note("late_update");
    }
    void on_disable() override { note("on_disable"); }
    void on_destroy() override { note("on_destroy"); }

    void ping() {
        ++pings;
        ping_frames.push_back(world().time().frame_count());
        note("ping");
    }
    void pong() { note("pong"); }
    void cancel_all() {
        note("cancel_all");
        cancel_invoke();
    }
    void fail() { throw std::runtime_error("fail was called"); }
    // The name is read before `note()` is entered, so a dereference that throws leaves no journal
    // line.
    void use_other() { note("saw " + other->name); }

    engine::Routine sequence() {
        note("seq.begin");
        co_await engine::next_frame();
        note("seq.end");
    }
    engine::Routine timed() {
        note("timed.begin");
        co_await engine::wait_seconds(0.5f);
        note("timed.end");
    }
    engine::Routine inner() {
        note("inner.begin");
        co_await engine::next_frame();
        note("inner.end");
    }
    engine::Routine outer() {
        note("outer.begin");
        // Gives the order outer.begin, inner.begin, inner.end, outer.end. `inner` has no reflected
        // name, so it is reached through this await.
        co_await inner();
        note("outer.end");
    }
    engine::Routine forever() {
        // Never finishes by itself, so `ticks` shows how many times it was resumed.
        for (;;) {
            ++ticks;
            co_await engine::next_frame();
        }
    }
    engine::Routine use_later() {
        co_await engine::next_frame();
        // `other` is read only after the wait, so a test can change or destroy the target in
        // between.
        use_other();
        note("use_later.end");
    }

    // Evaluated at each note, so a changed label affects later lines only. With the label "sig",
    // awake is journalled as "sig.awake".
    [[nodiscard]] std::string who() const { return label.empty() ? game_object().name : label; }
    void note(std::string_view what) const { journal().push_back(who() + "." + std::string(what)); }

    static void reflect(engine::TypeInfo<Probe>& t) {
        t.field("count", &Probe::count)
            .field("speed", &Probe::speed)
            .field("flag", &Probe::flag)
            .field("label", &Probe::label)
            .field("trace_frames", &Probe::trace_frames)
            .field("other", &Probe::other)
            .field("peer", &Probe::peer)
            .field("items", &Probe::items)
            .method("ping", &Probe::ping)
            .method("pong", &Probe::pong)
            .method("cancel_all", &Probe::cancel_all)
            .method("fail", &Probe::fail)
            .method("use_other", &Probe::use_other)
            .routine("sequence", &Probe::sequence)
            .routine("timed", &Probe::timed)
            .routine("outer", &Probe::outer)
            .routine("forever", &Probe::forever)
            .routine("use_later", &Probe::use_later);
    }
};

/// A component without any of the probe's methods.
class Plain : public engine::Component {
public:
    static void reflect(engine::TypeInfo<Plain>&) {}
};

inline void register_test_types() {
    // add() keeps the first registration, so every fixture may call this.
    engine::types().add<Probe>("Probe");
    engine::types().add<Plain>("Plain");
}

/// The journal lines that start with `prefix` (one object's hooks).
inline Lines lines_of(std::string_view prefix) {
    // Holds copies, so the result survives a later `journal().clear()`. Ending the prefix with the
    // dot keeps "crate." from matching a longer name such as "crates".
    Lines out;
    for (auto& l : journal())
        if (l.starts_with(prefix)) out.push_back(l);
    return out;
}

using support::errors;

class CoreTest : public ::testing::Test {
protected:
    // `world` is already constructed when this body runs, so the clears also drop anything its
    // construction logged.
    CoreTest() {
        register_test_types();
        engine::log().set_terminal(false);
        engine::log().clear();
        journal().clear();
    }

    /// A new active object with a probe.
    engine::Ref<Probe> probe(std::string name, engine::GameObject* parent = nullptr) {
        return world.create_object(std::move(name), parent)->add_component<Probe>();
    }
    void frames(int n, float dt = 1.0f / 60) {
        for (int i = 0; i < n; ++i) world.step(dt);
    }

    engine::World world;
};

}  // namespace engine_test
