// Bad stored values, one case a row: the key, the value found in the store, and what the player
// then sees in the shipped main menu (coins shown, modes and level 1 open, sound and music), what
// is stored afterwards and how many warnings say so.

#include <gtest/gtest.h>

#include <sqlite3.h>

#include <unistd.h>
#include <cctype>
#include <filesystem>
#include <functional>
#include <string>

#include "app/register_all.h"
#include "platform/engine/log.h"
#include "platform/engine/preferences.h"
#include "platform/engine/scenes.h"
#include "platform/engine/ui.h"
#include "platform/engine/world.h"
#include "state/session_flags.h"

namespace {

namespace fs = std::filesystem;
using engine::Preferences;
using G = state::GameManager_1_flags;

// The part of `name` before the colon is the preference key under test, so the wording of a row is
// also input.
struct BadStoredValue {
    std::string name;
    // Gets the file as well as the open preferences, so that a row can write what Preferences has
    // no call for.
    std::function<void(Preferences&, const fs::path&)> store;  // writes the bad value
    std::string seen;                                          // what the player sees
    std::string stored_after;                                  // the key as the store holds it afterwards
    int warnings;
};

void PrintTo(const BadStoredValue& row, std::ostream* out) { *out << row.name; }

// Floats lose their trailing zeros but keep the point: 7.5 is "7.500000" and becomes "7.5f", -2
// becomes "-2.f". The f tells a stored 1.f from an integer 1.
std::string shown(const std::optional<engine::PrefValue>& v) {
    if (!v) return "absent";
    if (v->type == engine::PrefValue::Type::integer) return std::to_string(v->i);
    std::string f = std::to_string(v->f);
    return f.substr(0, f.find_last_not_of('0') + 1) + "f";
}

/// A row the store cannot read: a type number this version does not know.
void unreadable_row(const fs::path& file, const std::string& key) {
    // Goes past Preferences with a connection of its own. The statement needs the prefs table, so
    // callers store an ordinary value first.
    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open(file.c_str(), &db), SQLITE_OK);
    const std::string sql = "INSERT OR REPLACE INTO prefs (key, type, ivalue, fvalue) VALUES ('" + key + "', 7, 3, NULL)";
    EXPECT_EQ(sqlite3_exec(db, sql.c_str(), nullptr, nullptr, nullptr), SQLITE_OK);
    sqlite3_close(db);
}

class BadStoredValues : public testing::TestWithParam<BadStoredValue> {
protected:
    fs::path folder = fs::temp_directory_path() / ("trainsim-stored-" + std::to_string(getpid()));
    // Built from `folder`, which must stay declared above it.
    fs::path file = folder / "prefs.sqlite3";

    void SetUp() override {
        app::register_all();
        engine::log().set_terminal(false);
        // Rows run in one process share the folder, so leftovers of an earlier row go first.
        // Preferences is left to create the folder again.
        fs::remove_all(folder);
        {
            // The block closes the store before the test's world opens the same file.
            Preferences prefs(file);
            GetParam().store(prefs, file);
        }
        // Drops whatever was logged while the bad value was written: the test counts only the
        // warnings of the menu run.
        engine::log().clear();
    }
    void TearDown() override { fs::remove_all(folder); }

    /// What the main menu shows: "coins 10, modes 1, level 1 open, sound 1, music 1".
    static std::string player_view(engine::World& world) {
        // The menu gets a few frames to start before its panels are opened by hand, and one more
        // afterwards for what the opening sets off.
        for (int i = 0; i < 3; ++i) world.step(1.0f / 60);
        world.find_path("Canvas/MissionPanel")->set_active(true);
        world.find_path("Canvas/LevelPanel")->set_active(true);
        world.step(1.0f / 60);
        int modes = 0;
        for (int i = 1; i <= 3; ++i) modes += world.find_path("Canvas/MissionPanel/Mode" + std::to_string(i))->active_self() ? 1 : 0;
        const auto coins = world.find_path("Canvas/MainPanel/Coins")->get_component<engine::Text>();
        const bool level1 = world.find_path("Canvas/LevelPanel/Page1/Level1")->active_self();
        // Three characters are enough: 1 reads "1.0" and 0 reads "0.0", while an unlimited 7.5
        // would show as "7.5".
        auto number = [](float f) { return std::to_string(f).substr(0, 3); };
        // Sound and music come from the session's values, not from the store, which is how 7.5 can
        // stay stored while the player has 1.0.
        return "coins " + (coins ? coins->text : "?") + ", modes " + std::to_string(modes) + ", level 1 " + (level1 ? "open" : "locked") +
               ", sound " + number(G::Sound_value) + ", music " + number(G::Music_value);
    }
};

TEST_P(BadStoredValues, ThePlayerSeesUsableValuesAndTheRepairIsStoredWithOneWarning) {
    const auto& row = GetParam();
    engine::WorldOptions options;
    options.prefs_file = file;
    engine::World world(options);
    ASSERT_TRUE(world.scenes().load_now("MainMenu"));
    // Has to come before the checks below, since it runs the frames in which the menu reads and
    // repairs the values.
    EXPECT_EQ(player_view(world), row.seen);
    const std::string key = row.name.substr(0, row.name.find(':'));
    EXPECT_EQ(shown(world.prefs().get(key)), row.stored_after) << key;
    EXPECT_EQ(static_cast<int>(engine::log().texts(engine::LogLevel::warning).size()), row.warnings);
    // Together with the count this rules out that a warning about another key stands in for the
    // expected one.
    for (const auto& w : engine::log().texts(engine::LogLevel::warning)) EXPECT_NE(w.find("'" + key + "'"), std::string::npos) << w;
}

// What a player sees when the bad value does no harm; only the row with music below 0 expects
// something else.
const std::string all_fine = "coins 10, modes 1, level 1 open, sound 1.0, music 1.0";

// Four outcomes. A float out of range is limited in use but stays stored, without a warning. A
// value of the wrong type counts as missing, and the first-start value replaces it with one
// warning: sound stored as integer 0 plays at 1.0, not silent. A mode or unlock_level below 1 is
// replaced by 1 in the same way. An unreadable row gives one warning and is not replaced, so
// reading it yields "absent".
INSTANTIATE_TEST_SUITE_P(
    Store, BadStoredValues,
    testing::Values(
        BadStoredValue{"sound_value: above 1 is used as 1", [](Preferences& p, auto&) { p.set_float("sound_value", 7.5f); }, all_fine,
                       "7.5f", 0},
        BadStoredValue{"music_value: below 0 is used as 0", [](Preferences& p, auto&) { p.set_float("music_value", -2.0f); },
                       "coins 10, modes 1, level 1 open, sound 1.0, music 0.0", "-2.f", 0},
        BadStoredValue{"sound_value: an int is missing", [](Preferences& p, auto&) { p.set_int("sound_value", 0); }, all_fine, "1.f", 1},
        BadStoredValue{"coins: a float is missing", [](Preferences& p, auto&) { p.set_float("coins", 2.5f); }, all_fine, "10", 1},
        BadStoredValue{"mode: 0 is the first-start value", [](Preferences& p, auto&) { p.set_int("mode", 0); }, all_fine, "1", 1},
        BadStoredValue{"mode: negative is the first-start value", [](Preferences& p, auto&) { p.set_int("mode", -5); }, all_fine, "1", 1},
        BadStoredValue{"mode: a float is missing", [](Preferences& p, auto&) { p.set_float("mode", 3.0f); }, all_fine, "1", 1},
        BadStoredValue{"unlock_level: 0 is the first-start value", [](Preferences& p, auto&) { p.set_int("unlock_level", 0); }, all_fine,
                       "1", 1},
        BadStoredValue{"unlock_level: a float is missing", [](Preferences& p, auto&) { p.set_float("unlock_level", 9.0f); }, all_fine, "1",
                       1},
        BadStoredValue{"coins: an unreadable row is left alone",
                       [](Preferences& p, const fs::path& f) {
                           p.set_int("mode", 1);  // creates the table
                           unreadable_row(f, "coins");
                       },
                       all_fine, "absent", 1}),
    [](const testing::TestParamInfo<BadStoredValue>& info) {
        // googletest accepts only letters, digits and underscores in a test name, so "mode: a
        // float" becomes "mode__a_float". Two rows must not become equal this way.
        std::string name;
        for (char c : info.param.name) name += std::isalnum(static_cast<unsigned char>(c)) ? c : '_';
        return name;
    });

// The rows above read the value back through the world's preferences; this looks into the file
// itself, where an overwritten row would show.
TEST(BadStoredValuesFile, AnUnreadableRowSurvivesTheMenuInTheFile) {
    const fs::path folder = fs::temp_directory_path() / ("trainsim-unreadable-" + std::to_string(getpid()));
    fs::remove_all(folder);
    {
        Preferences prefs(folder / "prefs.sqlite3");
        prefs.set_int("mode", 1);
    }
    unreadable_row(folder / "prefs.sqlite3", "unlock_level");
    app::register_all();
    engine::log().set_terminal(false);
    {
        // The world is gone before the file is opened below, so anything it writes while closing
        // is covered too.
        engine::WorldOptions options;
        options.prefs_file = folder / "prefs.sqlite3";
        engine::World world(options);
        ASSERT_TRUE(world.scenes().load_now("MainMenu"));
        world.step(1.0f / 60);
        EXPECT_TRUE(world.prefs().unreadable("unlock_level"));
    }
    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open((folder / "prefs.sqlite3").c_str(), &db), SQLITE_OK);
    sqlite3_stmt* stmt = nullptr;
    ASSERT_EQ(sqlite3_prepare_v2(db, "SELECT type FROM prefs WHERE key = 'unlock_level'", -1, &stmt, nullptr), SQLITE_OK);
    ASSERT_EQ(sqlite3_step(stmt), SQLITE_ROW);
    // 7 is the type unreadable_row wrote; a default stored over the row would have replaced it.
    EXPECT_EQ(sqlite3_column_int(stmt, 0), 7) << "the first-start defaults overwrote a row they cannot read";
    sqlite3_finalize(stmt);
    sqlite3_close(db);
    fs::remove_all(folder);
}

}  // namespace
