// The level start: environment and level object by level number, the train on its start position,
// the start panel with time stopped until start_game, and the faults of an incomplete scene.

#include <gtest/gtest.h>

#include <ostream>
#include <set>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "level/Level_controller.h"
#include "level/gameStarter.h"
#include "level/register_types.h"
#include "platform/engine/log.h"
#include "platform/engine/render.h"
#include "platform/engine/scene_builder.h"
#include "platform/engine/scenes.h"
#include "platform/engine/world.h"
#include "state/session_flags.h"
#include "support/log_lines.h"

namespace {

using engine::Vector3;
using nlohmann::json;
using G = state::GameManager_1_flags;
using C = state::GameController_flags;

// Also the upper bound of the scan in active_levels(), so a level object added beyond it would go
// unnoticed.
constexpr int level_objects = 16;  // 0..15; 15 must never be shown

// Stands for anything in the level that moves or waits on game time.
class Mover : public engine::Component {
public:
    int pings = 0;
    // Due after half a second of game time, so it stays pending while time is stopped.
    void start() override { invoke("ping", 0.5f); }
    // Moves one unit per second along z, which makes the distance travelled equal to the game time
    // that has passed.
    void fixed_update() override { transform().translate({0, 0, 1.0f * engine::Time::fixed_delta}, engine::Space::world); }
    void ping() { ++pings; }
    // The delayed call in start() refers to the method by this name, so the two strings must
    // match.
    static void reflect(engine::TypeInfo<Mover>& t) { t.method("ping", &Mover::ping); }
};

// Each level gets its own spot, level 3 for instance (30, 0, 100), so the train's position tells
// which level's start was used.
Vector3 start_position_of(int level) { return {10.0f * static_cast<float>(level), 0, 100}; }

// What a test scene leaves out or changes.
struct SceneConfig {
    // A lower count removes objects from the end: 6 leaves levels 0 to 5, and level 7 then has
    // nothing to show.
    int levels = level_objects;  // level objects 0..levels-1
    // Keeps the first entries of grass, snow, desert; 2 therefore drops only the desert sky.
    int skies = 3;
    int level_without_controller = -1;
    int level_without_start = -1;  // its Level_controller names no start position
    // Null means the field is not written to the scene at all, which differs from writing 0.
    json player_no = nullptr;      // the component's default when null
};

// Builds the scene as JSON, so the tests also cover loading by type and field name. Objects refer
// to each other by id, and each switch in SceneConfig removes or changes one thing in an otherwise
// complete scene.
json level_scene(const SceneConfig& c) {
    json objects = json::array();
    // Turns a list of ids into the array of reference objects that list fields of the scene
    // expect.
    auto refs = [](std::initializer_list<const char*> ids) {
        json a = json::array();
        for (auto* id : ids) a.push_back({{"ref", id}});
        return a;
    };
    json levels = json::array();
    for (int i = 0; i < c.levels; ++i) {
        const std::string id = "level" + std::to_string(i), start = "start" + std::to_string(i);
        const Vector3 p = start_position_of(i);
        json level = {{"id", id}, {"name", "Level" + std::to_string(i)}, {"components", json::array()}};
        // Leaving out the controller differs from a controller whose start position is null: the
        // first gives a level object without components, the second a component with an empty
        // reference. Both must end in the same error.
        if (i != c.level_without_controller)
            level["components"].push_back(
                {{"type", "Level_controller"},
                 {"fields", {{"player_start_position", i == c.level_without_start ? json(nullptr) : json{{"ref", start}}}}}});
        objects.push_back(level);
        // The start is a child of its level and is turned by 5 degrees per level number, so level
        // 14 has a heading of 70. Position and rotation can thus both be traced back to one level.
        objects.push_back({{"id", start}, {"name", "Start"}, {"parent", id}, {"position", {p.x, p.y, p.z}}, {"rotation", {0, 5 * i, 0}}});
        levels.push_back({{"ref", id}});
    }
    for (auto* id : {"grass1", "grass2", "snow1", "snow2", "ingame", "startpanel"}) objects.push_back({{"id", id}, {"name", id}});
    // Both player objects begin inactive, so one that is active later was switched on by the level
    // start. The train's (1, 2, 3) matches no level's start position.
    objects.push_back({{"id", "other"}, {"name", "other"}, {"active", false}});
    objects.push_back({{"id", "train"}, {"name", "Train"}, {"tag", "Player"}, {"active", false}, {"position", {1, 2, 3}}});
    objects.push_back({{"id", "car"}, {"name", "Car"}, {"components", {{{"type", "LevelTestMover"}}}}});

    json skies = json::array();
    for (auto* name : {"Sky_Grass", "Sky_Snow", "Sky_Desert"})
        if (static_cast<int>(skies.size()) < c.skies) skies.push_back(name);
    // The keys are the registered field names and must be spelled exactly as they are there. In
    // Players the train is element 1, behind the decoy at element 0.
    json fields = {{"Players", refs({"other", "train"})},
                   {"ingame_panel", {{"ref", "ingame"}}},
                   {"start_panel", {{"ref", "startpanel"}}},
                   {"levels", levels},
                   {"grass_envirnmnt", refs({"grass1", "grass2"})},
                   {"snow_envirnmnt", refs({"snow1", "snow2"})},
                   {"snow", "tex_snow"},
                   {"desert", "tex_desert"},
                   {"material_change", {"Rock", "Ground"}},
                   {"sky_box", skies}};
    if (!c.player_no.is_null()) fields["player_no"] = c.player_no;
    objects.push_back({{"id", "starter"}, {"name", "GameStarter"}, {"components", {{{"type", "gameStarter"}, {"fields", fields}}}}});
    return {{"name", "Level"}, {"objects", objects}};
}

using support::errors;

// Each test puts a level number in the session flags, loads a generated scene and runs one frame,
// after which the level start has done its work and waits on the start panel. Materials belong to
// the world and not to the scene, so they carry over when a test loads a second level.
class LevelStart : public ::testing::Test {
protected:
    LevelStart() {
        level::register_types();
        // The name is the component type that the scene's Car uses; without this registration the
        // scene could not create its mover.
        engine::types().add<Mover>("LevelTestMover");
        engine::log().set_terminal(false);
        engine::log().clear();
        world.assets().add_material({"Sky_Grass", "sky_grass"});
        world.assets().add_material({"Sky_Snow", "sky_snow"});
        world.assets().add_material({"Sky_Desert", "sky_desert"});
        // Both shared materials begin with the grass texture, so a snow or desert texture proves
        // that the level start replaced it.
        world.assets().add_material({"Rock", "tex_grass"});
        world.assets().add_material({"Ground", "tex_grass"});
    }
    /// Loads the level scene for `level_no` and runs its first frame (the start step).
    void start_level(int level_no, const SceneConfig& c = {}) {
        // Set before loading, because the level start reads the number during the first frame.
        G::level_no = level_no;
        ASSERT_TRUE(world.scenes().load_data(engine::SceneData{"Level", "level.json", level_scene(c)}));
        world.step(1.0f / 60);
        // Looked up again after each load, since a second load brings its own starter object.
        starter = world.find_object_of_type<level::gameStarter>();
        ASSERT_TRUE(starter);
    }
    // Counts frames and not game time, so with time stopped a run of 3 still steps 180 frames, in
    // which nothing should move.
    void run(float seconds) {
        for (int i = 0; i < static_cast<int>(seconds * 60); ++i) world.step(1.0f / 60);
    }
    [[nodiscard]] engine::Ref<engine::GameObject> object(const char* path) const { return world.find_path(path); }
    // Returns all active level objects instead of the first, so a test can notice that two are
    // shown at once. Numbers without an object are skipped, which short scenes need.
    [[nodiscard]] std::vector<int> active_levels() const {
        std::vector<int> out;
        for (int i = 0; i < level_objects; ++i)
            if (auto o = object(("Level" + std::to_string(i)).c_str()); o && o->active_self()) out.push_back(i);
        return out;
    }
    [[nodiscard]] std::string texture(const char* material) const { return world.assets().material(material)->main_texture; }
    // The waiting state: start panel shown, in-game panel and train hidden, time stopped. It is
    // checked after a normal start as well as after a failed one.
    void expect_on_start_panel() const {
        EXPECT_TRUE(object("startpanel")->active_self());
        EXPECT_FALSE(object("ingame")->active_self());
        EXPECT_FALSE(object("Train")->active_self());
        EXPECT_EQ(world.time().time_scale(), 0);
    }

    engine::World world;
    engine::Ref<level::gameStarter> starter;

private:
    // Session flags outlive a scene; every test leaves them as it found them.
    struct SavedFlags {
        // The initialisers copy the flags when the fixture is built, and the destructor writes
        // them back when it is destroyed, after the test body. A test can therefore change the
        // flags freely, even if it fails midway.
        int level_no = G::level_no;
        bool pick = C::is_passenger_pick, drop = C::is_passenger_drop, left = G::is_left_track, right = G::is_right_track,
             end = state::other_game_controler_flags::is_end, sound = G::is_player_sound;
        ~SavedFlags() {
            G::level_no = level_no;
            C::is_passenger_pick = pick;
            C::is_passenger_drop = drop;
            G::is_left_track = left;
            G::is_right_track = right;
            state::other_game_controler_flags::is_end = end;
            G::is_player_sound = sound;
        }
    } saved_;
};

// The expected look for one menu number. The set of level objects has one entry where the number
// decides the object and four where it is drawn at random.
struct EnvironmentCase {
    int level_no;
    bool grass;           // else snow objects
    const char* texture;  // of every material in material_change
    const char* sky;
    int fog[3];                   // alpha is 1 of 255 throughout
    std::set<int> level_objects;  // the one shown is among these
};

// GoogleTest finds this by its parameter type and prints the level number in failure messages
// instead of the raw bytes of the struct.
void PrintTo(const EnvironmentCase& c, std::ostream* os) { *os << "level " << c.level_no; }

class LevelEnvironment : public LevelStart, public ::testing::WithParamInterface<EnvironmentCase> {};

// Checks one start from end to end: surroundings, the single level object shown, the starter's
// references, the placement of the train and the waiting state.
TEST_P(LevelEnvironment, FollowsTheLevelNumber) {
    const auto& c = GetParam();
    start_level(c.level_no);

    for (auto* o : {"grass1", "grass2"}) EXPECT_EQ(object(o)->active_self(), c.grass) << o;
    // The snow objects are also expected for the desert cases, whose grass flag is false; desert
    // differs from snow in texture, sky and fog.
    for (auto* o : {"snow1", "snow2"}) EXPECT_EQ(object(o)->active_self(), !c.grass) << o;
    EXPECT_EQ(texture("Rock"), c.texture);
    EXPECT_EQ(texture("Ground"), c.texture);
    const auto& render = world.render_settings();
    ASSERT_TRUE(render.skybox);
    EXPECT_EQ(render.skybox->name, c.sky);
    EXPECT_EQ(render.fog_color, engine::Color::from_bytes(c.fog[0], c.fog[1], c.fog[2], 1));

    const auto shown = active_levels();
    // Asserted before use, since the checks below take the first element.
    ASSERT_EQ(shown.size(), 1u);
    EXPECT_TRUE(c.level_objects.contains(shown[0])) << "level object " << shown[0];
    // The number actually shown and the number chosen are kept apart. If 11 was chosen and layout
    // 13 drawn, level_number is 13 while the session flag stays 11.
    EXPECT_EQ(starter->level_number, shown[0]);
    EXPECT_EQ(G::level_no, c.level_no) << "the menu's choice is kept for the win bookkeeping";
    EXPECT_TRUE(starter->level_control == object(("Level" + std::to_string(shown[0])).c_str())->get_component<level::Level_controller>());

    // The train is placed on that level's start but stays hidden until start_game.
    auto train = object("Train");
    EXPECT_EQ(train->transform().position(), start_position_of(shown[0]));
    // Compared with a tolerance because the angle passes through the engine's rotation and may
    // come back slightly rounded.
    EXPECT_NEAR(train->transform().euler_angles().y, 5.0f * shown[0], 1e-3);
    expect_on_start_panel();
    EXPECT_EQ(errors(), std::vector<std::string>{});
}

// The cases sit on the edges of the ranges: 0 and 5 for grass, 6 and 10 for snow, 11 and 15 for
// desert. Shifting a limit by one makes one of them fail.
INSTANTIATE_TEST_SUITE_P(Level, LevelEnvironment,
                         ::testing::Values(EnvironmentCase{0, true, "tex_grass", "Sky_Grass", {189, 197, 197}, {0}},
                                           EnvironmentCase{5, true, "tex_grass", "Sky_Grass", {189, 197, 197}, {5}},
                                           EnvironmentCase{6, false, "tex_snow", "Sky_Snow", {169, 192, 202}, {6}},
                                           EnvironmentCase{10, false, "tex_snow", "Sky_Snow", {169, 192, 202}, {10}},
                                           EnvironmentCase{11, false, "tex_desert", "Sky_Desert", {125, 113, 113}, {11, 12, 13, 14}},
                                           EnvironmentCase{15, false, "tex_desert", "Sky_Desert", {125, 113, 113}, {11, 12, 13, 14}}),
                         [](const auto& info) { return "Level" + std::to_string(info.param.level_no); });

// A single start can only show that one draw was in range; many seeds are needed to show that each
// layout can come up.
TEST_F(LevelStart, DesertLevelsDrawEveryLayoutFrom11To14AndNever15) {
    std::set<int> shown;
    for (int seed = 1; seed <= 200; ++seed) {
        world.random().seed(static_cast<std::uint64_t>(seed));
        // Cycles through the numbers 11 to 15, 40 starts each: seed 4 gives 15 and seed 5 gives
        // 11. Number 15 has no layout of its own and must draw like the others.
        start_level(11 + seed % 5);
        const auto active = active_levels();
        ASSERT_EQ(active.size(), 1u);
        ASSERT_GE(active[0], 11) << "seed " << seed;
        ASSERT_LE(active[0], 14) << "seed " << seed;
        shown.insert(active[0]);
    }
    // Equality also catches a layout that is never drawn, which the range checks above would let
    // pass.
    EXPECT_EQ(shown, (std::set<int>{11, 12, 13, 14}));
}

// The desert texture is still on the materials when the second scene loads, so the snow start has
// to set its own texture whatever was there before.
TEST_F(LevelStart, ASnowStartAfterADesertStartRetexturesTheSharedMaterials) {
    start_level(12);
    EXPECT_EQ(texture("Rock"), "tex_desert");
    start_level(7);
    EXPECT_EQ(texture("Rock"), "tex_snow");
    EXPECT_EQ(texture("Ground"), "tex_snow");
}

// Time stopped by the level start must hold back both movement and delayed calls. After start_game
// both must run, and the delayed call must fire once, not several times for the time spent
// waiting.
TEST_F(LevelStart, NothingMovesOrFiresUntilStartGame) {
    // Cleared first, so that the true expected later can only come from start_game.
    G::is_player_sound = false;
    start_level(3);
    auto car = object("Car");
    auto& mover = *car->get_component<Mover>();
    const Vector3 parked = car->transform().position();
    run(3);
    EXPECT_EQ(car->transform().position(), parked);
    EXPECT_EQ(mover.pings, 0);
    EXPECT_FALSE(G::is_player_sound);
    expect_on_start_panel();

    // Called by name, the way the start button reaches it.
    ASSERT_TRUE(starter->call("start_game"));
    EXPECT_TRUE(object("Train")->active_self());
    EXPECT_TRUE(object("ingame")->active_self());
    EXPECT_FALSE(object("startpanel")->active_self());
    EXPECT_EQ(world.time().time_scale(), 1);
    EXPECT_TRUE(G::is_player_sound);
    run(1);
    // The car covers about one unit in this second; asking for half leaves room for the frames in
    // which time starts up.
    EXPECT_GT(car->transform().position().z, parked.z + 0.5f);
    // The delay of 0.5 seconds counts from the moment time runs, so one second is enough for
    // exactly one ping.
    EXPECT_EQ(mover.pings, 1);
    EXPECT_EQ(errors(), std::vector<std::string>{});
}

// A scene value of 0 becomes 1 during the start, and the train is not moved to the level's start
// position. start_game then shows element 1 of Players, the train, and not element 0.
TEST_F(LevelStart, PlayerNumberZeroLeavesTheTrainWhereTheSceneHasIt) {
    start_level(4, {.player_no = 0});
    EXPECT_EQ(starter->player_no, 1);
    EXPECT_EQ(object("Train")->transform().position(), (Vector3{1, 2, 3}));
    starter->start_game();
    EXPECT_TRUE(object("Train")->active_self());
    EXPECT_FALSE(object("other")->active_self());
    EXPECT_EQ(world.time().time_scale(), 1);
}

// Scene files, buttons and delayed calls reach these by name.
TEST_F(LevelStart, RegistersItsFieldsAndMethodsByTheirSceneNames) {
    const auto& starter_type = engine::types().get<level::gameStarter>();
    EXPECT_EQ(starter_type.name, "gameStarter");
    std::vector<std::string> fields;
    for (const auto& f : starter_type.fields) fields.push_back(f.name);
    // Compares the whole list in order, so a renamed, added, removed or reordered field fails here
    // before scenes lose their values.
    EXPECT_EQ(fields,
              (std::vector<std::string>{"Players", "player_no", "ingame_panel", "start_panel", "levels", "level_number", "level_control",
                                        "grass_envirnmnt", "snow_envirnmnt", "snow", "desert", "material_change", "sky_box"}));
    EXPECT_TRUE(starter_type.method("level_iniliazing"));
    EXPECT_TRUE(starter_type.method("start_game"));
    const auto& controller_type = engine::types().get<level::Level_controller>();
    EXPECT_EQ(controller_type.name, "Level_controller");
    EXPECT_TRUE(controller_type.field("player_start_position"));
}

// The flags are static and survive from one level to the next, so each start has to reset them.
// All five are set first, and the level number must be the one session value that is kept.
TEST_F(LevelStart, ClearsThePassengerJunctionAndSignalFlagsOfEarlierLevels) {
    C::is_passenger_pick = C::is_passenger_drop = true;
    G::is_left_track = G::is_right_track = true;
    state::other_game_controler_flags::is_end = true;
    start_level(8);
    EXPECT_FALSE(C::is_passenger_pick);
    EXPECT_FALSE(C::is_passenger_drop);
    EXPECT_FALSE(G::is_left_track);
    EXPECT_FALSE(G::is_right_track);
    EXPECT_FALSE(state::other_game_controler_flags::is_end);
    EXPECT_EQ(G::level_no, 8);
}

// A scene with one defect and the text that must appear in the error, specific enough to tell
// which element is missing.
struct FaultCase {
    const char* name;
    int level_no;
    SceneConfig scene;
    const char* named;  // in the error line
};

void PrintTo(const FaultCase& c, std::ostream* os) { *os << c.name; }

class LevelStartFault : public LevelStart, public ::testing::WithParamInterface<FaultCase> {};

// A defect must be reported and must also block start_game: the call below may not show the train,
// open the in-game panel or start time.
TEST_P(LevelStartFault, LogsWhatIsMissingAndStaysOnTheStartPanel) {
    const auto& c = GetParam();
    start_level(c.level_no, c.scene);
    starter->start_game();
    run(1);

    const auto lines = errors();
    ASSERT_FALSE(lines.empty());
    // Only the first line has to name the defect; further lines may follow.
    EXPECT_NE(lines.front().find(c.named), std::string::npos) << lines.front();
    // Searching backwards from position 0 can match only at the very beginning, so this tests for
    // the prefix. An exception caught by the engine would be logged without it.
    for (const auto& l : lines) EXPECT_EQ(l.rfind("gameStarter: ", 0), 0u) << "not an exception ending a step: " << l;
    expect_on_start_panel();
    // A second of frames has passed, so a ping would mean that time had been started despite the
    // fault.
    EXPECT_EQ(object("Car")->get_component<Mover>()->pings, 0);
}

// Lists cut short put the wanted index just out of reach: 2 skies have no element 2, and 11 levels
// end at element 10, so every desert draw from 11 to 14 misses. That case omits the element number
// from its text because the draw is random. Player 5 exceeds a list of two, and -2 covers the
// lower end.
INSTANTIATE_TEST_SUITE_P(
    Level, LevelStartFault,
    ::testing::Values(FaultCase{"LevelWithoutObject", 7, {.levels = 6}, "level 7 has no level object (levels element 7)"},
                      FaultCase{"NegativeLevel", -2, {}, "level -2 has no level object (levels element -2)"},
                      FaultCase{"DesertLayoutWithoutObject", 12, {.levels = 11}, "level 12 has no level object"},
                      FaultCase{"NoDesertSky", 11, {.skies = 2}, "sky_box has no element 2 (the desert sky material)"},
                      FaultCase{"NoSkyAtAll", 1, {.skies = 0}, "sky_box has no element 0 (the grass sky material)"},
                      FaultCase{
                          "NoLevelController", 3, {.level_without_controller = 3}, "'Level3' (levels element 3) has no start position"},
                      FaultCase{"NoStartPosition", 9, {.level_without_start = 9}, "'Level9' (levels element 9) has no start position"},
                      FaultCase{"NoSuchPlayer", 2, {.player_no = 5}, "Players has no element 5"}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
