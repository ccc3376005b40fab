/*
 * Tests the services that game code reaches through a world, from sound, animation and navigation
 * to links, events, random numbers, queued work and assets. Most tests act on a component or
 * service, step the world by hand in frames of 0.1 s where time matters, and then read the result
 * from the component or from the recorder's events. The log belongs to the process and not to a
 * world, so tests that search it clear it first. Tests that need files write them into a fresh
 * folder of their own, and a changed environment variable is put back when its scope ends.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>
#include <set>
#include <stdexcept>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include <unistd.h>

#include "platform/engine/animator.h"
#include "platform/engine/application.h"
#include "platform/engine/assets.h"
#include "platform/engine/audio.h"
#include "platform/engine/engine_types.h"
#include "platform/engine/game_object.h"
#include "platform/engine/log.h"
#include "platform/engine/main_thread_queue.h"
#include "platform/engine/prefab.h"
#include "platform/engine/random.h"
#include "platform/engine/recorder.h"
#include "platform/engine/reflection.h"
#include "platform/engine/render.h"
#include "platform/engine/world.h"

namespace {

namespace fs = std::filesystem;
using engine::Ref;
using engine::Vector3;
using nlohmann::json;

void quiet_log() {
    engine::log().set_terminal(false);
    engine::log().clear();
}

/// A fresh empty folder below the test temp dir, of this process alone (CTest runs the tests of
/// one fixture in parallel processes).
fs::path fresh_dir(const std::string& name) {
    auto dir = fs::path(::testing::TempDir()) / ("services_test_" + name + "_" + std::to_string(::getpid()));
    // Leftovers of an earlier call with the same name are removed, so a loop can ask for the same
    // folder again and get it empty.
    fs::remove_all(dir);
    fs::create_directories(dir);
    return dir;
}

void write_file(const fs::path& file, const std::string& text) {
    fs::create_directories(file.parent_path());
    // The temporary stream is closed at the end of the statement, so the text is on disk when the
    // function returns.
    std::ofstream(file) << text;
}

/// Sets an environment variable for one test and puts the old value back.
class ScopedEnv {
public:
    ScopedEnv(const char* name, const std::string& value) : name_(name) {
        // The old value is copied into a string because the pointer from getenv may become invalid
        // when the variable is set. A variable that was not set leaves old_ empty.
        if (const char* old = std::getenv(name)) old_ = old;
        ::setenv(name, value.c_str(), 1);
    }
    // A variable that did not exist before is removed again, since an empty value is not the same
    // as no value.
    ~ScopedEnv() {
        if (old_)
            ::setenv(name_, old_->c_str(), 1);
        else
            ::unsetenv(name_);
    }
    // A copy would put the old value back a second time, possibly over a newer one.
    ScopedEnv(const ScopedEnv&) = delete;
    ScopedEnv& operator=(const ScopedEnv&) = delete;

private:
    // Only the pointer is kept, so the name must outlive the object. String literals do.
    const char* name_;
    std::optional<std::string> old_;
};

// Audio --------------------------------------------------------------------------------------------

class AudioSourceTest : public ::testing::Test {
protected:
    void SetUp() override {
        quiet_log();
        // The clip must be in the database before clip("horn") looks it up. Its length of 2 s is
        // what the playing times below are measured against.
        world.assets().add_clip({"horn", 2.0f});
        source = world.create_object("train")->add_component<engine::AudioSource>();
        source->clip = world.assets().clip("horn");
    }
    void run(float seconds) {
        // The time is rounded to whole frames of 0.1 s. Cutting it off instead could lose a frame
        // when a value such as 1.9 is stored slightly too small.
        for (int i = 0; i < static_cast<int>(std::lround(seconds * 10)); ++i) world.step(0.1f);
    }

    engine::World world;
    Ref<engine::AudioSource> source;
};

TEST_F(AudioSourceTest, PlaysForTheClipLengthInScaledTime) {
    EXPECT_FALSE(source->is_playing());
    source->play();
    EXPECT_TRUE(source->is_playing());
    // After 1.9 s of the 2 s clip the source must still be playing.
    run(1.9f);
    EXPECT_TRUE(source->is_playing());

    world.time().set_time_scale(0);
    // These 100 frames would be 10 s at normal speed, five times the clip.
    for (int i = 0; i < 100; ++i) world.step(0.1f);
    EXPECT_TRUE(source->is_playing()) << "a paused game must not run the clip out";

    world.time().set_time_scale(1);
    // Only scaled time counts: 1.9 s before the pause and 0.2 s after it make 2.1 s, just past the
    // end.
    run(0.2f);
    EXPECT_FALSE(source->is_playing());

    ASSERT_EQ(world.audio().plays().size(), 1u);
    const auto& play = world.audio().plays()[0];
    EXPECT_EQ(play.object, "train");
    EXPECT_EQ(play.clip, "horn");
    EXPECT_FALSE(play.one_shot);
    auto events = world.recorder().events("audio");
    ASSERT_EQ(events.size(), 1u);
    // The details are compared as a whole, so a key too many fails as well as a missing one.
    EXPECT_EQ(events[0].details, json({{"object", "train"}, {"clip", "horn"}, {"volume", 1.0}, {"one_shot", false}}));
}

TEST_F(AudioSourceTest, LoopPlaysUntilStopped) {
    source->loop = true;
    source->play();
    // Five seconds is two and a half times the clip, so only looping can keep the source playing.
    run(5);
    EXPECT_TRUE(source->is_playing());
    source->stop();
    EXPECT_FALSE(source->is_playing());
}

TEST_F(AudioSourceTest, WithoutClipNothingPlays) {
    source->clip = nullptr;
    source->play();
    EXPECT_FALSE(source->is_playing());
    EXPECT_TRUE(world.audio().plays().empty());
}

TEST_F(AudioSourceTest, OneShotIsRecordedAndLeavesIsPlayingAlone) {
    world.assets().add_clip({"bell", 1.0f});
    source->volume = 0.8f;
    source->play_one_shot(world.assets().clip("bell"), 0.5f);
    EXPECT_FALSE(source->is_playing());

    auto events = world.recorder().events("audio");
    ASSERT_EQ(events.size(), 1u);
    EXPECT_EQ(events[0].details["clip"], "bell");
    EXPECT_EQ(events[0].details["one_shot"], true);
    // The recorded volume is the source's volume times the scale given to the call: 0.8 * 0.5 =
    // 0.4.
    EXPECT_FLOAT_EQ(events[0].details["volume"].get<float>(), 0.4f);
}

TEST_F(AudioSourceTest, MutedPlayIsRecordedSilent) {
    source->mute = true;
    source->play();
    ASSERT_EQ(world.audio().plays().size(), 1u);
    // Mute changes the volume that is recorded, not whether the source plays, so code that waits
    // for the end of a clip behaves the same with sound off.
    EXPECT_EQ(world.audio().plays()[0].volume, 0.0f);
    EXPECT_TRUE(source->is_playing());
}

TEST_F(AudioSourceTest, PlayOnAwakePlaysOnFirstEnableOnly) {
    auto o = world.create_object("station");
    // The object is switched off before the component is added. Otherwise the source would be
    // enabled before its clip and play_on_awake are set.
    o->set_active(false);
    auto s = o->add_component<engine::AudioSource>();
    s->clip = world.assets().clip("horn");
    s->play_on_awake = true;

    o->set_active(true);
    EXPECT_TRUE(s->is_playing());
    o->set_active(false);
    EXPECT_FALSE(s->is_playing()) << "disabling stops the source";
    o->set_active(true);
    // Play on awake is used up by the first enable, so switching an object off and on does not
    // repeat its sound.
    EXPECT_FALSE(s->is_playing());
    EXPECT_EQ(world.audio().plays().size(), 1u);
}

// Reflection of the engine's own types -------------------------------------------------------------

TEST(ServicesReflection, EveryPublicFieldIsRegisteredByName) {
    engine::register_engine_types();
    // Scene data sets fields by these names, so renaming one in the registration breaks the scenes
    // that use it.
    const std::vector<std::pair<std::string, std::vector<std::string>>> table = {
        {"AudioSource", {"clip", "volume", "loop", "play_on_awake", "mute"}},
        {"Animator", {"default_length", "states"}},
        {"Shape", {"kind", "size", "color", "material"}},
        {"Camera", {"field_of_view", "near_clip", "far_clip", "depth", "background"}},
        {"NavAgent", {"speed", "is_stopped", "stopping_distance"}},
    };
    for (const auto& [type_name, fields] : table) {
        // The type is dereferenced right below, so a missing one has to end the test here.
        const auto* type = engine::types().find(type_name);
        ASSERT_NE(type, nullptr) << type_name;
        for (const auto& f : fields) EXPECT_NE(type->field(f), nullptr) << type_name << "." << f;
    }
    const auto* audio = engine::types().find("AudioSource");
    EXPECT_NE(audio->method("play"), nullptr);
    EXPECT_NE(audio->method("stop"), nullptr);
}

// Animator -----------------------------------------------------------------------------------------

class NoReferences : public engine::LoadContext {
public:
    // Animator states refer to no objects, so a lookup while reading them would be a mistake and
    // throws.
    engine::GameObject& resolve(const json&) override { throw engine::FieldError("no references here"); }
    engine::GameObject& resolve_id(const std::string&) override { throw engine::FieldError("no references here"); }
    [[nodiscard]] const engine::AssetDatabase& assets() const override { return assets_; }

private:
    // The folder need not exist: a database without its tables is simply empty.
    engine::AssetDatabase assets_{fs::path("/nonexistent")};
};

TEST(ServicesAnimator, StateLengthFollowsTheLastParameterSetTrue) {
    quiet_log();
    engine::World world;
    auto animator = world.create_object("door")->add_component<engine::Animator>();
    animator->default_length = 1;
    animator->states = {{"open", 2}, {"close", 3}};

    // No parameter has been set yet, so the default length applies.
    EXPECT_EQ(animator->current_state_length(), 1);
    animator->set_bool("open", true);
    EXPECT_EQ(animator->current_state_length(), 2);
    animator->set_bool("close", true);
    EXPECT_EQ(animator->current_state_length(), 3);
    // Switching off the current parameter leads back to the default length, not to "open",
    // although that one is still true.
    animator->set_bool("close", false);
    EXPECT_FALSE(animator->get_bool("close"));
    EXPECT_EQ(animator->current_state_length(), 1);
    // Setting a parameter that is already true makes it the latest again, so the length goes from
    // 1 to 2.
    animator->set_bool("open", true);
    EXPECT_EQ(animator->current_state_length(), 2);
    animator->set_bool("wave", true);  // no state listed for it
    // A parameter without a listed state still counts as the latest and gives the default length,
    // not that of the state before it.
    EXPECT_EQ(animator->current_state_length(), 1);
    EXPECT_FALSE(animator->get_bool("never_set"));
}

TEST(ServicesAnimator, StatesAreReadStrictlyFromSceneData) {
    quiet_log();
    engine::World world;
    auto animator = world.create_object("door")->add_component<engine::Animator>();
    const auto* field = engine::types().get<engine::Animator>().field("states");
    ASSERT_NE(field, nullptr);
    NoReferences ctx;

    // The second entry has no length and gets 1; the parameter name is required.
    field->read(*animator, json::parse(R"([{"parameter": "open", "length": 2.5}, {"parameter": "close"}])"), ctx);
    ASSERT_EQ(animator->states.size(), 2u);
    EXPECT_EQ(animator->states[0].parameter, "open");
    EXPECT_EQ(animator->states[0].length, 2.5f);
    EXPECT_EQ(animator->states[1].length, 1.0f);

    // In order: an unknown key, a name that is not text, a length given as text, a missing name,
    // an entry that is not an object, and an object in place of the list.
    for (const char* bad : {
             R"([{"parameter": "open", "speed": 1}])",
             R"([{"parameter": 1, "length": 1}])",
             R"([{"parameter": "open", "length": "2"}])",
             R"([{"length": 2}])",
             R"(["open"])",
             R"({"parameter": "open"})",
         }) {
        SCOPED_TRACE(bad);
        EXPECT_THROW(field->read(*animator, json::parse(bad), ctx), engine::FieldError);
    }
}

// NavAgent -----------------------------------------------------------------------------------------

class ServicesNavAgent : public ::testing::Test {
protected:
    void SetUp() override {
        quiet_log();
        agent = world.create_object("walker")->add_component<engine::NavAgent>();
        // At 5 units per second a frame of 0.1 s moves the agent by 0.5.
        agent->speed = 5;
    }
    Vector3 position() const { return agent->transform().position(); }

    engine::World world;
    Ref<engine::NavAgent> agent;
};

TEST_F(ServicesNavAgent, ReachesTheDestinationWithoutOvershooting) {
    agent->set_destination({10, 0, 0});
    // Ten frames are one second, so the agent is halfway at 5.
    for (int i = 0; i < 10; ++i) world.step(0.1f);
    EXPECT_NEAR(position().x, 5, 1e-3);
    const Vector3 forward = agent->transform().forward();
    EXPECT_NEAR(forward.x, 1, 1e-4);
    EXPECT_NEAR(forward.z, 0, 1e-4);

    // Three more seconds would carry it 15 units although only 5 are left. The position is checked
    // in each frame, because an overshoot that is corrected later would not show at the end.
    for (int i = 0; i < 30; ++i) {
        world.step(0.1f);
        EXPECT_LE(position().x, 10.0f);
    }
    // The comparison is exact: the last step must land on the destination itself and not just near
    // it.
    EXPECT_EQ(position(), Vector3(10, 0, 0));
    EXPECT_EQ(agent->remaining_distance(), 0);
}

TEST_F(ServicesNavAgent, StopsAtTheStoppingDistance) {
    agent->stopping_distance = 2;
    agent->set_destination({0, 0, 10});
    // Four seconds are enough for 20 units, so the agent has long come to rest at 10 - 2 = 8.
    for (int i = 0; i < 40; ++i) world.step(0.1f);
    EXPECT_NEAR(position().z, 8, 1e-4);
    EXPECT_NEAR(agent->remaining_distance(), 2, 1e-4);
}

TEST_F(ServicesNavAgent, StandsStillWhenStoppedOrWithoutDestination) {
    world.step(0.1f);
    EXPECT_EQ(position(), Vector3());
    agent->is_stopped = true;
    agent->set_destination({10, 0, 0});
    world.step(0.1f);
    EXPECT_EQ(position(), Vector3());
    // No destination is set again here. A stopped agent keeps the one it was given and sets off as
    // soon as it is released.
    agent->is_stopped = false;
    world.step(0.1f);
    EXPECT_GT(position().x, 0);
}

TEST_F(ServicesNavAgent, FacesTheHorizontalDirectionOfMotion) {
    // The destination is as far up as it is forward, so a facing taken straight from the motion
    // would tilt the agent by 45 degrees.
    agent->set_destination({0, 10, 10});
    world.step(0.1f);
    const Vector3 forward = agent->transform().forward();
    EXPECT_NEAR(forward.y, 0, 1e-4);
    EXPECT_NEAR(forward.z, 1, 1e-4);
    EXPECT_GT(position().y, 0) << "the agent itself moves straight toward the point";
}

// Application --------------------------------------------------------------------------------------

TEST(ServicesApplication, OpensOnlyWebAndStoreLinks) {
    struct Case {
        std::string url;
        bool accepted;
    };
    // Accepted are http, https and market links, in upper or lower case. A bare scheme such as
    // "https:" is refused, and so is an address without a scheme.
    const std::vector<Case> table = {
        {"http://example.com/game", true},
        {"https://example.com/privacy", true},
        {"market://details?id=com.example.trains", true},
        {"HTTP://EXAMPLE.COM", true},
        {"file:///etc/passwd", false},
        {"javascript:alert(1)", false},
        {"", false},
        {"https:", false},
        {"example.com", false},
    };
    for (const auto& c : table) {
        SCOPED_TRACE(c.url);
        // The log is emptied for each case so that a refusal found below belongs to this link.
        quiet_log();
        engine::World world;
        EXPECT_EQ(world.application().open_url(c.url), c.accepted);
        const auto links = world.recorder().events("link");
        if (c.accepted) {
            EXPECT_EQ(world.application().opened(), std::vector<std::string>{c.url});
            ASSERT_EQ(links.size(), 1u);
            EXPECT_EQ(links[0].details["url"], c.url);
        } else {
            // A refused link leaves no trace in opened() or among the events, only a log line.
            EXPECT_TRUE(world.application().opened().empty());
            EXPECT_TRUE(links.empty());
            EXPECT_TRUE(engine::log().contains("refused to open link '" + c.url + "'"));
        }
    }
}

TEST(ServicesApplication, DesktopHandsTheLinkToXdgOpenAsOneArgument) {
    quiet_log();
    const auto bin = fresh_dir("xdg");
    const auto out = bin / "opened.txt";
    write_file(bin / "xdg-open", "#!/bin/sh\nprintf '%s\\n' \"$#\" \"$1\" > '" + out.string() + ".tmp' && mv '" + out.string() + ".tmp' '" +
                                     out.string() + "'\n");
    fs::permissions(bin / "xdg-open", fs::perms::owner_all);
    const char* old_path = std::getenv("PATH");
    // The folder goes in front of the old PATH, so this script is found before an installed
    // xdg-open. The rest stays because the script itself needs mv.
    ScopedEnv path("PATH", bin.string() + ":" + (old_path ? old_path : "/usr/bin:/bin"));

    engine::WorldOptions options;
    options.headless = false;
    engine::World world(options);
    // The link contains a space, quotes and characters with a meaning in a shell. If it went
    // through a command line it would be split or changed, and the count or the text below would
    // differ.
    const std::string url = "https://example.com/a b;touch pwned$(id)'\"&x=1";
    ASSERT_TRUE(world.application().open_url(url));

    // The script runs in a process of its own, so the test polls for its file for up to 1000 * 10
    // ms, about ten seconds.
    for (int i = 0; i < 1000 && !fs::exists(out); ++i) std::this_thread::sleep_for(std::chrono::milliseconds(10));
    ASSERT_TRUE(fs::exists(out)) << "xdg-open was not started";
    std::ifstream in(out);
    std::string count, argument;
    std::getline(in, count);
    std::getline(in, argument);
    EXPECT_EQ(count, "1");
    EXPECT_EQ(argument, url);
    EXPECT_FALSE(fs::exists(fs::current_path() / "pwned"));
    world.application().quit();
}

TEST(ServicesApplication, QuitIsRecorded) {
    quiet_log();
    engine::World world;
    EXPECT_FALSE(world.application().quit_requested());
    // Quitting sets a flag and records an event; the call returns, and ending the main loop is
    // left to the code that reads the flag.
    world.application().quit();
    EXPECT_TRUE(world.application().quit_requested());
    EXPECT_EQ(world.recorder().events("quit").size(), 1u);
}

TEST(ServicesRecorder, EventsFromAnotherThreadReachTheSinksOnTheOwningThreadAtTheNextFrame) {
    engine::Recorder recorder;
    std::vector<std::thread::id> sink_threads;
    std::vector<std::string> kinds;
    // Each sink call notes its thread, which later shows where delivery took place.
    recorder.add_sink([&](const engine::Event& e) {
        sink_threads.push_back(std::this_thread::get_id());
        kinds.push_back(e.kind);
    });
    recorder.set_clock(1.5f, 90);
    std::thread([&] {
        for (int i = 0; i < 100; ++i) recorder.record("ad", {{"i", i}});
    }).join();
    EXPECT_TRUE(sink_threads.empty());

    // Moving the clock starts the next frame and hands over the waiting events on the calling
    // thread.
    recorder.set_clock(1.6f, 91);
    ASSERT_EQ(kinds.size(), 100u);
    EXPECT_EQ(std::count(sink_threads.begin(), sink_threads.end(), std::this_thread::get_id()), 100);
    const auto events = recorder.events("ad");
    ASSERT_EQ(events.size(), 100u);
    EXPECT_EQ(events.back().details["i"], 99);
    EXPECT_EQ(events.back().frame, 90);  // stamped with the frame in which they were recorded
    // An event recorded on the owning thread reaches the sinks at once, without waiting for the
    // clock.
    recorder.record("quit", {});
    EXPECT_EQ(kinds.back(), "quit");
}

TEST(ServicesAndroidBridge, ShareIntentCallsAreRecordedWithRealConstants) {
    engine::AndroidBridge bridge;
    const std::string intent_class = "android.content.Intent";
    auto intent = bridge.create(intent_class);
    intent.call("setAction", {bridge.get_static(intent_class, "ACTION_SEND")});
    intent.call("putExtra", {bridge.get_static(intent_class, "EXTRA_SUBJECT"), "Trains"});
    intent.call("putExtra", {bridge.get_static(intent_class, "EXTRA_TEXT"), "Play it"});
    // A constant that the bridge does not know comes back as its own name.
    EXPECT_EQ(bridge.get_static(intent_class, "FLAG_UNKNOWN"), "FLAG_UNKNOWN");
    auto activity = bridge.get_static_object("com.unity3d.player.UnityPlayer", "currentActivity", "android.app.Activity");
    // The third argument names the class of the returned object, which gets an id of its own.
    auto chooser = activity.call("createChooser", {"Share"}, intent_class);

    EXPECT_EQ(intent.class_name(), intent_class);
    EXPECT_EQ(activity.class_name(), "android.app.Activity");
    EXPECT_EQ(chooser.class_name(), intent_class);
    EXPECT_NE(chooser.id(), intent.id());

    // Arguments are evaluated before the call that takes them, so each "<static>" entry stands in
    // front of its setAction or putExtra. Creating an object is listed as "<init>".
    const std::vector<std::pair<std::string, std::vector<std::string>>> expected = {
        {"<init>", {}},
        {"<static>", {"ACTION_SEND"}},
        {"setAction", {"android.intent.action.SEND"}},
        {"<static>", {"EXTRA_SUBJECT"}},
        {"putExtra", {"android.intent.extra.SUBJECT", "Trains"}},
        {"<static>", {"EXTRA_TEXT"}},
        {"putExtra", {"android.intent.extra.TEXT", "Play it"}},
        {"<static>", {"FLAG_UNKNOWN"}},
        {"<static>", {"currentActivity"}},
        {"createChooser", {"Share"}},
    };
    const auto& calls = bridge.calls();
    // The sizes must agree before the loop, which uses one index for both lists.
    ASSERT_EQ(calls.size(), expected.size());
    for (std::size_t i = 0; i < calls.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(calls[i].method, expected[i].first);
        EXPECT_EQ(calls[i].arguments, expected[i].second);
    }
    EXPECT_EQ(calls[2].class_name, intent_class);
    // A call is listed under the class of the object it was made on, here the activity, not under
    // the class it returns.
    EXPECT_EQ(calls.back().class_name, "android.app.Activity");
}

// Random -------------------------------------------------------------------------------------------

TEST(ServicesRandom, IntegerRangeExcludesTheUpperBound) {
    engine::Random random(7);
    std::set<int> seen;
    for (int i = 0; i < 10000; ++i) {
        const int v = random.range(0, 3);
        ASSERT_GE(v, 0);
        ASSERT_LT(v, 3);
        seen.insert(v);
    }
    EXPECT_EQ(seen, (std::set<int>{0, 1, 2}));
    // An empty range returns its lower bound, and so does a reversed one such as (5, 2). Callers
    // that pick an index from an empty list thus get the lower bound and must check the size
    // themselves.
    EXPECT_EQ(random.range(5, 5), 5);
    EXPECT_EQ(random.range(5, 2), 5);
    EXPECT_EQ(random.range(-3, -2), -3);
}

TEST(ServicesRandom, FloatRangeIncludesBothBounds) {
    engine::Random random(7);
    for (int i = 0; i < 10000; ++i) {
        const float v = random.value();
        ASSERT_GE(v, 0.0f);
        ASSERT_LE(v, 1.0f);
    }
    EXPECT_EQ(random.range(1.0f, 1.0f), 1.0f);
    // Between 1 and the next larger float there is no other value, so only the two bounds can be
    // drawn. That makes it possible to see the upper bound, which would hardly ever turn up in a
    // wide range.
    const float next = std::nextafter(1.0f, 2.0f);
    std::set<float> seen;
    for (int i = 0; i < 1000; ++i) {
        const float v = random.range(1.0f, next);
        ASSERT_TRUE(v == 1.0f || v == next) << v;
        seen.insert(v);
    }
    EXPECT_EQ(seen.size(), 2u);
}

TEST(ServicesRandom, SameSeedGivesTheSameSequence) {
    engine::Random a(42), b(42), c(43);
    std::vector<float> sa, sb, sc;
    for (int i = 0; i < 100; ++i) {
        // Float and integer draws are mixed, so both kinds must follow from the seed.
        sa.push_back(a.range(0.0f, 100.0f) + static_cast<float>(a.range(0, 1000)));
        sb.push_back(b.range(0.0f, 100.0f) + static_cast<float>(b.range(0, 1000)));
        sc.push_back(c.range(0.0f, 100.0f) + static_cast<float>(c.range(0, 1000)));
    }
    EXPECT_EQ(sa, sb);
    EXPECT_NE(sa, sc);
    // Seeding again restarts the sequence from its first value, whatever was drawn before.
    a.seed(42);
    EXPECT_EQ(a.range(0.0f, 100.0f) + static_cast<float>(a.range(0, 1000)), sa[0]);
}

// Recorder and main-thread queue -------------------------------------------------------------------

TEST(ServicesRecorder, StampsTheClockAndCallsSinksOutsideTheLock) {
    engine::Recorder recorder;
    std::vector<std::size_t> seen_sizes;
    recorder.add_sink([&](const engine::Event& e) {
        seen_sizes.push_back(recorder.events().size());  // would deadlock under the lock
        // The kind is checked because a sink that recorded an event for each event would call
        // itself without end.
        if (e.kind == "ad") recorder.record("log", {{"text", "from a sink"}});
    });
    recorder.set_clock(1.5f, 90);
    recorder.record("ad", {{"call", "show"}});
    recorder.set_clock(2.0f, 120);
    recorder.record("quit", json::object());

    const auto all = recorder.events();
    ASSERT_EQ(all.size(), 3u);
    // The nested "log" event comes second: "ad" was already stored when its sink ran. It carries
    // the clock of the moment of recording, not the later one.
    EXPECT_EQ(all[0].kind, "ad");
    EXPECT_EQ(all[0].t, 1.5f);
    EXPECT_EQ(all[0].frame, 90);
    EXPECT_EQ(all[1].kind, "log");
    EXPECT_EQ(all[2].frame, 120);
    EXPECT_EQ(recorder.events("ad").size(), 1u);
    // An event is stored before its sinks run. The sink sees 1 event for "ad", 2 for the "log" it
    // records itself, and 3 for "quit".
    EXPECT_EQ(seen_sizes, (std::vector<std::size_t>{1, 2, 3}));
    recorder.clear();
    EXPECT_TRUE(recorder.events().empty());
}

TEST(ServicesMainThreadQueue, RunsWorkFromManyThreadsInPostingOrder) {
    engine::MainThreadQueue queue;
    constexpr int threads = 4, per_thread = 500;
    std::vector<std::pair<int, int>> ran;  // touched only by run_pending on this thread
    std::vector<std::thread> posters;
    posters.reserve(threads);
    for (int t = 0; t < threads; ++t)
        posters.emplace_back([&, t] {
            // The numbers t and i are copied into the work, since the loop has moved on by the
            // time it runs. The list is taken by reference and outlives the queue's run.
            for (int i = 0; i < per_thread; ++i) queue.post([&ran, t, i] { ran.emplace_back(t, i); });
        });
    // All posting is finished here, so the queue must hold 4 * 500 = 2000 entries.
    for (auto& p : posters) p.join();
    EXPECT_TRUE(ran.empty()) << "work runs only on run_pending";
    EXPECT_FALSE(queue.empty());

    queue.run_pending();
    ASSERT_EQ(ran.size(), static_cast<std::size_t>(threads * per_thread));
    // Threads may interleave in any way, but the work of each one must run in its own order.
    // next[t] holds the number expected from thread t, from 0 to 499.
    std::vector<int> next(threads, 0);
    for (const auto& [t, i] : ran) {
        ASSERT_EQ(i, next[t]) << "thread " << t;
        ++next[t];
    }
    EXPECT_TRUE(queue.empty());
}

TEST(ServicesMainThreadQueue, FailingWorkIsLoggedAndLaterWorkStillRuns) {
    quiet_log();
    engine::MainThreadQueue queue;
    int done = 0;
    queue.post([] { throw std::runtime_error("callback exploded"); });
    queue.post([&] {
        ++done;
        // This work is posted during a run and waits for the next one: done is 1 after the first
        // run and 1 + 10 = 11 after the second. Work that posts itself again therefore cannot keep
        // a run from ending.
        queue.post([&] { done += 10; });
    });
    queue.run_pending();
    EXPECT_EQ(done, 1) << "work posted while running waits for the next run";
    EXPECT_TRUE(engine::log().contains("callback exploded"));
    queue.run_pending();
    EXPECT_EQ(done, 11);
}

// Assets -------------------------------------------------------------------------------------------

TEST(ServicesAssets, ShippedTablesLoadAndMaterialsAreShared) {
    engine::AssetDatabase assets(TRAINSIM_ASSETS_DIR);
    auto horn = assets.clip("horn");
    ASSERT_NE(horn, nullptr);
    EXPECT_EQ(horn->length, 2.0f);
    auto sky = assets.material("Sky_Grass");
    ASSERT_NE(sky, nullptr);
    EXPECT_EQ(sky->main_texture, "sky_grass");
    // Asking twice gives the same object and not an equal copy.
    EXPECT_EQ(assets.material("Sky_Grass"), sky);
    EXPECT_EQ(assets.clip("no_such_clip"), nullptr);

    // Adding a name that already exists changes the shared material in place, so scenes holding it
    // need no new lookup.
    assets.add_material({"Sky_Grass", "meadow"});
    EXPECT_EQ(sky->main_texture, "meadow") << "references already handed out see the change";
}

TEST(ServicesAssets, MissingTablesAreEmptyAndMalformedOnesNameTheFile) {
    const auto root = fresh_dir("tables");
    // A missing table is no error; lookups in it just return null.
    engine::AssetDatabase empty(root);
    EXPECT_EQ(empty.clip("horn"), nullptr);
    EXPECT_EQ(empty.material("Ground"), nullptr);

    // The cases are broken JSON, a list that is a number, a clip without length, a name that is
    // not text, a bare list at the top level, and a material without a name.
    const std::vector<std::pair<std::string, std::string>> table = {
        {"audio/clips.json", "{"},
        {"audio/clips.json", R"({"clips": 3})"},
        {"audio/clips.json", R"({"clips": [{"name": "horn"}]})"},
        {"audio/clips.json", R"({"clips": [{"name": 1, "length": 2}]})"},
        {"materials.json", R"([{"name": "Ground"}])"},
        {"materials.json", R"({"materials": [{"main_texture": "ground"}]})"},
    };
    for (const auto& [file, text] : table) {
        SCOPED_TRACE(file + ": " + text);
        // Each case gets an empty folder, otherwise a broken clips file would still be there when
        // the materials file is tested.
        const auto dir = fresh_dir("malformed");
        write_file(dir / file, text);
        try {
            // The tables are read in the constructor, so a bad file is noticed when the database
            // is created and not at the first lookup.
            engine::AssetDatabase assets(dir);
            ADD_FAILURE() << "no error";
        } catch (const std::runtime_error& e) {
            EXPECT_NE(std::string(e.what()).find(fs::path(file).filename().string()), std::string::npos) << e.what();
        }
    }
}

class ServicesAssetsPrefab : public ::testing::Test {
protected:
    void SetUp() override {
        const auto base = fresh_dir("prefabs");
        // The asset folder lies one level below the base, so that names with two parent steps
        // still end inside the test's own folder.
        root = base / "assets";
        write_file(root / "prefabs" / "car.json", R"({"name": "car"})");
        write_file(root / "prefabs" / "stations" / "halt.json", R"({"name": "halt"})");
        write_file(root / "prefabs" / "a..b.json", R"({"name": "dots"})");
        write_file(root / "prefabs" / "broken.json", "{");
        // What a traversing name would reach.
        write_file(root / "x.json", R"({"secret": true})");
        // The targets really exist: "../x" leads from prefabs to assets/x.json and "../../x" to
        // this file. A null result therefore means that the name was refused, not that nothing was
        // found.
        write_file(base / "x.json", R"({"secret": true})");
    }
    fs::path root;
};

TEST_F(ServicesAssetsPrefab, LoadsOnceFromAnyThread) {
    engine::AssetDatabase assets(root);
    std::vector<engine::PrefabRef> got(4);
    std::vector<std::thread> threads;
    // Each thread writes only its own slot of a vector that was sized beforehand, so the test
    // itself needs no lock.
    for (std::size_t i = 0; i < got.size(); ++i) threads.emplace_back([&, i] { got[i] = assets.prefab("car"); });
    for (auto& t : threads) t.join();
    ASSERT_NE(got[0], nullptr);
    EXPECT_EQ(got[0]->name, "car");
    EXPECT_EQ(got[0]->data["name"], "car");
    // Pointers are compared: all four threads must get the same object even if they ask at the
    // same moment.
    for (const auto& p : got) EXPECT_EQ(p, got[0]);

    ASSERT_NE(assets.prefab("stations/halt"), nullptr);
    // A prefab is named by its path below the folder, not by the name "halt" in its data.
    EXPECT_EQ(assets.prefab("stations/halt")->name, "stations/halt");
    EXPECT_NE(assets.prefab("a..b"), nullptr) << "dots inside a name are not a parent segment";
    EXPECT_EQ(assets.prefab("missing"), nullptr);
    // A missing prefab gives null but a malformed one throws, so a typing error in a file is not
    // mistaken for an absent file.
    EXPECT_THROW((void)assets.prefab("broken"), std::runtime_error);
}

TEST_F(ServicesAssetsPrefab, RefusesNamesLeavingThePrefabFolder) {
    engine::AssetDatabase assets(root);
    // An absolute path needs its own case: joining one to a folder with std::filesystem drops the
    // folder, and the result would point straight at the file.
    const auto outside = (root / "x").string();
    // The last entry is passed as c_str() because the elements of a braced list in a loop must all
    // have the same type.
    for (const std::string name : {"../x", "stations/../../x", "../../x", "..", "/etc/passwd", outside.c_str()}) {
        SCOPED_TRACE(name);
        EXPECT_EQ(assets.prefab(name), nullptr);
    }
}

TEST(ServicesAssets, DefaultRootPrefersTheEnvironment) {
    // The folder need not exist, since only the path is compared. The old value returns at the end
    // of the test.
    ScopedEnv env("TRAINSIM_ASSETS", "/opt/trainsim/assets");
    EXPECT_EQ(engine::AssetDatabase::default_root(), fs::path("/opt/trainsim/assets"));
}

}  // namespace
