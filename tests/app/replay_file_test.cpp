// The replay file: what is written reads back exactly, a damaged file is refused naming its line,
// and a long run stays small.

#include <gtest/gtest.h>

#include <unistd.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <random>
#include <string>

#include "app/replay/replay_file.h"
#include "app/replay/replay_writer.h"

namespace {

namespace fs = std::filesystem;

// The process id keeps test programs running side by side apart, and `name` keeps the tests of one
// program apart. Only the path is made here: each test creates and removes its own file.
fs::path temp_file(const std::string& name) {
    return fs::temp_directory_path() / ("trainsim-replay-" + std::to_string(getpid()) + "-" + name);
}

// Writes one of each kind of entry, reads the file back and compares field by field. Equal frame
// times in a row share one entry, so entries and frames are counted separately.
TEST(ReplayFile, WhatIsWrittenReadsBackExactly) {
    const fs::path file = temp_file("round-trip");
    app::ReplayStart start;
    start.seed = 42;
    start.scene = "Level";
    start.autopilot = true;
    start.ads = "/data/ads profiles.json";
    start.screen = engine::Vector2{1280, 720};
    // The value's slots are type, integer, float: the slot that does not fit the type stays 0.
    start.prefs["coins"] = {engine::PrefValue::Type::integer, 1234, 0};
    start.prefs["sound value"] = {engine::PrefValue::Type::floating, 0, 0.1f};
    {
        app::ReplayWriter writer(file);
        ASSERT_TRUE(writer.ok());
        writer.begin(start);
        writer.command({"click", "Canvas/Level Panel/Level 1"});
        // Blanks, quotes and a # within one word: it has to come back whole, as the last word of
        // its command.
        writer.command({"call", "ingamegui", "Say", "a \"quoted\" # word"});
        writer.frame(1.0f / 60);
        writer.frame(1.0f / 60);
        writer.key("left shift", true);
        writer.press(2, {640.25f, 359.5f}, false);
        writer.drag(2, {650.125f, 359.5f});
        writer.release(2, {651, 360});
        writer.screen({1920, 1080});
        writer.ad_choice(7, sdk::ViewerAction::click, "https://example.org/ad?x=1");
        writer.frame(0.016712f);
        writer.frame(std::nextafter(0.016712f, 1.0f));  // one bit more: a run of its own
        ASSERT_TRUE(writer.finish());
    }
    const app::Replay replay = app::read_replay(file);
    // Removed before the checks, because a failing ASSERT below leaves the test at once.
    fs::remove(file);

    EXPECT_EQ(replay.start.seed, 42u);
    EXPECT_EQ(replay.start.scene, "Level");
    EXPECT_TRUE(replay.start.autopilot);
    EXPECT_EQ(replay.start.ads, fs::path("/data/ads profiles.json"));
    ASSERT_TRUE(replay.start.screen);
    EXPECT_EQ(replay.start.screen->x, 1280);
    EXPECT_EQ(replay.start.prefs.at("coins").i, 1234);
    EXPECT_EQ(replay.start.prefs.at("sound value").f, 0.1f);
    EXPECT_EQ(replay.frames, 4);

    using Kind = app::ReplayEntry::Kind;
    // Twelve calls lie between begin and finish, and the two frames of 1/60 become one entry,
    // which leaves 11. The indexes below rely on this count, hence ASSERT.
    ASSERT_EQ(replay.entries.size(), 11u);
    const auto& e = replay.entries;
    EXPECT_EQ(e[0].words, (std::vector<std::string>{"click", "Canvas/Level Panel/Level 1"}));
    EXPECT_EQ(e[1].words.back(), "a \"quoted\" # word");
    EXPECT_EQ(e[2].kind, Kind::frames);
    EXPECT_EQ(e[2].count, 2);
    // Compared without tolerance: a frame time must survive being written as text to the last bit,
    // or a replay would step differently from the run it recorded.
    EXPECT_EQ(e[2].dt, 1.0f / 60);
    EXPECT_EQ(e[3].kind, Kind::key);
    EXPECT_EQ(e[3].name, "left shift");
    EXPECT_TRUE(e[3].down);
    EXPECT_EQ(e[4].kind, Kind::press);
    EXPECT_FALSE(e[4].to_game);
    EXPECT_EQ(e[4].at.x, 640.25f);
    EXPECT_EQ(e[5].kind, Kind::drag);
    EXPECT_EQ(e[5].at.x, 650.125f);
    EXPECT_EQ(e[6].kind, Kind::release);
    EXPECT_EQ(e[7].kind, Kind::screen);
    EXPECT_EQ(e[7].at.y, 1080);
    EXPECT_EQ(e[8].kind, Kind::ad);
    EXPECT_EQ(e[8].ad, 7u);
    EXPECT_EQ(e[8].action, sdk::ViewerAction::click);
    EXPECT_EQ(e[8].name, "https://example.org/ad?x=1");
    EXPECT_EQ(e[9].dt, 0.016712f);
    EXPECT_EQ(e[10].dt, std::nextafter(0.016712f, 1.0f));
    EXPECT_EQ(e[10].line, 20);
}

TEST(ReplayFile, ThreeMinutesInAWindowStaySmall) {
    // Real-time frames that all differ, a key every second and a drag now and then.
    const fs::path file = temp_file("long");
    {
        app::ReplayWriter writer(file);
        writer.begin({});
        // The fixed seed gives the same frame times in each run. With 3501 possible values
        // neighbours are rarely equal, so sharing entries saves next to nothing here.
        std::mt19937 jitter(3);
        std::uniform_int_distribution<int> micros(15000, 18500);
        for (int frame = 0; frame < 180 * 60; ++frame) {
            // The key goes down at frames 0, 120, 240 and up at 60, 180, 300.
            if (frame % 60 == 0) writer.key("w", frame % 120 == 0);
            if (frame % 300 == 0) writer.drag(1, {100.5f + static_cast<float>(frame % 7), 600.25f});
            writer.frame(static_cast<float>(micros(jitter) / 1e6));
        }
        ASSERT_TRUE(writer.finish());
    }
    EXPECT_EQ(app::read_replay(file).frames, 180 * 60);
    // 204800 bytes over 10800 frames allow just under 19 bytes a frame, keys and drags included.
    EXPECT_LT(fs::file_size(file), 200u * 1024);
    fs::remove(file);
}

// The limit concerns only the copy in memory. Passing it drops that copy as a whole, while the
// file still receives each frame.
TEST(ReplayFile, ARecordingPastItsMemoryLimitIsLetGoWhileTheFileGoesOn) {
    const fs::path file = temp_file("limited");
    {
        app::ReplayWriter writer(file);
        writer.limit_memory(1000);
        writer.begin({});
        // Each time is a microsecond longer than the last (0.016000, 0.016001 and so on), so no
        // two frames share an entry and the text grows with every call.
        for (int frame = 0; frame < 100; ++frame) writer.frame(static_cast<float>((16000 + frame) / 1e6));
        EXPECT_TRUE(writer.kept()) << "under the limit so far";
        // Taken before finish(), the text must still read as a replay holding all the frames so
        // far.
        EXPECT_EQ(app::read_replay_text(writer.text_so_far(), "memory").frames, 100);
        for (int frame = 0; frame < 100; ++frame) writer.frame(static_cast<float>((17000 + frame) / 1e6));
        EXPECT_FALSE(writer.kept());
        EXPECT_EQ(writer.text_so_far(), "");
        ASSERT_TRUE(writer.finish());
    }
    EXPECT_EQ(app::read_replay(file).frames, 200) << "the file holds the whole run";
    fs::remove(file);
}

// One damaged file: `name` goes into the file's name and the test output, and `message` is the
// start of the expected error, beginning with the line number.
struct Damaged {
    std::string name;
    std::string text;
    std::string message;  // after "FILE:"
};

// googletest finds this by its name and prints the row's name instead of the raw bytes of the
// struct.
void PrintTo(const Damaged& row, std::ostream* out) { *out << row.name; }

class DamagedReplay : public testing::TestWithParam<Damaged> {};

TEST_P(DamagedReplay, IsRefusedNamingTheLine) {
    const fs::path file = temp_file(GetParam().name);
    // The temporary stream closes at the end of the statement, so the text is on disk before it is
    // read. Binary mode keeps the line ends as written.
    std::ofstream(file, std::ios::binary) << GetParam().text;
    try {
        (void)app::read_replay(file);
        ADD_FAILURE() << "the file was read";
    } catch (const app::ReplayError& e) {
        // rfind from position 0 yields 0 only if the message starts with the expected text. A row
        // may therefore leave out the tail, as NoFrames does with the upper bound.
        EXPECT_EQ(std::string(e.what()).rfind(file.string() + ":" + GetParam().message, 0), 0u) << e.what();
    }
    fs::remove(file);
}

const std::string head = "trainsim-replay 1\nseed 1\nstart\n";

INSTANTIATE_TEST_SUITE_P(
    Files, DamagedReplay,
    testing::Values(Damaged{"NotAReplay", "{\"frames\": []}\n", "1: not a replay file"},
                    Damaged{"AnotherVersion", "trainsim-replay 2\nseed 1\nstart\nend 0\n", "1: replay version 2 is not 1"},
                    Damaged{"NoSeed", "trainsim-replay 1\nautopilot on\nstart\nend 0\n", "3: the heading has no seed"},
                    Damaged{"PrefOutOfRange", "trainsim-replay 1\nseed 1\npref coins int 4294967296\nstart\nend 0\n",
                            "3: '4294967296' is not a whole number from -2147483648 to 2147483647"},
                    Damaged{"CutInTheHeading", "trainsim-replay 1\nseed 1\n", "2: the file ends in its heading"},
                    Damaged{"UnknownLine", head + "0.016 2\njump 3\nend 2\n", "5: unknown line 'jump'"},
                    Damaged{"NegativeFrameTime", head + "-0.016\nend 1\n", "4: a frame's time cannot be negative"},
                    Damaged{"NoFrames", head + "0.016 0\nend 0\n", "4: '0' is not a whole number from 1"},
                    Damaged{"PressOnNeither", head + "press 1 10 10 both\nend 0\n", "4: 'both' is neither game nor ad"},
                    Damaged{"UnknownAdAction", head + "ad 3 dismiss\nend 0\n", "4: 'dismiss' is not an ad action"},
                    Damaged{"CommandThatIsNoInput", head + "cmd screenshot /tmp/x.png\nend 0\n",
                            "4: 'screenshot' is not a command a replay records"},
                    Damaged{"UnterminatedQuote", head + "cmd click \"Canvas/Start\nend 0\n", "4: unterminated quote"},
                    Damaged{"EndCountsOtherFrames", head + "0.016 3\nend 5\n", "5: the end line counts 5 frames, the file holds 3"},
                    Damaged{"Cut", head + "0.016 3\ncmd key down w\n", "5: the file ends without its 'end' line"},
                    Damaged{"LineAfterTheEnd", head + "0.016 3\nend 3\n0.016\n", "6: a line after the end"}));

}  // namespace
