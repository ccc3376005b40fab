// Scene files: building from data, strict errors, loading by name and index at the end of the frame,
// reload, background loading, the loaded notification and prefabs.

#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <thread>
#include <vector>

#include <unistd.h>

#include <nlohmann/json.hpp>

#include "platform/engine/physics.h"
#include "platform/engine/scene_builder.h"
#include "platform/engine/scenes.h"
#include "platform/engine/strict_json.h"
#include "probe.h"
#include "support/temp_assets.h"

namespace {

namespace fs = std::filesystem;
using engine::GameObject;
using engine::Ref;
using engine::SceneData;
using engine_test::CoreTest;
using engine_test::errors;
using engine_test::journal;
using engine_test::Lines;
using engine_test::lines_of;
using engine_test::Probe;
using nlohmann::json;

// Building from data --------------------------------------------------------------------------------

class SceneBuild : public CoreTest {};

// Loads one scene that covers nesting, inactive objects, disabled components and references in
// both directions of the list. References go by `id`, while `find_path` goes by `name` and follows
// the parent chain.
TEST_F(SceneBuild, BuildsObjectsTheirPlacementFieldsAndReferences) {
    const json scene = json::parse(R"({
      "name": "Yard",
      "objects": [
        { "id": "signal", "name": "Signal", "tag": "Signal", "position": [1, 2, 3],
          "components": [ { "type": "Probe", "fields": {
              "count": 4, "speed": 2, "flag": true, "label": "sig", "items": [3, 1],
              "other": { "ref": "lamp" }, "peer": { "ref": "lamp", "index": 1 } } } ] },
        { "id": "lamp", "name": "Lamp", "parent": "signal", "active": false,
          "components": [ { "type": "Probe", "enabled": false, "fields": { "other": null, "peer": { "ref": "lamp" } } },
                          { "type": "Probe", "fields": { "label": "second" } } ] },
        { "id": "post", "name": "Post",
          "components": [ { "type": "BoxCollider", "fields": { "is_trigger": true, "size": [1, 2, 3] } } ] }
      ] })");
    // The three values are the scene's name, the file name used in messages and the parsed
    // document.
    ASSERT_TRUE(world.scenes().load_data({"Yard", "yard.json", scene}));
    EXPECT_EQ(world.scenes().active_name(), "Yard");
    EXPECT_TRUE(errors().empty());

    auto signal = world.find_path("Signal");
    // The path lookup has to find Lamp even though it is inactive.
    auto lamp = world.find_path("Signal/Lamp");
    ASSERT_TRUE(signal && lamp);
    EXPECT_EQ(signal->tag(), "Signal");
    EXPECT_EQ(signal->transform().position(), (engine::Vector3{1, 2, 3}));
    EXPECT_FALSE(lamp->active_self());

    auto p = signal->get_component<Probe>();
    EXPECT_EQ(p->count, 4);
    EXPECT_FLOAT_EQ(p->speed, 2) << "an integer is a number";
    EXPECT_TRUE(p->flag);
    EXPECT_EQ(p->label, "sig");
    EXPECT_EQ(p->items, (std::vector<int>{3, 1}));
    EXPECT_EQ(p->other, lamp) << "a reference to an object listed later";
    const auto lamp_probes = lamp->get_components<Probe>();
    // An ASSERT, because the lines below index element 1 and must not run on a shorter list.
    ASSERT_EQ(lamp_probes.size(), 2u);
    EXPECT_EQ(p->peer, lamp_probes[1]) << "the second component of the type";
    EXPECT_EQ(lamp_probes[0]->peer, lamp_probes[0]) << "without an index, the first";
    EXPECT_FALSE(lamp_probes[0]->enabled());
    // An explicit null in the data is accepted and leaves the reference empty.
    EXPECT_FALSE(lamp_probes[0]->other);

    auto box = world.find_path("Post")->get_component<engine::BoxCollider>();
    ASSERT_TRUE(box);
    EXPECT_TRUE(box->is_trigger) << "a field of the base type";
    EXPECT_EQ(box->size, (engine::Vector3{1, 2, 3}));
}

// Strict errors -------------------------------------------------------------------------------------

json faulty_base() {
    // Valid as it stands, so an error can come only from the one change a case makes. First
    // precedes Box, which lets a duplicate id be blamed on Box, and Bare has a component that is
    // not a Probe, for the reference of the wrong type.
    return json::parse(R"({ "objects": [
        { "id": "first", "name": "First", "components": [ { "type": "Probe" } ] },
        { "id": "box", "name": "Box", "components": [ { "type": "Probe", "fields": {} } ] },
        { "id": "plain", "name": "Bare", "components": [ { "type": "Plain" } ] } ] })");
}

// One way to break the valid scene. `name` becomes the test's suffix, so it has to be unique and
// usable as an identifier.
struct FaultCase {
    const char* name;
    std::function<void(json& box)> spoil;  // given the "Box" object record
    std::vector<std::string> named;        // every one appears in the one error line
};

class SceneFault : public CoreTest, public ::testing::WithParamInterface<FaultCase> {};

// Runs once per fault. A good scene is loaded first, then a spoiled one is refused, and the good
// one must keep its name, objects and hooks. Checking for exactly one error also rules out
// follow-on messages from the same fault.
TEST_P(SceneFault, FailsWithOneMessageAndLeavesTheCurrentSceneAsItWas) {
    const json before = json::parse(R"({ "objects": [ { "id": "k", "name": "Keeper", "components": [ { "type": "Probe" } ] } ] })");
    ASSERT_TRUE(world.scenes().load_data({"Before", "before.json", before}));
    auto keeper = world.find_path("Keeper");
    // Lets Keeper start and update once, so its start line is cleared below and its update count
    // stands at 1 before the bad load.
    frames(1);
    journal().clear();
    engine::log().clear();

    json scene = faulty_base();
    // Index 1 is Box; the edit is made in place in this test's own copy of the scene.
    GetParam().spoil(scene["objects"][1]);
    EXPECT_FALSE(world.scenes().load_data({"Bad", "scenes/bad.json", scene}));

    EXPECT_EQ(world.scenes().active_name(), "Before");
    EXPECT_TRUE(keeper);
    // Only Keeper counts, so nothing half built from the bad scene, such as First, was left
    // behind.
    EXPECT_EQ(world.object_count(), 1u);
    EXPECT_TRUE(journal().empty()) << "no hook ran, on the old scene or the new";
    const Lines errs = errors();
    // Stops here on any other count, since the checks below read `errs[0]`.
    ASSERT_EQ(errs.size(), 1u);
    EXPECT_NE(errs[0].find("scenes/bad.json"), std::string::npos) << errs[0];
    for (const auto& part : GetParam().named)
        EXPECT_NE(errs[0].find(part), std::string::npos) << "missing '" << part << "' in: " << errs[0];

    frames(1);
    // An ordinary frame adds no line, as Keeper's `trace_frames` is off and its start is long
    // past. A second awake or start would show up here.
    EXPECT_EQ(lines_of("Keeper."), Lines{}) << "the old scene runs on";
    // One update before the failed load and one after it: the same component kept running and was
    // not rebuilt.
    EXPECT_EQ(keeper->get_component<Probe>()->updates, 2);
}

// Returns a reference into the document, so assigning through it edits the scene itself. It relies
// on Box having a first component with a `fields` object.
json& fields(json& box) { return box["components"][0]["fields"]; }

INSTANTIATE_TEST_SUITE_P(
    Faults, SceneFault,
    ::testing::Values(
        FaultCase{"UnknownComponentType",
                  [](json& b) {
                      // Box keeps its valid Probe, so the error must come from this second
                      // component.
                      b["components"].push_back({{"type", "Nope"}});
                  },
                  {"object 'Box'", "Nope", "unknown component type"}},
        FaultCase{"UnknownField", [](json& b) { fields(b)["nope"] = 1; }, {"object 'Box'", "Probe", "field 'nope'", "unknown field"}},
        FaultCase{"TextForAnInteger",
                  [](json& b) { fields(b)["count"] = "three"; },
                  {"object 'Box'", "field 'count'", "expected an integer", "\"three\""}},
        FaultCase{
            "FractionForAnInteger", [](json& b) { fields(b)["count"] = 1.5; }, {"object 'Box'", "field 'count'", "expected an integer"}},
        FaultCase{"NumberForABoolean", [](json& b) { fields(b)["flag"] = 1; }, {"object 'Box'", "field 'flag'", "expected a boolean"}},
        FaultCase{"BadArrayElement",
                  [](json& b) {
                      // The braces make a JSON array here, because the first item is not a string.
                      // Element 0 is a valid integer, so the message has to count from zero to
                      // name element 1.
                      fields(b)["items"] = {1, "x"};
                  },
                  {"object 'Box'", "field 'items'", "element 1"}},
        FaultCase{"ShortPosition",
                  [](json& b) {
                      // One number short of the three a position needs.
                      b["position"] = {1, 2};
                  },
                  {"object 'Box'", "field 'position'", "3 numbers"}},
        FaultCase{"TextForAReference", [](json& b) { fields(b)["other"] = "first"; }, {"object 'Box'", "field 'other'", "reference"}},
        FaultCase{"DanglingReference",
                  [](json& b) {
                      // The double braces matter: they make the object {"ref": "ghost"}, whereas
                      // single braces would make an array of two strings.
                      fields(b)["other"] = {{"ref", "ghost"}};
                  },
                  {"object 'Box'", "field 'other'", "dangling", "ghost"}},
        FaultCase{"ReferenceToAnObjectWithoutTheComponent",
                  [](json& b) {
                      // The target exists but holds no Probe. The reference uses the id "plain",
                      // and the message is expected to give the object's name, "Bare".
                      fields(b)["peer"] = {{"ref", "plain"}};
                  },
                  {"object 'Box'", "field 'peer'", "Bare"}},
        FaultCase{"ComponentIndexOutOfRange",
                  [](json& b) {
                      // Box refers to itself and has one Probe, at index 0, so 1 is the first
                      // index out of range.
                      fields(b)["peer"] = {{"ref", "box"}, {"index", 1}};
                  },
                  {"object 'Box'", "field 'peer'", "no index 1"}},
        FaultCase{"NegativeComponentIndex",
                  [](json& b) {
                      // Must be refused as an index, not wrapped round to a large unsigned number
                      // or treated as absent.
                      fields(b)["peer"] = {{"ref", "box"}, {"index", -1}};
                  },
                  {"object 'Box'", "field 'peer'", "index"}},
        FaultCase{"DanglingParent", [](json& b) { b["parent"] = "ghost"; }, {"object 'Box'", "field 'parent'", "ghost"}},
        FaultCase{"UnknownObjectKey", [](json& b) { b["colour"] = "red"; }, {"object 'Box'", "colour"}},
        FaultCase{"DuplicateId", [](json& b) { b["id"] = "first"; }, {"object 'Box'", "duplicate", "first"}}),
    [](const auto& info) { return std::string(info.param.name); });

// A file's keys come in any order; the message names the first unknown one in key order, for
// records and components alike, as it does for data made in code.
TEST_F(SceneBuild, AFilesFirstUnknownKeyInKeyOrderIsNamed) {
    // In both texts "zeta" comes first in the file and "beta" first in key order, so a reader that
    // reported keys in file order would fail. The first case puts them on an object record, the
    // second on a component.
    const std::pair<const char*, const char*> cases[] = {
        {R"({"objects": [{"zeta": 1, "id": "a", "beta": 2}]})", "unknown key 'beta'"},
        {R"({"objects": [{"id": "a", "components": [{"zeta": 1, "type": "Probe", "beta": 2}]}]})", "unknown key 'beta'"},
    };
    for (const auto& [text, named] : cases) {
        engine::log().clear();
        // The tape carries the document here, so the plain JSON value passed beside it is left
        // empty.
        const auto tape = std::make_shared<const engine::JsonTape>(engine::strict_json::read_tape(text, "keys.json"));
        EXPECT_FALSE(world.scenes().load_data({"Keys", "keys.json", {}, tape})) << text;
        const Lines errs = errors();
        ASSERT_EQ(errs.size(), 1u) << text;
        EXPECT_NE(errs[0].find(named), std::string::npos) << errs[0];
    }
}

// Calls the parser directly, without a world. Both a truncated file and an absent one must surface
// as SceneError.
TEST(SceneFile, MalformedOrMissingJsonNamesTheFile) {
    // The process id keeps test processes that run at the same time out of each other's folder.
    const fs::path dir = fs::temp_directory_path() / ("trainsim-parse-" + std::to_string(::getpid()));
    fs::create_directories(dir);
    const fs::path file = dir / "broken.json";
    // The stream is a temporary, closed at the end of this statement, so the text is on disk
    // before the parser opens the file.
    std::ofstream(file) << R"({ "objects": [ { "id": "a", )";
    try {
        (void)engine::parse_scene_file(file, "Broken");
        // Reached only if parsing returned normally; without it a silent success would pass the
        // test.
        ADD_FAILURE() << "no throw";
    } catch (const engine::SceneError& e) {
        const std::string what = e.what();
        EXPECT_NE(what.find(file.string()), std::string::npos) << what;
        EXPECT_NE(what.find("malformed JSON"), std::string::npos) << what;
    }
    EXPECT_THROW((void)engine::parse_scene_file(dir / "missing.json", "Missing"), engine::SceneError);
    // EXPECT failures do not return from the test, so the folder is still removed after one.
    fs::remove_all(dir);
}

// Scene files in an assets folder ---------------------------------------------------------------------

/// An assets folder of its own: a build list of Intro, Level and Broken, and a Crate prefab.
struct TempAssets : support::TempAssets {
    TempAssets() : support::TempAssets("assets") {
        // A scene's position here is its build index: Intro 0, Level 1, Broken 2. The tests below
        // use these numbers directly.
        write("scenes/build.json", R"({ "scenes": ["Intro", "Level", "Broken"] })");
        write("scenes/Intro.json", R"({ "objects": [
            { "id": "gate", "name": "Gate", "components": [ { "type": "Probe", "fields": { "label": "intro", "trace_frames": true } } ] } ] })");
        // Builds three objects: Track, the crate's root and the lid from the prefab. The record's
        // name and position replace those of the prefab's root.
        write("scenes/Level.json", R"({ "objects": [
            { "id": "track", "name": "Track", "components": [ { "type": "Probe", "fields": { "label": "level" } } ] },
            { "id": "crate", "prefab": "Crate", "name": "Crate A", "position": [5, 0, 0] } ] })");
        // Cut off on purpose, so the scene is found in the build list but fails when its text is
        // parsed.
        write("scenes/Broken.json", R"({ "objects": [ )");
        // The ids are local to the prefab: "lid" is resolved inside each copy, which lets several
        // copies stand in one scene.
        write("prefabs/Crate.json", R"({ "objects": [
            { "id": "root", "name": "Crate",
              "components": [ { "type": "Probe", "fields": { "label": "crate", "other": { "ref": "lid" } } } ] },
            { "id": "lid", "name": "Lid", "parent": "root", "position": [0, 1, 0] } ] })");
    }
};

// Has its own world instead of the one in CoreTest, which is built without options and so cannot
// be pointed at the temporary folder.
class SceneFiles : public ::testing::Test {
protected:
    SceneFiles() {
        engine_test::register_test_types();
        engine::log().set_terminal(false);
        engine::log().clear();
        journal().clear();
        world.scenes().add_loaded_listener([this](const std::string& name) { loaded.push_back(name); });
    }
    void frames(int n) {
        for (int i = 0; i < n; ++i) world.step(1.0f / 60);
    }

    // Must stay above `world`: members are built in declaration order, and the world takes its
    // options from this folder. Destruction runs in reverse, so the folder also outlasts the
    // world.
    TempAssets assets;
    engine::World world{assets.options()};
    Lines loaded;  // names the scene-loaded listener heard
};

TEST_F(SceneFiles, TheBuildListOrdersTheScenes) {
    EXPECT_EQ(world.scenes().build_list(), (Lines{"Intro", "Level", "Broken"}));
    EXPECT_EQ(world.scenes().build_index("Level"), 1);
    // A name outside the list gives -1, not an error.
    EXPECT_EQ(world.scenes().build_index("Nowhere"), -1);
}

// Checks that `load()` called from inside an update only files a request. The running frame
// completes on the old scene, and the swap follows.
TEST_F(SceneFiles, ALoadRequestedDuringAFrameReplacesTheSceneAtItsEnd) {
    ASSERT_TRUE(world.scenes().load_now("Intro"));
    auto gate = world.find_path("Gate");
    gate->get_component<Probe>()->on_update = [this](Probe&) { world.scenes().load("Level"); };
    // Drops Intro's awake and on_enable, so the expected list begins with its start.
    journal().clear();

    world.step(1.0f / 60);
    EXPECT_FALSE(gate);
    EXPECT_EQ(world.scenes().active_name(), "Level");
    EXPECT_EQ(world.scenes().active_index(), 1);
    // Intro still gets its late_update and is fully torn down before Level's first awake. Level
    // has no start lines yet, as those wait for the next frame, and the lid is silent because it
    // has no component.
    EXPECT_EQ(journal(), (Lines{"intro.start", "intro.update", "intro.late_update", "intro.on_disable", "intro.on_destroy", "level.awake",
                                "level.on_enable", "crate.awake", "crate.on_enable"}));
    EXPECT_EQ(loaded, (Lines{"Intro", "Level"}));
}

TEST_F(SceneFiles, LoadByIndexAndReloadBuildTheSceneAnew) {
    // Index 1 is Level. No scene is active yet, so the name stays empty until the frame ends.
    world.scenes().load(1);
    EXPECT_TRUE(world.scenes().active_name().empty()) << "not before the end of the frame";
    frames(1);
    ASSERT_EQ(world.scenes().active_name(), "Level");
    auto track = world.find_path("Track");
    ASSERT_TRUE(track);
    // Kept by value, because the reference to the old Track goes empty on reload.
    const auto first_id = track->id();
    // A runtime change that the file does not contain, so finding 0 after the reload proves the
    // object was rebuilt and not kept.
    track->get_component<Probe>()->count = 9;

    world.scenes().reload();
    frames(1);
    EXPECT_FALSE(track);
    auto again = world.find_path("Track");
    ASSERT_TRUE(again);
    EXPECT_NE(again->id(), first_id);
    EXPECT_EQ(again->get_component<Probe>()->count, 0) << "read from the file again";
    EXPECT_EQ(loaded, (Lines{"Level", "Level"}));
    // Track, the crate and its lid. Six would mean the old scene's objects had survived the
    // reload.
    EXPECT_EQ(world.object_count(), 3u);
}

TEST_F(SceneFiles, AnUnknownSceneIsLoggedAndChangesNothing) {
    ASSERT_TRUE(world.scenes().load_now("Intro"));
    world.scenes().load("Nowhere");
    // The list has three entries, so 7 lies past its end and -1 before its start.
    world.scenes().load(7);
    world.scenes().load(-1);
    frames(1);
    EXPECT_EQ(world.scenes().active_name(), "Intro");
    // One error for each of the three requests, so a later bad request does not hide an earlier
    // one.
    EXPECT_EQ(errors().size(), 3u);
    EXPECT_EQ(loaded, (Lines{"Intro"}));
}

TEST_F(SceneFiles, AFileThatFailsLeavesTheSceneAndNamesTheFile) {
    ASSERT_TRUE(world.scenes().load_now("Intro"));
    // Tries both routes to the same bad file. `load_now` reports failure through its result, while
    // `load` can report only through the log, so two errors are expected in all.
    EXPECT_FALSE(world.scenes().load_now("Broken"));
    world.scenes().load("Broken");
    frames(1);
    EXPECT_EQ(world.scenes().active_name(), "Intro");
    EXPECT_TRUE(world.find_path("Gate"));
    const Lines errs = errors();
    ASSERT_EQ(errs.size(), 2u);
    for (const auto& e : errs) EXPECT_NE(e.find("Broken.json"), std::string::npos) << e;
    EXPECT_EQ(loaded, (Lines{"Intro"}));
}

TEST_F(SceneFiles, ASceneObjectBuiltFromAPrefabGetsItsOwnTree) {
    ASSERT_TRUE(world.scenes().load_now("Level"));
    auto crate = world.find_path("Crate A");
    ASSERT_TRUE(crate);
    EXPECT_EQ(crate->transform().position(), (engine::Vector3{5, 0, 0}));
    auto lid = world.find_path("Crate A/Lid");
    ASSERT_TRUE(lid);
    // `position()` is in world space: the crate at (5, 0, 0) plus the lid's local (0, 1, 0).
    EXPECT_EQ(lid->transform().position(), (engine::Vector3{5, 1, 0}));
    EXPECT_EQ(crate->get_component<Probe>()->other, lid);
}

TEST_F(SceneFiles, InstantiatingAPrefabBuildsItAtThePlaceGiven) {
    auto prefab = world.assets().prefab("Crate");
    ASSERT_TRUE(prefab);
    auto a = world.instantiate(prefab, {1, 2, 3});
    auto b = world.instantiate(prefab, {-1, 0, 0});
    // No frame has been stepped, so awake and on_enable must have run inside each `instantiate`
    // call, the first copy finishing before the second begins.
    EXPECT_EQ(lines_of("crate."), (Lines{"crate.awake", "crate.on_enable", "crate.awake", "crate.on_enable"}));
    ASSERT_TRUE(a && b);
    EXPECT_EQ(a->name, "Crate");
    EXPECT_EQ(a->transform().position(), (engine::Vector3{1, 2, 3}));
    EXPECT_EQ(b->transform().position(), (engine::Vector3{-1, 0, 0}));
    // Each copy must refer to its own lid; a reference shared between copies would fail one of
    // these two checks.
    EXPECT_EQ(a->get_component<Probe>()->other, Ref<GameObject>(a->find_child("Lid")->ref()));
    EXPECT_EQ(b->get_component<Probe>()->other, Ref<GameObject>(b->find_child("Lid")->ref()));
    // The lid's local (0, 1, 0) is added to the place given for the root, (-1, 0, 0).
    EXPECT_EQ(b->find_child("Lid")->transform().position(), (engine::Vector3{-1, 1, 0}));

    // Looking up an unknown prefab yields an empty reference, and the failure comes only when an
    // empty one is instantiated.
    EXPECT_FALSE(world.assets().prefab("Nowhere"));
    EXPECT_THROW(world.instantiate(engine::PrefabRef{}), engine::NullReferenceError);
}

// Background loading ----------------------------------------------------------------------------------

/// Steps frames until `done` holds, for at most about two seconds of wall time.
bool step_until(engine::World& world, const std::function<bool()>& done) {
    // `done` is tested before each step, so no frame runs if it already holds. The 1 ms sleep
    // gives background work time to proceed; 2000 rounds of it make the limit.
    for (int i = 0; i < 2000 && !done(); ++i) {
        world.step(1.0f / 60);
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    // Asked once more, so success on the very last step still counts, and a timeout returns false.
    return done();
}

TEST_F(SceneFiles, ABackgroundLoadWaitsForActivationAndReportsProgress) {
    ASSERT_TRUE(world.scenes().load_now("Intro"));
    auto handle = world.scenes().load_async(1);
    ASSERT_TRUE(handle);
    // No frame has run since the request, so the handle cannot have finished yet.
    EXPECT_FALSE(handle->is_done());
    EXPECT_LT(handle->progress(), 0.9f);
    // Has to be set before the first step, or the scene could activate as soon as it is ready and
    // progress would pass the 0.9 checked below.
    handle->allow_scene_activation = false;

    ASSERT_TRUE(step_until(world, [&] { return handle->progress() >= 0.9f; })) << handle->error();
    // Progress rests at 0.9 while a loaded scene is held back; the rest comes with activation.
    EXPECT_FLOAT_EQ(handle->progress(), 0.9f);
    frames(10);
    EXPECT_FALSE(handle->is_done());
    EXPECT_EQ(world.scenes().active_name(), "Intro") << "held while activation is not allowed";
    EXPECT_TRUE(world.find_path("Gate"));

    handle->allow_scene_activation = true;
    // The data is ready, so a single frame is enough to swap the scenes and finish the handle.
    frames(1);
    EXPECT_TRUE(handle->is_done());
    EXPECT_FLOAT_EQ(handle->progress(), 1);
    EXPECT_EQ(world.scenes().active_name(), "Level");
    EXPECT_FALSE(world.find_path("Gate"));
    EXPECT_EQ(loaded, (Lines{"Intro", "Level"}));
    EXPECT_TRUE(handle->error().empty());
}

TEST_F(SceneFiles, ABackgroundLoadThatFailsReportsItsErrorAndKeepsTheScene) {
    ASSERT_TRUE(world.scenes().load_now("Intro"));
    auto broken = world.scenes().load_async(2);
    // Waits on the error text, because `is_done()` stays false for a failed load and waiting on it
    // would run to the time limit.
    ASSERT_TRUE(step_until(world, [&] { return !broken->error().empty(); }));
    EXPECT_FALSE(broken->is_done());
    EXPECT_NE(broken->error().find("Broken.json"), std::string::npos) << broken->error();
    // Further frames must not activate anything from the failed load.
    frames(2);
    EXPECT_EQ(world.scenes().active_name(), "Intro");

    auto none = world.scenes().load_async(9);
    // An index outside the list still returns a usable handle, with its error set at once, before
    // any frame is stepped.
    EXPECT_FALSE(none->error().empty());
    EXPECT_FALSE(none->is_done());
    EXPECT_EQ(loaded, (Lines{"Intro"}));
}

}  // namespace
