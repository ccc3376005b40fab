// Malformed data files, one case a row: the file, the fault written into it, and the part of the
// message that must name where it is. For every row `trainsim check` reports the fault exactly
// once, and a scene or prefab row is also refused by a real load that leaves the scene as it was.

#include <gtest/gtest.h>

#include <unistd.h>
#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "ads/so/AdSequence.h"
#include "app/check.h"
#include "app/headless.h"
#include "app/register_all.h"
#include "platform/engine/log.h"
#include "platform/engine/scenes.h"
#include "platform/engine/world.h"
#include "platform/sdk/profiles.h"

namespace {

namespace fs = std::filesystem;

constexpr const char* folder = "<a folder>";  // the row's file is a folder, not a file

// The message has to be specific enough to match a single reported fault, because the test counts
// the matches and expects exactly one.
struct MalformedFile {
    std::string name;     // test name
    std::string file;     // below the assets folder
    std::string text;     // the file's content, or `folder`
    std::string message;  // a part of the one message about it
};

// gtest finds this through the type's namespace and uses it when it prints a parameter. The name
// is enough to identify a row, whose text can be 200,000 characters long.
void PrintTo(const MalformedFile& row, std::ostream* out) { *out << row.name; }

// Creates the folders above the file first, as the stream cannot. Binary mode keeps the text byte
// for byte, so that columns in messages match, and the temporary stream closes at the end of the
// statement, before anyone reads the file.
void write(const fs::path& file, const std::string& text) {
    fs::create_directories(file.parent_path());
    std::ofstream(file, std::ios::binary) << text;
}

// Builds a small assets folder of its own for each row and then puts the row's fault into it.
class MalformedFiles : public testing::TestWithParam<MalformedFile> {
protected:
    fs::path assets = fs::temp_directory_path() / ("trainsim-malformed-" + std::to_string(getpid()));

    // The common files are written first and the row's file last, so that it replaces the common
    // one of the same name, as for scenes/Bad.json and materials.json, or is added to them.
    // Leftovers of an earlier row are removed before that.
    void SetUp() override {
        app::register_all();
        app::register_resource_checks();
        engine::log().set_terminal(false);
        engine::log().clear();
        fs::remove_all(assets);
        write(assets / "scenes/build.json", R"({"scenes": ["Good", "Bad"]})");
        write(assets / "scenes/Good.json", R"({"objects": [{"id": "a", "name": "A"}]})");
        // The bad prefab of a row is placed by a scene, as the game places prefabs.
        write(assets / "scenes/Bad.json", R"({"objects": [{"id": "p", "name": "Placed", "prefab": "Bad"}]})");
        // Holds a child c below its root r, which gives the parent cycle row something to point
        // at: an object placed from this prefab with the parent "p/c" would hang below its own
        // child.
        write(assets / "prefabs/Pair.json", R"({"objects": [{"id": "r", "name": "R"}, {"id": "c", "name": "C", "parent": "r"}]})");
        // The one known material is Sky, so the rows that ask for Nope or Mud find a table without
        // that name.
        write(assets / "materials.json", R"({"materials": [{"name": "Sky", "main_texture": "sky"}]})");
        const auto& row = GetParam();
        if (row.text == folder) {
            // A regular file may already stand here, as for scenes/Bad.json, and a folder cannot
            // be created in its place until it is gone.
            fs::remove_all(assets / row.file);
            fs::create_directories(assets / row.file);
        } else {
            write(assets / row.file, row.text);
        }
    }
    void TearDown() override { fs::remove_all(assets); }

    // True when the path begins with scenes/ or prefabs/. The other rows, the material table and
    // the ad configuration, are not tried through a scene load.
    [[nodiscard]] bool is_scene_row() const {
        const auto& f = GetParam().file;
        return f.rfind("scenes/", 0) == 0 || f.rfind("prefabs/", 0) == 0;
    }
};

// Takes each row through the checker first and then through the loader that reads such a file in
// use, so that both name the fault with the same words.
TEST_P(MalformedFiles, CheckReportsTheFaultOnceAndALoadRefusesIt) {
    const auto& row = GetParam();
    const auto faults = app::check_assets(assets);
    // Counts the faults that contain the row's message. Other faults do not fail the row, but are
    // listed in the output if the count is wrong.
    const auto hits =
        std::count_if(faults.begin(), faults.end(), [&](const std::string& f) { return f.find(row.message) != std::string::npos; });
    std::string all;
    for (const auto& f : faults) all += f + "\n";
    EXPECT_EQ(hits, 1) << all;

    if (is_scene_row()) {
        engine::WorldOptions options;
        options.assets = assets;
        engine::World world(options);
        // Good is loaded first so that there is something to keep: after the refusal it must still
        // be the active scene, with its object A in place.
        ASSERT_TRUE(world.scenes().load_now("Good"));
        EXPECT_FALSE(world.scenes().load_now("Bad"));
        EXPECT_EQ(world.scenes().active_name(), "Good");
        EXPECT_TRUE(world.find_path("A"));
        EXPECT_TRUE(engine::log().contains(row.message))
            << "logged: " << (engine::log().lines().empty() ? "" : engine::log().lines().back().text);
    }
    // The configuration has two ways in, and both are tried: LoadFile throws the error to its
    // caller, while Instance() catches it, logs it and returns null.
    if (row.file == "resources/Ad Sequence.json") {
        try {
            (void)Pelmora::SO::AdSequence::LoadFile(assets / row.file);
            ADD_FAILURE() << "the ad configuration was accepted";
        } catch (const Pelmora::SO::AdSequenceError& e) {
            EXPECT_NE(std::string(e.what()).find(row.message), std::string::npos) << e.what();
        }
        // The ad service's own first read, from a component's start-up, logs the same message.
        const char* shipped = std::getenv("TRAINSIM_ASSETS");
        // Keep the value itself, as setenv below may invalidate the pointer.
        const std::string restore = shipped ? shipped : "";
        setenv("TRAINSIM_ASSETS", assets.c_str(), 1);
        // Without this reset Instance() could hand back an earlier result and never read the row's
        // file.
        Pelmora::SO::AdSequence::SetInstance(nullptr);
        EXPECT_EQ(Pelmora::SO::AdSequence::Instance(), nullptr);
        EXPECT_TRUE(engine::log().contains(row.message));
        if (shipped)
            setenv("TRAINSIM_ASSETS", restore.c_str(), 1);
        else
            unsetenv("TRAINSIM_ASSETS");
        // The failed read must not be carried over into tests that use the real configuration.
        Pelmora::SO::AdSequence::SetInstance(nullptr);
    }
}

// A scene row overwrites this file. A prefab row leaves the common version, which places the
// prefab Bad, so that loading the scene reaches the faulty prefab.
const std::string bad_scene = "scenes/Bad.json";
const std::string bad_prefab = "prefabs/Bad.json";

// Builds a list nested to the given depth: 2 gives {"objects": [[]]}. The brackets are balanced,
// so the JSON itself is well formed and the nesting is what gets refused.
std::string nested(int depth) { return R"({"objects": )" + std::string(depth, '[') + std::string(depth, ']') + "}"; }

// A position such as 1:56 is line and column counted from 1; in the first row, column 56 is where
// 1e999 begins. That number is too large for a double and is refused while the text is read. 1e300
// fits a double but not a float, so it is refused when the field is set, and the message names
// object and field instead. 4294967297 is 2^32 + 1 and would become 1 if cut to 32 bits.
INSTANTIATE_TEST_SUITE_P(
    Loaders, MalformedFiles,
    testing::Values(
        MalformedFile{"PositionTooLarge", bad_scene, R"({"objects": [{"id": "t", "name": "Train", "position": [1e999, 0, 0]}]})",
                      "Bad.json:1:56: at objects[0] 'Train'.position[0]: the number 1e999 does not fit"},
        MalformedFile{"PrefabNumberTooSmall", bad_prefab,
                      R"({"objects": [{"id": "b", "name": "Box", "components": [{"type": "Shape", "fields": {"size": [1, -1e999, 1]}}]}]})",
                      "prefabs/Bad.json:1:97: at objects[0] 'Box'.components[0].fields.size[1]: the number -1e999 does not fit"},
        MalformedFile{
            "FloatFieldOutOfFloatRange", bad_scene,
            R"({"objects": [{"id": "c", "name": "Cam", "components": [{"type": "Camera", "fields": {"field_of_view": 1e300}}]}]})",
            "object 'Cam': component Camera: field 'field_of_view': the number 1e+300 does not fit"},
        MalformedFile{"NestedTooDeeply", bad_scene, nested(100000), "at objects[0][0]"},
        MalformedFile{"ParentCycleThroughAPrefab", bad_scene,
                      R"({"objects": [{"id": "p", "name": "Placed", "prefab": "Pair", "parent": "p/c"}]})",
                      "object 'Placed': field 'parent': 'p/c' lies inside this object: a parent cycle"},
        MalformedFile{
            "PrefabIncludesItself", bad_prefab,
            R"({"objects": [{"id": "r", "name": "R"}, {"id": "x", "parent": "r", "prefab": "Bad"}, {"id": "y", "parent": "r", "prefab": "Bad"}]})",
            "prefabs/Bad.json: object 'x': field 'prefab': the prefab 'Bad' includes itself"},
        MalformedFile{"PrefabFaultNamedOnceByThePrefabFile", bad_prefab,
                      R"({"objects": [{"id": "b", "name": "Box", "components": [{"type": "Shape", "fields": {"colour": 1}}]}]})",
                      "prefabs/Bad.json: object 'Box': component Shape: field 'colour': unknown field"},
        MalformedFile{
            "ReferenceNotANumber", bad_scene,
            R"({"objects": [{"id": "c", "name": "Cam", "components": [{"type": "CameraFollow", "fields": {"player": {"ref": "#abc"}}}]}]})",
            "field 'player': malformed reference '#abc'"},
        MalformedFile{"ComponentIndexOutOfRange", bad_scene,
                      R"({"objects": [{"id": "s", "name": "Car", "components": [{"type": "AudioSource"},
                          {"type": "moving_car", "fields": {"adsource": {"ref": "s", "index": 1000000000000}}}]}]})",
                      "field 'adsource': object 'Car' has 1 components of the field's type, no index 1000000000000"},
        MalformedFile{"IntegerBeyond32Bits", bad_scene,
                      R"({"objects": [{"id": "c", "name": "Cam", "components": [{"type": "Camera", "fields": {"depth": 4294967297}}]}]})",
                      "component Camera: field 'depth': the integer 4294967297 does not fit 32 bits"},
        MalformedFile{"CameraViewOutOfRange", bad_scene,
                      R"({"objects": [{"id": "c", "name": "Cam", "components": [{"type": "CameraFollow", "fields": {"camera_no": 99}}]}]})",
                      "component CameraFollow: field 'camera_no': expected 1 to 4, got 99"},
        MalformedFile{"DuplicateKeyInAScene", bad_scene, R"({"objects": [{"id": "c", "name": "Cam", "name": "Other"}]})",
                      "at objects[0] 'Cam'.name: the key 'name' appears twice in one object"},
        MalformedFile{"UnknownSkybox", bad_scene, R"({"render": {"skybox": "Nope"}, "objects": []})",
                      "render: field 'skybox': no material named 'Nope'"},
        MalformedFile{"UnknownMaterial", bad_scene,
                      R"({"objects": [{"id": "g", "name": "Ground", "components": [{"type": "Shape", "fields": {"material": "Mud"}}]}]})",
                      "object 'Ground': component Shape: field 'material': no material named 'Mud'"},
        MalformedFile{"SceneIsAFolder", bad_scene, folder, "Bad.json: is a folder, not a file"},
        MalformedFile{"PrefabIsAFolder", bad_prefab, folder, "prefabs/Bad.json: is a folder, not a file"},
        MalformedFile{"MaterialTableDuplicateKey", "materials.json", R"({"materials": [{"name": "Sky", "name": "Sky2"}]})",
                      "materials.json:1:37: at materials[0] 'Sky'.name: the key 'name' appears twice"},
        MalformedFile{"AdConfigurationNumberTooLarge", "resources/Ad Sequence.json", R"({"sequence": [{"weight": 1e999}]})",
                      "Ad Sequence.json:1:26: at sequence[0].weight: the number 1e999 does not fit"},
        MalformedFile{"AdConfigurationDuplicateKey", "resources/Ad Sequence.json", R"({"hideAds": true, "hideAds": false})",
                      "at hideAds: the key 'hideAds' appears twice in one object"},
        MalformedFile{"AdConfigurationIsAFolder", "resources/Ad Sequence.json", folder, "Ad Sequence.json: is a folder, not a file"}),
    [](const testing::TestParamInfo<MalformedFile>& info) { return info.param.name; });

// The loader returns false and leaves its message in error, which must begin with the file's path
// and a colon. In the first text 1e999 begins at column 31. The last text is 200 opening brackets
// with no end, and the depth limit of 128 has to be reported before the missing brackets are.
TEST(MalformedProfiles, AreRefusedWithFileLineAndField) {
    const fs::path file = fs::temp_directory_path() / ("trainsim-profiles-" + std::to_string(getpid()) + ".json");
    for (const auto& [text, message] : std::vector<std::pair<std::string, std::string>>{
             {R"({"admob": {"banner": {"fill": 1e999}}})", ":1:31: at admob.banner.fill: the number 1e999 does not fit"},
             {R"({"admob": {}, "admob": {}})", "at admob: the key 'admob' appears twice"},
             {std::string(200, '['), "nesting deeper than 128 levels"}}) {
        // Each turn overwrites the same file, so the texts do not mix.
        write(file, text);
        std::string error;
        EXPECT_FALSE(sdk::load_profiles(file, error));
        EXPECT_EQ(error.rfind(file.string() + ":", 0), 0u) << error;
        EXPECT_NE(error.find(message), std::string::npos) << error;
    }
    fs::remove(file);
}

// The values sit around the limits of a stored integer, -2147483648 to 2147483647. 4294967296 and
// -2147483649 can be read as integers but do not fit 32 bits, while 99999999999999999999 exceeds
// even 64 bits and is therefore reported as no integer at all. In the same way 1e999, beyond the
// range of a double, is reported as no number.
TEST(MalformedScripts, AreRefusedWithExitStatus2AndTheLine) {
    const fs::path file = fs::temp_directory_path() / ("trainsim-script-" + std::to_string(getpid()) + ".script");
    app::register_all();
    engine::log().set_terminal(false);
    for (const auto& [line, message] : std::vector<std::pair<std::string, std::string>>{
             {"pref set coins int 4294967296", ":1: '4294967296' does not fit a stored integer (32 bits)"},
             {"pref set coins int -2147483649", "does not fit a stored integer (32 bits)"},
             {"pref set coins int 99999999999999999999", "'99999999999999999999' is not an integer"},
             {"pref set coins float 1e999", "'1e999' is not a number"}}) {
        write(file, line + "\n");
        app::HeadlessOptions options;
        options.script = file;
        options.data_dir = "none";
        std::ostringstream out, err;
        EXPECT_EQ(app::run_headless(options, {}, out, err), 2) << line;
        // Both streams are searched together, so the test does not fix which of them carries the
        // message.
        EXPECT_NE((out.str() + err.str()).find(message), std::string::npos) << line << ": " << out.str() << err.str();
    }
    fs::remove(file);
}

}  // namespace
