// Route files: every malformed element is refused with the file, the element and the field.

#include <gtest/gtest.h>

#include <unistd.h>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "route.h"
#include "scene_text.h"

namespace {

namespace fs = std::filesystem;

// One refused file: its whole text, and a part of the error message that must appear.
struct MalformedRoute {
    std::string text;
    std::string message;
};

TEST(RouteFiles, MalformedElementsAreRefusedByFileElementAndField) {
    // The process id in the name keeps test processes running at the same time from overwriting
    // each other's file.
    const fs::path file = fs::temp_directory_path() / ("trainsim-route-" + std::to_string(getpid()) + ".json");
    // The number rows fail at different limits. 1e999 is too large even for a double, and column
    // 44 is where it begins; 1e300 fits a double but not a float; 4294967297 is 2^32 + 1, which
    // would turn into 1 if cut to 32 bits. The strip row's 1442 m comes from a 60 degree curve of
    // 300 m (radius 286.5 m, 143 m sideways) followed by 1500 m at that angle (1299 m sideways).
    for (const auto& row : std::vector<MalformedRoute>{
             {R"({"route": [{"straight": 100}, {"straight": 1e999}]})", ":1:44: at route[1].straight: the number 1e999 does not fit"},
             {R"({"route": [{"straight": 1e300}]})", "route[0].straight: the number 1e+300 does not fit"},
             {R"({"route": [{"speed_sign": 4294967297}]})", "route[0].speed_sign: the integer 4294967297 does not fit 32 bits"},
             {R"({"route": [{"straight": 10}, {"speed_sign": 25}]})", "route[1].speed_sign: no board shows 25 km/h"},
             {R"({"route": [{"curve": 60, "length": 300}, {"straight": 1500}]})",
              "route: it leaves its strip of 3000 m across (its track spans 0 to 1442 m"},
             {R"({"route": [{"station": "dorp"}]})", "route[0].station: expected one of \"pickup\", \"drop\", got \"dorp\""},
             {R"({"route": [{"junction": 1}]})", "route[0].junction: expected one of \"left\", \"right\""},
             {R"({"route": [{"curve": 20}]})", "route[0]: a curve has exactly \"curve\" and \"length\""},
             {R"({"route": [{"straight": 10, "signal": true}]})", "route[0]: expected one element"},
             {R"({"route": [{"signal": false}]})", "route[0].signal: expected true, got false"},
             {R"({"route": [{"tunnel": 5}]})", "route[0]: unknown route element 'tunnel'"},
             {R"({"route": [], "route": []})", "at route: the key 'route' appears twice"},
             {R"({"routes": []})", "top level: expected an object with an array \"route\""}}) {
        // The unnamed stream is destroyed at the end of this statement, so the text is flushed and
        // closed before the route is read. Opening it also drops the previous row's text.
        std::ofstream(file) << row.text;
        // Made anew for each row, so that elements placed before a refusal do not reach the next
        // one.
        tools::Scene scene;
        try {
            (void)tools::build_route(scene, file, 1, "level1", 0, {}, 1500);
            // Reached only when no exception came; the failure is recorded and the remaining rows
            // still run.
            ADD_FAILURE() << "accepted " << row.text;
        } catch (const std::runtime_error& e) {
            const std::string what = e.what();
            // Searching backwards from position 0 can match only at the start, so the message has
            // to begin with the file's path.
            EXPECT_EQ(what.rfind(file.string() + ":", 0), 0u) << what;
            EXPECT_NE(what.find(row.message), std::string::npos) << what;
        }
    }
    fs::remove(file);
}

}  // namespace

namespace {

// The level's file text: every float reads back as the same float, numbers that are no float keep
// every digit, and each object record has a line of its own.
TEST(SceneText, KeepsEveryValueWithOneObjectALine) {
    // A third has no exact float, which makes it a good probe: 0.33333334 is enough digits to read
    // back as the same float.
    const float thirds = 1.0f / 3;
    tools::json scene = {{"name", "Level"},
                         {"render", {{"fog_color", tools::rgb(0.74f, 0.77f, 0.77f)}}},
                         {"objects", {{{"id", "a"}, {"position", tools::vec(0.2f, -16.0f, thirds)}}, {{"id", "b"}, {"n", 0.1}, {"i", 7}}}}};
    const std::string text = tools::scene_text(scene);
    EXPECT_EQ(text,
              "{\"name\":\"Level\",\n\"render\":{\"fog_color\":[0.74,0.77,0.77]},\n\"objects\":[\n"
              "{\"id\":\"a\",\"position\":[0.2,-16.0,0.33333334]},\n{\"id\":\"b\",\"n\":0.1,\"i\":7}\n]}\n");
    const auto read = tools::json::parse(text);
    EXPECT_EQ(static_cast<float>(read["objects"][0]["position"][2].get<double>()), thirds);
    EXPECT_EQ(read["objects"][1]["n"].get<double>(), 0.1);
}

}  // namespace
