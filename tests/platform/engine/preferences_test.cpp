/*
 * Exercises the preferences store and its run log against real SQLite files, from plain round
 * trips to damaged files, failing writes and a killed process. The tests share a fixture that
 * makes a temporary folder for each test and removes it afterwards. A typical test writes through
 * one Preferences object, lets it close, then checks the result through a second object or through
 * a separate SQLite connection that bypasses the store's in-memory copy. What the store logged is
 * checked as well, by counting lines of the "prefs" category. The two crash tests fork a child
 * that reports each finished write through a pipe, then compare the reports with the file after
 * the child is killed.
 */
#include "platform/engine/preferences.h"

#include <gtest/gtest.h>
#include <signal.h>
#include <sqlite3.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <climits>
#include <csignal>
#include <cstdint>
#include <cstdlib>
#include <fstream>
#include <iostream>
#include <iterator>
#include <limits>
#include <optional>
#include <string>
#include <vector>

#include "platform/engine/log.h"
#include "platform/engine/recorder.h"
#include "platform/engine/world.h"
#include "support/log_lines.h"

namespace {

namespace fs = std::filesystem;
using engine::Preferences;
using engine::PrefValue;

// Reads the whole file in binary mode, so comparisons are byte for byte. A file that cannot be
// opened reads as an empty string, not as a failure.
std::string read_bytes(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// Replaces the whole content of the file. The parent folder must exist already: the stream does
// not create it, and a failed open is not reported here.
void write_bytes(const fs::path& path, const std::string& bytes) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

// Bytes that are not an SQLite database (no "SQLite format 3" header).
std::string garbage(std::size_t size, unsigned seed) {
    // The text is 47 bytes long, so a smaller size still returns all of it; a larger one is filled
    // up to exactly that size.
    std::string bytes = "this is not a database, just a train timetable\n";
    unsigned x = seed;
    while (bytes.size() < size) {
        // A linear congruential step on unsigned values, where overflow wraps by definition. The
        // same seed therefore gives the same bytes on each run, and different seeds let a test
        // tell two files apart.
        x = x * 1103515245u + 12345u;
        // Takes bits 16 to 23, because the lowest bits of such a generator repeat after very few
        // steps.
        bytes.push_back(static_cast<char>(x >> 16));
    }
    return bytes;
}

long long unix_seconds() {
    return std::chrono::duration_cast<std::chrono::seconds>(std::chrono::system_clock::now().time_since_epoch()).count();
}

// Runs one query on the file with a connection of its own and returns the first column of the first
// row (empty when there is none).
std::string query(const fs::path& file, const std::string& sql) {
    // Opened without SQLITE_OPEN_CREATE, so looking at a missing file does not bring it into
    // being; the caller gets "<cannot open>" instead.
    sqlite3* db = nullptr;
    std::string result;
    if (sqlite3_open_v2(file.c_str(), &db, SQLITE_OPEN_READWRITE, nullptr) == SQLITE_OK) {
        sqlite3_stmt* stmt = nullptr;
        if (sqlite3_prepare_v2(db, sql.c_str(), -1, &stmt, nullptr) == SQLITE_OK && sqlite3_step(stmt) == SQLITE_ROW) {
            // The text belongs to the statement and must be copied before the finalize below. An
            // SQL NULL comes back as a null pointer and leaves the result empty, just like a query
            // without rows or one that does not compile.
            if (const unsigned char* text = sqlite3_column_text(stmt, 0)) result = reinterpret_cast<const char*>(text);
        }
        sqlite3_finalize(stmt);
    } else {
        result = "<cannot open>";
    }
    // SQLite usually hands out a connection object even when opening fails, so it is closed on
    // both paths; closing a null pointer does nothing.
    sqlite3_close(db);
    return result;
}

// Unlike query, this creates the file when it is missing, which lets a test build a database
// before the store sees it. The SQL may hold several statements separated by semicolons; the first
// failing one stops the rest and gives false.
bool exec(const fs::path& file, const std::string& sql) {
    sqlite3* db = nullptr;
    bool ok = sqlite3_open_v2(file.c_str(), &db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr) == SQLITE_OK &&
              sqlite3_exec(db, sql.c_str(), nullptr, nullptr, nullptr) == SQLITE_OK;
    sqlite3_close(db);
    return ok;
}

int log_lines(engine::LogLevel level) {
    int n = 0;
    // The comparison yields 0 or 1, so the sum counts the lines that match both the level and the
    // "prefs" category. Lines of other categories do not disturb the expectations.
    for (const auto& line : engine::log().lines()) n += line.level == level && line.category == "prefs";
    return n;
}

std::string key_for(int index) {
    std::string digits = std::to_string(index);
    // Pads to five digits, so 7 becomes "value.00007" and keys sort in numeric order. The index
    // must not exceed 99999: with six digits the unsigned subtraction would wrap to a huge length.
    return "value." + std::string(5 - digits.size(), '0') + digits;
}

// Fixture for both groups of tests in this file. It hands out one store path inside a private
// folder and lists what the store has moved aside next to it.
class PreferencesTest : public ::testing::Test {
protected:
    void SetUp() override {
        // mkdtemp replaces the six X characters in place, so it needs a writable buffer, and the
        // string holds the real folder name afterwards.
        std::string pattern = (fs::temp_directory_path() / "trainsim-prefs-XXXXXX").string();
        // A fatal failure in SetUp makes GoogleTest skip the test body, so no test runs with an
        // empty dir_.
        ASSERT_NE(mkdtemp(pattern.data()), nullptr);
        dir_ = pattern;
    }
    void TearDown() override {
        std::error_code ec;
        // The error_code overload keeps a failed cleanup from throwing out of TearDown.
        fs::remove_all(dir_, ec);
    }

    // In a folder that does not exist yet: the store creates it.
    fs::path file() const { return dir_ / "profile" / "prefs.db"; }

    // Every "<file>.corrupt-..." name in the store's folder, side files included.
    std::vector<fs::path> moved_aside() const {
        std::vector<fs::path> out;
        std::error_code ec;
        // With an error code, a folder that does not exist gives an empty loop instead of an
        // exception, so a store that never made its folder counts as having nothing moved aside.
        for (const auto& entry : fs::directory_iterator(file().parent_path(), ec)) {
            if (entry.path().filename().string().starts_with("prefs.db.corrupt-")) out.push_back(entry.path());
        }
        // Directory order is unspecified; sorting makes the result repeatable.
        std::sort(out.begin(), out.end());
        return out;
    }

    // The moved-aside store files themselves, without their side files.
    std::vector<fs::path> moved_stores() const {
        std::vector<fs::path> out;
        for (const fs::path& p : moved_aside()) {
            if (!is_sidecar(p)) out.push_back(p);
        }
        return out;
    }

    // Recognises the suffixes SQLite appends to a database name for its write-ahead log, shared
    // memory and rollback journal.
    static bool is_sidecar(const fs::path& p) {
        const std::string name = p.filename().string();
        return name.ends_with("-wal") || name.ends_with("-shm") || name.ends_with("-journal");
    }

    support::QuietLog quiet_log_;
    fs::path dir_;
};

TEST_F(PreferencesTest, ValuesRoundTripAcrossReopen) {
    {
        // The inner scope closes the store, so the second object below must take its values from
        // the file and not from memory.
        Preferences prefs(file());
        EXPECT_EQ(prefs.file(), file());
        prefs.set_int("audio.volume", 80);
        prefs.set_int("zero", 0);
        prefs.set_int("negative", -7);
        prefs.set_int("max", INT_MAX);
        prefs.set_int("min", INT_MIN);
        prefs.set_float("camera.fov", 72.5f);
        // 0.1 has no exact binary form, but a float widened to the double that SQLite stores and
        // narrowed again is unchanged. That is why the checks below can use exact equality, even
        // for the smallest denormal.
        prefs.set_float("tenth", 0.1f);
        prefs.set_float("tiny", std::numeric_limits<float>::denorm_min());
        prefs.set_float("huge", -std::numeric_limits<float>::max());
        prefs.set_float("infinite", std::numeric_limits<float>::infinity());
        // A whole number is the case where the type could get lost, since 3.0 and 3 compare equal
        // in SQL. The check further down expects it back as floating.
        prefs.set_float("whole", 3.0f);
        prefs.set_int("audio.volume", 65);  // overwritten
    }
    ASSERT_TRUE(fs::exists(file()));
    Preferences prefs(file());
    // Twelve writes went in, but "audio.volume" was written twice, which leaves eleven keys.
    EXPECT_EQ(prefs.all().size(), 11u);
    EXPECT_EQ(prefs.get_int("audio.volume"), 65);
    // The fallback differs from the stored value, so a stored zero cannot be mistaken for an
    // absent key.
    EXPECT_EQ(prefs.get_int("zero", 5), 0);
    EXPECT_TRUE(prefs.has_key("zero"));
    EXPECT_EQ(prefs.get_int("negative"), -7);
    EXPECT_EQ(prefs.get_int("max"), INT_MAX);
    EXPECT_EQ(prefs.get_int("min"), INT_MIN);
    EXPECT_EQ(prefs.get_float("camera.fov"), 72.5f);
    EXPECT_EQ(prefs.get_float("tenth"), 0.1f);
    EXPECT_EQ(prefs.get_float("tiny"), std::numeric_limits<float>::denorm_min());
    EXPECT_EQ(prefs.get_float("huge"), -std::numeric_limits<float>::max());
    EXPECT_EQ(prefs.get_float("infinite"), std::numeric_limits<float>::infinity());
    ASSERT_TRUE(prefs.get("whole"));
    EXPECT_EQ(prefs.get("whole")->type, PrefValue::Type::floating);
    EXPECT_EQ(prefs.get("whole")->f, 3.0f);
    ASSERT_TRUE(prefs.get("max"));
    EXPECT_EQ(prefs.get("max")->type, PrefValue::Type::integer);
    EXPECT_TRUE(moved_aside().empty());
    EXPECT_EQ(log_lines(engine::LogLevel::warning), 0);
    EXPECT_EQ(log_lines(engine::LogLevel::error), 0);
}

// The journal mode is recorded in the database file itself, so a second connection reports the
// mode the store has chosen.
TEST_F(PreferencesTest, StoreIsWalAndCommitsEachWrite) {
    Preferences prefs(file());
    prefs.set_int("a", 1);
    // Another connection sees the value while the store is still open: it was committed.
    EXPECT_EQ(query(file(), "PRAGMA journal_mode"), "wal");
    EXPECT_EQ(query(file(), "SELECT ivalue FROM prefs WHERE key = 'a'"), "1");
}

// An absent key is not an error: the getters return the caller's fallback, or zero without one,
// while get returns an empty optional that tells absent from zero.
TEST_F(PreferencesTest, AbsentKeyReadsAsZeroOrTheFallback) {
    Preferences prefs(file());
    EXPECT_FALSE(prefs.has_key("missing"));
    EXPECT_EQ(prefs.get_int("missing"), 0);
    EXPECT_EQ(prefs.get_float("missing"), 0.0f);
    EXPECT_EQ(prefs.get_int("missing", 42), 42);
    EXPECT_EQ(prefs.get_float("missing", 1.5f), 1.5f);
    EXPECT_FALSE(prefs.get("missing"));
    EXPECT_TRUE(prefs.all().empty());
}

TEST_F(PreferencesTest, AKeyHoldsOneType) {
    {
        Preferences prefs(file());
        prefs.set_int("speed", 3);
        // Reading with the getter of the other type does not convert the 3; it behaves as if the
        // key were absent and returns the fallback.
        EXPECT_EQ(prefs.get_float("speed"), 0.0f);
        EXPECT_EQ(prefs.get_float("speed", 9.5f), 9.5f);
        EXPECT_EQ(prefs.get_int("speed"), 3);

        prefs.set_float("speed", 1.25f);  // replaces the integer
        EXPECT_EQ(prefs.get_int("speed", -1), -1);
        EXPECT_EQ(prefs.get_float("speed"), 1.25f);
        EXPECT_EQ(prefs.all().size(), 1u);
    }
    Preferences prefs(file());
    ASSERT_TRUE(prefs.get("speed"));
    EXPECT_EQ(prefs.get("speed")->type, PrefValue::Type::floating);
    EXPECT_EQ(prefs.get_int("speed", -1), -1);
    EXPECT_EQ(prefs.get_float("speed"), 1.25f);
    // Changing the type reuses the row. Two rows for one key would leave it open which type wins
    // on the next load.
    EXPECT_EQ(query(file(), "SELECT count(*) FROM prefs"), "1");

    prefs.set_int("speed", 4);  // and back
    EXPECT_EQ(prefs.get_float("speed", -1.0f), -1.0f);
    // Expects type 0 for an integer, the value 4, and the float column cleared rather than left at
    // 1.25. The ifnull is needed because joining with NULL makes the whole expression NULL, which
    // query would return as an empty string.
    EXPECT_EQ(query(file(), "SELECT type || ',' || ivalue || ',' || ifnull(fvalue, 'null') FROM prefs"), "0,4,null");
}

TEST_F(PreferencesTest, DeletedKeysStayDeleted) {
    {
        Preferences prefs(file());
        prefs.set_int("a", 1);
        prefs.set_float("b", 2.0f);
        prefs.set_int("c", 3);
        prefs.delete_key("b");
        // Deleting a key that was never set is allowed and must not log an error, as the last
        // check of this test confirms.
        prefs.delete_key("never-there");
        EXPECT_FALSE(prefs.has_key("b"));
        EXPECT_EQ(prefs.get_float("b", 7.0f), 7.0f);
        EXPECT_EQ(prefs.all().size(), 2u);
    }
    {
        Preferences prefs(file());
        EXPECT_FALSE(prefs.has_key("b"));
        EXPECT_EQ(prefs.get_int("a"), 1);
        EXPECT_EQ(prefs.get_int("c"), 3);
        prefs.delete_all();
        EXPECT_TRUE(prefs.all().empty());
        // A write after delete_all shows that the store still accepts values and that only the
        // older rows are gone on the next open.
        prefs.set_int("after", 9);
    }
    Preferences prefs(file());
    EXPECT_EQ(prefs.all().size(), 1u);
    EXPECT_EQ(prefs.get_int("after"), 9);
    EXPECT_EQ(log_lines(engine::LogLevel::error), 0);
}

TEST_F(PreferencesTest, KeysThatLookLikeSqlArePlainKeys) {
    // The keys hold quotes, statement ends, a parameter marker, an embedded null character and
    // non-ASCII text. The null one is built with an explicit length of 10 (3 + 1 + 6), since a
    // plain literal would stop at the null, and it must stay distinct from the key "nul" that
    // follows it.
    const std::vector<std::string> keys = {
        "x'); DROP TABLE prefs; --",
        "'; DELETE FROM prefs; --",
        "a\"b",
        "'",
        "?1",
        "",
        std::string("nul\0inside", 10),
        "nul",
        "gauge \xe2\x80\x94 \xd0\xba\xd0\xbb\xd1\x8e\xd1\x87",
    };
    {
        Preferences prefs(file());
        prefs.set_int("plain", 1);
        for (std::size_t i = 0; i < keys.size(); ++i) prefs.set_int(keys[i], static_cast<int>(100 + i));
        // The first key gets a second write of the other type, replacing its 100, so updates go
        // through the same check as inserts. The integer loop below starts at index 1 for this
        // reason.
        prefs.set_float(keys[0], 0.5f);
    }
    EXPECT_EQ(query(file(), "SELECT name FROM sqlite_master WHERE type = 'table'"), "prefs");
    // Nine keys plus "plain" make ten rows. After the two deletions below, eight remain, which is
    // keys.size() - 1.
    EXPECT_EQ(query(file(), "SELECT count(*) FROM prefs"), std::to_string(keys.size() + 1));

    Preferences prefs(file());
    EXPECT_EQ(prefs.all().size(), keys.size() + 1);
    EXPECT_EQ(prefs.get_int("plain"), 1);
    EXPECT_EQ(prefs.get_float(keys[0]), 0.5f);
    for (std::size_t i = 1; i < keys.size(); ++i) {
        EXPECT_EQ(prefs.get_int(keys[i], -1), static_cast<int>(100 + i)) << "key #" << i;
    }
    prefs.delete_key(keys[0]);
    prefs.delete_key(keys[1]);
    EXPECT_EQ(query(file(), "SELECT count(*) FROM prefs"), std::to_string(keys.size() - 1));
    EXPECT_EQ(prefs.get_int("plain"), 1);
}

TEST_F(PreferencesTest, ObserverSeesEveryWriteAndDelete) {
    Preferences prefs(file());
    std::vector<std::string> seen;
    prefs.set_observer([&](std::string_view key, const std::optional<PrefValue>& value) {
        std::string line(key);
        // An empty optional means the key was deleted; otherwise it carries the new value.
        if (!value) {
            line += " deleted";
        } else if (value->type == PrefValue::Type::integer) {
            line += " = " + std::to_string(value->i);
        } else {
            // std::to_string prints a float with six decimals, so 0.5 is expected as "0.500000f".
            line += " = " + std::to_string(value->f) + "f";
        }
        // Called after the write: the store already holds it.
        EXPECT_EQ(prefs.get(key).has_value(), value.has_value()) << line;
        seen.push_back(line);
    });
    prefs.set_int("a", 1);
    prefs.set_float("b", 0.5f);
    prefs.set_int("a", 2);
    prefs.delete_key("b");
    prefs.set_int("c", 3);
    // Clearing the store reports each key still present, here "a" and then "c". "b" was deleted
    // earlier and must not be reported a second time.
    prefs.delete_all();
    EXPECT_EQ(seen, (std::vector<std::string>{"a = 1", "b = 0.500000f", "a = 2", "b deleted", "c = 3", "a deleted", "c deleted"}));
}

TEST_F(PreferencesTest, DeletingByAViewOnTheStoredKeyIsSafe) {
    Preferences prefs(file());
    std::string seen;
    prefs.set_observer([&](std::string_view key, const std::optional<PrefValue>&) { seen = key; });
    prefs.set_int("only.key", 1);
    // The argument is taken from the very entry that is about to go away. The observer copies the
    // key when it is called, so a match shows the name was still readable at that point.
    prefs.delete_key(prefs.all().begin()->first);
    EXPECT_EQ(seen, "only.key");
    EXPECT_TRUE(prefs.all().empty());
    EXPECT_EQ(query(file(), "SELECT count(*) FROM prefs"), "0");
}

TEST_F(PreferencesTest, NanIsRefusedAndTheKeyKeepsItsValue) {
    Preferences prefs(file());
    int calls = 0;
    prefs.set_observer([&](std::string_view, const std::optional<PrefValue>&) { ++calls; });
    prefs.set_float("ratio", 0.75f);
    // SQLite turns a bound NaN into NULL, so it could not come back from the file as written. The
    // store refuses it: the old value stays, the observer is not called again and one error naming
    // the key is logged.
    prefs.set_float("ratio", std::numeric_limits<float>::quiet_NaN());
    EXPECT_EQ(prefs.get_float("ratio"), 0.75f);
    EXPECT_EQ(calls, 1);
    EXPECT_EQ(log_lines(engine::LogLevel::error), 1);
    EXPECT_TRUE(engine::log().contains("'ratio'"));
}

TEST_F(PreferencesTest, DefaultStoreWritesNowhere) {
    const fs::path before = fs::current_path();
    // Works from inside the empty test folder, so a file created under a relative name would show
    // up in the emptiness check below.
    fs::current_path(dir_);
    {
        Preferences prefs;
        EXPECT_TRUE(prefs.file().empty());
        std::vector<std::string> seen;
        prefs.set_observer([&](std::string_view key, const std::optional<PrefValue>&) { seen.emplace_back(key); });
        prefs.set_int("a", 1);
        prefs.set_float("b", 2.5f);
        prefs.delete_key("a");
        EXPECT_FALSE(prefs.has_key("a"));
        EXPECT_EQ(prefs.get_float("b"), 2.5f);
        EXPECT_EQ(seen, (std::vector<std::string>{"a", "b", "a"}));
    }
    // The working directory belongs to the whole process, so it is put back before TearDown
    // removes the folder and before other tests run.
    fs::current_path(before);
    EXPECT_TRUE(fs::is_empty(dir_));
    EXPECT_EQ(log_lines(engine::LogLevel::warning) + log_lines(engine::LogLevel::error), 0);
}

// The child sets values one by one and reports each index through a pipe once its setter has
// returned; it is killed with SIGKILL while it is still writing. Every reported value must be there.
TEST_F(PreferencesTest, EveryReturnedWriteSurvivesSigkill) {
    constexpr int kValues = 5000;    // far more than the child gets through before the kill
    constexpr int kKillAfter = 200;  // indices received before the parent kills
    int fds[2];
    ASSERT_EQ(pipe(fds), 0);
    const pid_t pid = fork();
    ASSERT_GE(pid, 0);
    if (pid == 0) {
        // The child only writes. It opens its store after the fork, since an SQLite connection
        // must not be carried from one process into another.
        close(fds[0]);
        Preferences prefs(file());
        for (int i = 0; i < kValues; ++i) {
            if (i % 2 == 0) {
                prefs.set_int(key_for(i), i * 3 + 1);
            } else {
                prefs.set_float(key_for(i), static_cast<float>(i) + 0.5f);
            }
            // _exit skips the exit handlers and stream flushing inherited from the parent, which
            // would otherwise run the test program's shutdown twice.
            if (log_lines(engine::LogLevel::error) != 0) _exit(4);  // not stored: do not report it
            const std::int32_t index = i;
            if (write(fds[1], &index, sizeof index) != static_cast<ssize_t>(sizeof index)) _exit(3);
        }
        // Should the child get through all values, it waits here rather than returning into the
        // test runner as a second copy of it.
        for (;;) pause();
    }
    // The parent must give up its copy of the write end. While any copy is open, read does not
    // report the end of the pipe, and the draining loop below would block forever.
    close(fds[1]);
    // A failed ASSERT returns from the test at once, so a destructor has to end and collect the
    // child. Setting done after the normal waitpid keeps it from signalling a process id that may
    // by then belong to another process.
    struct Reap {
        pid_t pid;
        bool done = false;
        ~Reap() {
            if (!done) {
                kill(pid, SIGKILL);
                waitpid(pid, nullptr, 0);
            }
        }
    } child{pid};

    std::vector<std::int32_t> received;
    // Collects one index, joining partial reads and retrying after an interrupted one. It returns
    // false at the end of the pipe or on an error.
    auto read_one = [&]() {
        std::int32_t index = 0;
        std::size_t got = 0;
        while (got < sizeof index) {
            const ssize_t n = read(fds[0], reinterpret_cast<char*>(&index) + got, sizeof index - got);
            if (n < 0 && errno == EINTR) continue;
            if (n <= 0) return false;
            got += static_cast<std::size_t>(n);
        }
        received.push_back(index);
        return true;
    };
    while (received.size() < static_cast<std::size_t>(kKillAfter)) {
        ASSERT_TRUE(read_one()) << "the child stopped after " << received.size() << " values";
    }
    // SIGKILL cannot be caught, so the child has no chance to close or flush its store. The kernel
    // lives on, however: this checks the loss of the process, not the loss of power.
    ASSERT_EQ(kill(pid, SIGKILL), 0);
    int status = 0;
    ASSERT_EQ(waitpid(pid, &status, 0), pid);
    child.done = true;
    ASSERT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL) << "status " << status;
    // Data already in the pipe outlives the writer. Those reports count as returned writes too, so
    // the pipe is emptied before the comparison.
    while (read_one()) {
    }  // what the child reported before it died
    close(fds[0]);

    const int count = static_cast<int>(received.size());
    // A child that had finished all its values would no longer be writing when killed, and the
    // test would prove nothing.
    ASSERT_LT(count, kValues) << "the child finished before the kill";
    // The indices must run from 0 without gaps, so that the count alone tells which keys to
    // expect.
    for (int i = 0; i < count; ++i) ASSERT_EQ(received[static_cast<std::size_t>(i)], i);

    Preferences prefs(file());
    for (int i = 0; i < count; ++i) {
        if (i % 2 == 0) {
            // Even indices hold integers and odd ones floats: index 4 holds 13 and index 3 holds
            // 3.5. The fallback of -1 is never a written value, so a lost key cannot pass.
            ASSERT_EQ(prefs.get_int(key_for(i), -1), i * 3 + 1) << key_for(i);
        } else {
            ASSERT_EQ(prefs.get_float(key_for(i), -1.0f), static_cast<float>(i) + 0.5f) << key_for(i);
        }
    }
    // At most the write that was under way when the kill came is there on top, complete.
    const std::size_t stored = prefs.all().size();
    EXPECT_TRUE(stored == received.size() || stored == received.size() + 1) << stored << " stored, " << count << " received";
    // The child may die after a commit but before its report. With 200 reports for the indices 0
    // to 199, the one extra key allowed is "value.00200".
    if (stored == received.size() + 1) {
        EXPECT_TRUE(prefs.has_key(key_for(count)));
    }
    EXPECT_TRUE(moved_aside().empty());
    EXPECT_EQ(log_lines(engine::LogLevel::warning) + log_lines(engine::LogLevel::error), 0);
    std::cout << "[          ] killed after " << count << " of " << kValues << " returned writes, " << stored << " stored\n";
}

TEST_F(PreferencesTest, GarbageFileIsMovedAsideAndAFreshStoreStarts) {
    fs::create_directories(file().parent_path());
    const std::string old_bytes = garbage(5000, 1);
    const std::string old_wal = garbage(700, 2);
    fs::path wal = file();
    // Appends to the file name itself; the slash operator would add a path component instead.
    wal += "-wal";
    write_bytes(file(), old_bytes);
    write_bytes(wal, old_wal);

    // The clock is read before and after the store opens, so the time in the new file name can be
    // checked against a range instead of an exact second.
    const long long before = unix_seconds();
    {
        Preferences prefs(file());
        const long long after = unix_seconds();

        const std::vector<fs::path> moved = moved_stores();
        ASSERT_EQ(moved.size(), 1u);
        const fs::path& aside = moved[0];
        const std::string prefix = file().string() + ".corrupt-";
        ASSERT_TRUE(aside.string().starts_with(prefix)) << aside;
        // std::stoll stops at the first character that is not a digit, so anything that follows
        // the seconds in the name is tolerated.
        const long long stamp = std::stoll(aside.string().substr(prefix.size()));
        EXPECT_GE(stamp, before);
        EXPECT_LE(stamp, after);
        EXPECT_EQ(read_bytes(aside), old_bytes);
        // Its side files went with it (SQLite may have made a -shm while looking at the -wal).
        const fs::path aside_wal(aside.string() + "-wal");
        ASSERT_TRUE(fs::exists(aside_wal));
        EXPECT_EQ(read_bytes(aside_wal), old_wal);
        for (const fs::path& p : moved_aside()) {
            if (p != aside) {
                EXPECT_TRUE(is_sidecar(p) && p.string().starts_with(aside.string() + "-")) << p;
            }
        }

        ASSERT_EQ(log_lines(engine::LogLevel::warning), 1);
        const engine::LogLine* warning = nullptr;
        for (const auto& line : engine::log().lines()) {
            if (line.level == engine::LogLevel::warning) warning = &line;
        }
        ASSERT_NE(warning, nullptr);
        EXPECT_EQ(warning->category, "prefs");
        // The trailing space matters: the path alone is also the beginning of the moved file's
        // name, so without the space the mention of that name would be enough to pass.
        EXPECT_NE(warning->text.find(file().string() + " "), std::string::npos) << warning->text;
        EXPECT_NE(warning->text.find(aside.string()), std::string::npos) << warning->text;
        EXPECT_EQ(log_lines(engine::LogLevel::error), 0);

        EXPECT_TRUE(prefs.all().empty());
        prefs.set_int("fresh", 1);
        prefs.set_float("start", 2.5f);
    }
    // Starts the log afresh, so the zero expected at the end covers the second opening only.
    engine::log().clear();
    Preferences prefs(file());
    EXPECT_EQ(prefs.get_int("fresh"), 1);
    EXPECT_EQ(prefs.get_float("start"), 2.5f);
    EXPECT_EQ(moved_stores().size(), 1u);
    EXPECT_EQ(log_lines(engine::LogLevel::warning), 0);
}

TEST_F(PreferencesTest, FileFailingTheIntegrityCheckIsMovedAside) {
    {
        Preferences prefs(file());
        // Enough rows to spread the table over several pages, which the size check below relies
        // on.
        for (int i = 0; i < 400; ++i) prefs.set_int(key_for(i), i);
    }
    // Closing checkpointed the log into the file. Scribble over the table's root page.
    std::string bytes = read_bytes(file());
    const std::size_t page = std::stoul(query(file(), "PRAGMA page_size"));
    ASSERT_GE(bytes.size(), 4 * page);
    // SQLite counts pages from 1, so this range is page 2. Page 1 with the header and schema stays
    // intact, and the file still looks like a database until its content is checked. With
    // 4096-byte pages the first two bytes become 0xA5 and 0xA2.
    for (std::size_t i = page; i < 2 * page; ++i) bytes[i] = static_cast<char>(0xA5 ^ (i * 7));
    write_bytes(file(), bytes);

    Preferences prefs(file());
    const std::vector<fs::path> moved = moved_stores();
    ASSERT_EQ(moved.size(), 1u);
    // The file must be moved exactly as it was found, with no attempt at repair written into it.
    EXPECT_EQ(read_bytes(moved[0]), bytes);
    EXPECT_EQ(log_lines(engine::LogLevel::warning), 1);
    EXPECT_TRUE(engine::log().contains(moved[0].string()));
    EXPECT_TRUE(prefs.all().empty());
    prefs.set_int("again", 5);
    EXPECT_EQ(query(file(), "SELECT ivalue FROM prefs WHERE key = 'again'"), "5");
}

TEST_F(PreferencesTest, TableOfTheWrongShapeIsMovedAside) {
    fs::create_directories(file().parent_path());
    // A healthy database whose prefs table has two columns instead of the four the store uses. The
    // damage checks have nothing to object to, so only the comparison of the table's shape can
    // reject it.
    ASSERT_TRUE(exec(file(),
                     "CREATE TABLE prefs (key TEXT PRIMARY KEY, value TEXT);"
                     "INSERT INTO prefs VALUES ('volume', 'loud');"));
    const std::string old_bytes = read_bytes(file());

    Preferences prefs(file());
    const std::vector<fs::path> moved = moved_stores();
    ASSERT_EQ(moved.size(), 1u);
    EXPECT_EQ(read_bytes(moved[0]), old_bytes);
    // The moved file is still a working database, so the old setting can be read from it.
    EXPECT_EQ(query(moved[0], "SELECT value FROM prefs WHERE key = 'volume'"), "loud");
    EXPECT_EQ(log_lines(engine::LogLevel::warning), 1);
    EXPECT_TRUE(engine::log().contains("wrong shape"));
    prefs.set_int("volume", 3);
    EXPECT_EQ(query(file(), "SELECT ivalue FROM prefs WHERE key = 'volume'"), "3");
}

TEST_F(PreferencesTest, ForeignDatabaseIsNotTakenOver) {
    fs::create_directories(file().parent_path());
    // A valid database with somebody else's table and no prefs table at all. The store must not
    // add its own table to it: it moves the file aside and starts a new one.
    ASSERT_TRUE(exec(file(), "CREATE TABLE savegame (slot INTEGER); INSERT INTO savegame VALUES (1);"));

    Preferences prefs(file());
    const std::vector<fs::path> moved = moved_stores();
    ASSERT_EQ(moved.size(), 1u);
    EXPECT_EQ(query(moved[0], "SELECT slot FROM savegame"), "1");
    EXPECT_EQ(query(file(), "SELECT count(*) FROM sqlite_master WHERE name = 'savegame'"), "0");
    EXPECT_EQ(log_lines(engine::LogLevel::warning), 1);
}

TEST_F(PreferencesTest, DamagedFilesAreNeverOverwrittenByEachOther) {
    fs::create_directories(file().parent_path());
    const std::string first = garbage(3000, 10);
    const std::string second = garbage(3000, 20);
    write_bytes(file(), first);
    { Preferences prefs(file()); }
    // The path is about to receive new content, and a leftover write-ahead log would belong to the
    // fresh store made above. fs::remove simply returns false when the file is not there, as is
    // usual after a clean close.
    fs::remove(fs::path(file().string() + "-wal"));
    fs::remove(fs::path(file().string() + "-shm"));
    write_bytes(file(), second);
    { Preferences prefs(file()); }  // most likely in the same second

    std::vector<std::string> contents;
    for (const fs::path& p : moved_stores()) contents.push_back(read_bytes(p));
    ASSERT_EQ(contents.size(), 2u);
    // Either order is accepted, because the sort goes by name and the names need not follow the
    // order of the moves. What counts is that both contents survive, even when both names carry
    // the same second.
    EXPECT_TRUE((contents[0] == first && contents[1] == second) || (contents[0] == second && contents[1] == first));
    EXPECT_EQ(log_lines(engine::LogLevel::warning), 2);
}

TEST_F(PreferencesTest, UnusablePathIsNotMovedAsideAndTheStoreRunsInMemory) {
    // SQLite cannot open a folder as a database, but that does not make it a damaged store. It
    // must stay where it is, with one error logged and the values kept in memory.
    fs::create_directories(file());  // a folder where the file should be
    Preferences prefs(file());
    EXPECT_TRUE(moved_aside().empty());
    EXPECT_TRUE(fs::is_directory(file()));
    EXPECT_EQ(log_lines(engine::LogLevel::error), 1);
    EXPECT_TRUE(engine::log().contains(file().string()));
    prefs.set_int("a", 1);
    EXPECT_EQ(prefs.get_int("a"), 1);
}

// A write that fails on the disk (here: the file size limit, which makes every write to the file
// fail) is logged with its key and leaves the in-memory copy equal to what is stored.
TEST_F(PreferencesTest, FailingWriteIsLoggedAndMemoryMatchesTheFile) {
    Preferences prefs(file());
    int calls = 0;
    prefs.set_observer([&](std::string_view, const std::optional<PrefValue>&) { ++calls; });
    prefs.set_int("kept", 1);
    prefs.set_float("also.kept", 2.5f);
    ASSERT_EQ(calls, 2);

    rlimit old_limit{};
    ASSERT_EQ(getrlimit(RLIMIT_FSIZE, &old_limit), 0);
    rlimit tiny = old_limit;
    // Lowers only the soft limit. The hard limit stays as it was, so the process may raise the
    // soft one again afterwards.
    tiny.rlim_cur = 1;
    // Going over the limit raises SIGXFSZ, which ends the process by default. With the signal
    // ignored, the write call fails with an error that SQLite can report.
    const auto old_handler = std::signal(SIGXFSZ, SIG_IGN);
    ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &tiny), 0);
    prefs.set_int("kept", 2);
    prefs.set_int("new.key", 3);
    prefs.delete_key("also.kept");
    prefs.delete_all();
    // The limit covers each file the process writes, so it is lifted before the checks, whose own
    // output might go to a file.
    setrlimit(RLIMIT_FSIZE, &old_limit);
    std::signal(SIGXFSZ, old_handler);

    // The observer reports stored changes only, so none of the four refused operations reaches it.
    EXPECT_EQ(calls, 2);
    EXPECT_EQ(prefs.get_int("kept"), 1);
    EXPECT_FALSE(prefs.has_key("new.key"));
    EXPECT_EQ(prefs.get_float("also.kept"), 2.5f);
    EXPECT_EQ(prefs.all().size(), 2u);
    // One error for each of the four failed calls. The three that concern a single key must name
    // it, as checked next.
    EXPECT_EQ(log_lines(engine::LogLevel::error), 4);
    EXPECT_TRUE(engine::log().contains("'kept'"));
    EXPECT_TRUE(engine::log().contains("'new.key'"));
    EXPECT_TRUE(engine::log().contains("'also.kept'"));

    // The store works again once the disk does.
    prefs.set_int("kept", 4);
    EXPECT_EQ(calls, 3);
    {
        // Opened while the first store is still open, which shows that the file itself holds the
        // new value and none of the refused changes.
        Preferences reopened(file());
        EXPECT_EQ(reopened.get_int("kept"), 4);
        EXPECT_FALSE(reopened.has_key("new.key"));
        EXPECT_EQ(reopened.get_float("also.kept"), 2.5f);
        EXPECT_EQ(reopened.all().size(), 2u);
    }
}

TEST_F(PreferencesTest, RowsThisVersionCannotReadAreIgnoredNotLost) {
    {
        Preferences prefs(file());
        prefs.set_int("good", 1);
    }
    // One row has type 7, which the store does not know; the other holds 9999999999, which is
    // above INT_MAX (2147483647). Both are valid for SQLite, so they must not make the file count
    // as damaged.
    ASSERT_TRUE(exec(file(),
                     "INSERT INTO prefs VALUES ('from.the.future', 7, NULL, NULL);"
                     "INSERT INTO prefs VALUES ('too.big', 0, 9999999999, NULL);"));
    Preferences prefs(file());
    EXPECT_EQ(prefs.all().size(), 1u);
    EXPECT_EQ(prefs.get_int("good"), 1);
    EXPECT_EQ(log_lines(engine::LogLevel::warning), 2);
    EXPECT_TRUE(engine::log().contains("'from.the.future'"));
    EXPECT_TRUE(moved_aside().empty());
    // The good row and the two ignored ones are all still in the file, although all() lists only
    // one.
    EXPECT_EQ(query(file(), "SELECT count(*) FROM prefs"), "3");
    EXPECT_TRUE(prefs.unreadable("from.the.future"));
    EXPECT_FALSE(prefs.unreadable("good"));
    // Writing to an ignored key overwrites its row with a readable value, which also clears its
    // unreadable mark.
    prefs.set_int("too.big", 5);  // a write replaces the row
    EXPECT_EQ(query(file(), "SELECT ivalue FROM prefs WHERE key = 'too.big'"), "5");
    EXPECT_FALSE(prefs.unreadable("too.big"));
}

TEST_F(PreferencesTest, TheWrongShapeWarningSaysWhatDiffers) {
    // Each pair holds a table definition and the difference the warning has to name: a column
    // defined differently, a missing one and an extra one. The expected texts are in lower case,
    // so the spelling of the SQL is not what is being compared.
    for (const auto& [schema, difference] : std::vector<std::pair<std::string, std::string>>{
             {"CREATE TABLE prefs (key TEXT NOT NULL, type INTEGER NOT NULL, ivalue INTEGER, fvalue REAL)",
              "column 1 is \"key text\", expected \"key text primary key\""},
             {"CREATE TABLE prefs (key TEXT PRIMARY KEY, type INTEGER, ivalue INTEGER)", "column 4 \"fvalue real\" is missing"},
             {"CREATE TABLE prefs (key TEXT PRIMARY KEY, type INTEGER, ivalue INTEGER, fvalue REAL, extra TEXT)",
              "unexpected column 5 \"extra text\""}}) {
        // Clears the previous round's store and moved-aside files. That round's Preferences object
        // was destroyed at the end of the loop body, so nothing is open in the folder.
        fs::remove_all(file().parent_path());
        fs::create_directories(file().parent_path());
        ASSERT_TRUE(exec(file(), schema));
        engine::log().clear();
        Preferences prefs(file());
        EXPECT_TRUE(engine::log().contains(difference)) << schema << "\n" << engine::log().lines().front().text;
    }
}

TEST_F(PreferencesTest, WritesToAStoreThatCannotBeOpenedAreMarkedInTheTranscript) {
    fs::create_directories(file().parent_path());
    // An ordinary file where the path below needs a folder, so the store can neither create its
    // folder nor open its file.
    write_bytes(file().parent_path() / "not-a-folder", "x");
    engine::WorldOptions options;
    options.prefs_file = file().parent_path() / "not-a-folder" / "prefs.sqlite3";
    engine::World world(options);
    EXPECT_TRUE(world.prefs().writes_lost());
    world.prefs().set_int("coins", 60);
    const auto events = world.recorder().events("pref");
    ASSERT_EQ(events.size(), 1u);
    // The default of true makes the check fail when "saved" is missing altogether; only an
    // explicit false passes.
    EXPECT_EQ(events[0].details.value("saved", true), false) << events[0].details.dump();

    engine::World in_memory;  // keeping preferences in memory is a choice, not a lost write
    EXPECT_FALSE(in_memory.prefs().writes_lost());
    in_memory.prefs().set_int("coins", 60);
    // An in-memory store leaves the field out instead of setting it to true, so its presence alone
    // marks a lost write.
    EXPECT_FALSE(in_memory.recorder().events("pref").at(0).details.contains("saved"));
}

}  // namespace

// The run log kept beside the preferences in the same file.
namespace run_log {

// Builds a row whose other fields follow from the level and the result, so tests can predict them:
// level 2 with "win" gives started_at 1798000002, reason "arrived" and 50 coins. Any other result
// gives "overran" and no coins. The id is left alone, since append returns the one the store
// gives.
engine::RunRow run(int level, const std::string& result, double seconds) {
    engine::RunRow r;
    r.level = level;
    r.started_at = 1798000000 + level;
    r.result = result;
    r.reason = result == "win" ? "arrived" : "overran";
    r.seconds = seconds;
    r.coins = result == "win" ? 50 : 0;
    r.details = "{\"stops\":[]}";
    return r;
}

TEST_F(PreferencesTest, RunsAreKeptInTheirOwnTableAndReadBackAfterARestart) {
    {
        Preferences prefs(file());
        prefs.set_int("coins", 60);
        // Ids start at 1 and rise by one, and append returns the id of the row it has just stored.
        EXPECT_EQ(prefs.runs().append(run(2, "win", 170.5)), 1);
        EXPECT_EQ(prefs.runs().append(run(3, "fail", 35)), 2);
        EXPECT_FALSE(prefs.runs().writes_lost());
    }
    EXPECT_EQ(query(file(), "PRAGMA user_version"), "1");
    EXPECT_EQ(query(file(), "PRAGMA journal_mode"), "wal");
    Preferences again(file());
    EXPECT_EQ(again.get_int("coins"), 60);
    const auto& rows = again.runs().rows();
    ASSERT_EQ(rows.size(), 2u);
    EXPECT_EQ(rows[0].id, 1);
    EXPECT_EQ(rows[0].level, 2);
    EXPECT_EQ(rows[0].started_at, 1798000002);
    EXPECT_EQ(rows[0].result, "win");
    EXPECT_EQ(rows[0].reason, "arrived");
    EXPECT_DOUBLE_EQ(rows[0].seconds, 170.5);
    EXPECT_EQ(rows[0].coins, 50);
    EXPECT_EQ(rows[0].details, "{\"stops\":[]}");
    EXPECT_EQ(rows[1].result, "fail");
    EXPECT_EQ(log_lines(engine::LogLevel::warning) + log_lines(engine::LogLevel::error), 0);
}

TEST_F(PreferencesTest, AStoreFromBeforeTheRunLogGainsTheTableAndKeepsItsValues) {
    fs::create_directories(file().parent_path());
    // Builds a store that has the prefs table in its expected shape but no runs table. Its
    // user_version stays at SQLite's default of 0 until the store opens it and brings it to 1.
    ASSERT_TRUE(exec(file(),
                     "CREATE TABLE prefs (key TEXT PRIMARY KEY NOT NULL, type INTEGER NOT NULL, ivalue INTEGER, fvalue REAL);"
                     "INSERT INTO prefs VALUES ('coins', 0, 110, NULL)"));
    std::string error;
    const auto before = engine::read_runs(file(), error);
    ASSERT_TRUE(before) << error;
    EXPECT_TRUE(before->rows.empty()) << "an older store reads as no runs";
    // read_runs must work on such a file without adding the table; only opening it through
    // Preferences does that.
    EXPECT_EQ(query(file(), "SELECT count(*) FROM sqlite_master WHERE name = 'runs'"), "0") << "reading writes nothing";
    {
        Preferences prefs(file());
        EXPECT_EQ(prefs.get_int("coins"), 110);
        prefs.runs().append(run(1, "win", 90));
    }
    EXPECT_EQ(query(file(), "PRAGMA user_version"), "1");
    const auto after = engine::read_runs(file(), error);
    ASSERT_TRUE(after) << error;
    ASSERT_EQ(after->rows.size(), 1u);
    EXPECT_EQ(after->rows[0].level, 1);
}

TEST_F(PreferencesTest, UnreadableRunsAreLeftAloneAndReported) {
    {
        Preferences prefs(file());
        prefs.runs().append(run(1, "win", 90));
    }
    // A text where a number belongs, and a level out of the int range.
    ASSERT_TRUE(exec(file(),
                     "INSERT INTO runs VALUES (7, 'one', 0, 'win', '', 1, 0, '{}');"
                     "INSERT INTO runs VALUES (8, 99999999999, 0, 'win', '', 1, 0, '{}')"));
    engine::log().clear();
    {
        Preferences prefs(file());
        ASSERT_EQ(prefs.runs().rows().size(), 1u);
        // The unreadable rows are not dropped silently: their ids are listed, and the log names
        // them.
        EXPECT_EQ(prefs.runs().unreadable(), (std::vector<std::int64_t>{7, 8}));
        EXPECT_TRUE(engine::log().contains("ignoring the unreadable run 7"));
        // The next id follows the highest one in the table, counting rows that could not be read.
        // Going by the single readable row would give 2 and overlook the ids 7 and 8.
        EXPECT_EQ(prefs.runs().append(run(2, "fail", 10)), 9);
    }
    EXPECT_EQ(query(file(), "SELECT level FROM runs WHERE id = 7"), "one");
    // Ids 1, 7, 8 and 9: nothing was removed to make room for the new run.
    EXPECT_EQ(query(file(), "SELECT count(*) FROM runs"), "4");
}

TEST_F(PreferencesTest, RunsOfAStoreThatCannotBeWrittenAreKeptForThisRunOnly) {
    // One way for run writes to fail. In the first case nothing can be opened; in the second the
    // store works and only its runs table does not fit.
    struct Case {
        const char* name;
        std::string schema;  // made before the store opens; empty: the store's folder is a file
    };
    for (const Case& c : {Case{"folder is a file", ""},
                          Case{"runs table of another shape",
                               "CREATE TABLE prefs (key TEXT PRIMARY KEY NOT NULL, type INTEGER NOT NULL, ivalue INTEGER, fvalue REAL);"
                               "CREATE TABLE runs (id INTEGER PRIMARY KEY, level TEXT)"}}) {
        // Removes the whole test folder, so no file of the first case is left to influence the
        // second.
        fs::remove_all(dir_);
        fs::create_directories(file().parent_path());
        fs::path at = file();
        if (c.schema.empty()) {
            write_bytes(file().parent_path() / "not-a-folder", "x");
            at = file().parent_path() / "not-a-folder" / "prefs.db";
        } else {
            ASSERT_TRUE(exec(file(), c.schema));
        }
        engine::log().clear();
        Preferences prefs(at);
        prefs.runs().append(run(1, "win", 90));
        EXPECT_TRUE(prefs.runs().writes_lost()) << c.name;
        // The run can still be read from memory, even though writes_lost says it will not outlast
        // this object.
        EXPECT_EQ(prefs.runs().rows().size(), 1u) << c.name;
        EXPECT_GE(log_lines(engine::LogLevel::error), 1) << c.name;
        if (!c.schema.empty()) {
            // A runs table of another shape is left in place and empty. It does not cause the file
            // to be moved aside, so the preferences beside it go on saving.
            EXPECT_EQ(query(file(), "SELECT count(*) FROM runs"), "0") << c.name;
            prefs.set_int("coins", 5);
            EXPECT_EQ(query(file(), "SELECT ivalue FROM prefs WHERE key = 'coins'"), "5") << "the preferences still save";
        }
    }
    Preferences in_memory;
    in_memory.runs().append(run(1, "win", 90));
    // Without a file there is nothing to lose: the flag stands for a write that should have
    // reached a disk and did not.
    EXPECT_FALSE(in_memory.runs().writes_lost());
    EXPECT_EQ(in_memory.runs().rows().size(), 1u);
}

TEST_F(PreferencesTest, ReadingRunsNamesWhatIsWrongWithTheFile) {
    fs::create_directories(file().parent_path());
    std::string error;
    // Three failures with three different messages: no file, a file that is not a database, and a
    // database that belongs to something else. Each message has to tell the user which one it is.
    EXPECT_FALSE(engine::read_runs(file(), error));
    EXPECT_NE(error.find("no store at"), std::string::npos) << error;
    write_bytes(file(), garbage(8192, 3));
    EXPECT_FALSE(engine::read_runs(file(), error));
    EXPECT_NE(error.find(file().string()), std::string::npos) << error;
    EXPECT_NE(error.find("damaged"), std::string::npos) << error;
    // The garbage must go first, since exec would open the existing file and fail on it rather
    // than create a new database.
    fs::remove(file());
    ASSERT_TRUE(exec(file(), "CREATE TABLE timetable (train TEXT)"));
    EXPECT_FALSE(engine::read_runs(file(), error));
    EXPECT_NE(error.find("not a preferences store"), std::string::npos) << error;
}

// As for the preferences: the child appends runs and reports each once append has returned, and is
// killed while it goes on. Every reported run must be in the file.
TEST_F(PreferencesTest, EveryReturnedRunSurvivesSigkill) {
    int fds[2];
    ASSERT_EQ(pipe(fds), 0);
    const pid_t pid = fork();
    ASSERT_GE(pid, 0);
    if (pid == 0) {
        close(fds[0]);
        Preferences prefs(file());
        // The loop has no end, so the child is still appending whenever the kill comes. The levels
        // cycle through 1 to 15: i = 1 gives level 2 and i = 15 gives level 1.
        for (int i = 1;; ++i) {
            const std::int64_t id = prefs.runs().append(run(i % 15 + 1, "win", i));
            // A run that stayed in memory must not be reported as returned, so the child stops,
            // and the parent sees the pipe end early.
            if (prefs.runs().writes_lost() || log_lines(engine::LogLevel::error) != 0) _exit(4);
            if (write(fds[1], &id, sizeof id) != static_cast<ssize_t>(sizeof id)) _exit(3);
        }
    }
    // As in the other crash test, the end of the pipe is visible only once the parent has closed
    // its own write end.
    close(fds[1]);
    // Needs no done flag, because the destructor is the only place that kills and collects the
    // child, both at the end of the block and when an ASSERT leaves early.
    struct Reap {
        pid_t pid;
        ~Reap() {
            kill(pid, SIGKILL);
            waitpid(pid, nullptr, 0);
        }
    };
    std::int64_t last = 0;
    {
        Reap child{pid};
        for (int got = 0; got < 100;) {
            std::int64_t id = 0;
            // Each id is written in one piece far below the size up to which pipe writes are
            // atomic, so a read returns a whole id and needs no joining.
            const ssize_t n = read(fds[0], &id, sizeof id);
            if (n < 0 && errno == EINTR) continue;
            ASSERT_EQ(n, static_cast<ssize_t>(sizeof id)) << "the child stopped after " << got << " runs";
            last = id;
            ++got;
        }
    }  // the child is killed here, while it is still appending
    // The pipe may still hold ids reported before the kill. They are read to the end so that last
    // is the final id the child announced.
    std::int64_t id = 0;
    while (read(fds[0], &id, sizeof id) == static_cast<ssize_t>(sizeof id)) last = id;
    close(fds[0]);
    std::string error;
    const auto runs = engine::read_runs(file(), error);
    ASSERT_TRUE(runs) << error;
    // There may be one row more than reported, when the child died between storing a run and
    // reporting it, but never fewer.
    ASSERT_GE(static_cast<std::int64_t>(runs->rows.size()), last);
    // Ids start at 1 and have no gaps in a fresh store, so the run with id 100 sits at index 99.
    EXPECT_EQ(runs->rows[static_cast<std::size_t>(last - 1)].id, last);
}

}  // namespace run_log
