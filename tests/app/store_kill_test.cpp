// The store under kill -9 during an autopilot campaign: the game is started on one data folder,
// killed at random moments and started again. After every kill the store passes SQLite's
// integrity check, and no progress that a run had committed (and written to its transcript, which
// happens only after the commit) is lost.

#include <gtest/gtest.h>

#include <signal.h>
#include <sqlite3.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <map>
#include <random>
#include <string>
#include <thread>

#include <nlohmann/json.hpp>

namespace {

namespace fs = std::filesystem;

using Progress = std::map<std::string, int>;
const char* const progress_keys[] = {"coins", "unlock_level", "mode"};

pid_t start_game(const fs::path& data, const fs::path& transcript) {
    const pid_t child = fork();
    if (child == 0) {
        const std::string log = (transcript.string() + ".log");
        if (FILE* out = std::fopen(log.c_str(), "w")) {
            dup2(fileno(out), STDOUT_FILENO);
            dup2(fileno(out), STDERR_FILENO);
        }
        const std::string data_arg = data.string(), transcript_arg = transcript.string();
        execl(TRAINSIM_PROGRAM, TRAINSIM_PROGRAM, "headless", "--autopilot", "--max-seconds", "1000000", "--data-dir", data_arg.c_str(),
              "--transcript", transcript_arg.c_str(), static_cast<char*>(nullptr));
        _exit(127);
    }
    return child;
}

/// The last value of each progress key in a transcript (lines cut by the kill are skipped).
Progress transcribed(const fs::path& transcript) {
    Progress out;
    std::ifstream in(transcript);
    for (std::string line; std::getline(in, line);) {
        const auto j = nlohmann::json::parse(line, nullptr, false);
        if (j.is_discarded() || j.value("kind", "") != "pref" || !j.contains("int")) continue;
        out[j["key"].get<std::string>()] = j["int"].get<int>();
    }
    return out;
}

/// How far a run has got: its complete transcript lines, and the number of the first that is a
/// write to the store (0 while there is none).
struct Reached {
    int lines = 0;
    int first_write = 0;
};

Reached reached(const fs::path& transcript) {
    Reached out;
    std::ifstream in(transcript);
    for (std::string line; std::getline(in, line) && !in.eof();) {
        ++out.lines;
        if (!out.first_write && line.find("\"kind\":\"pref\"") != std::string::npos) out.first_write = out.lines;
    }
    return out;
}

/// Waits until the run has begun writing and then written `more` lines: a moment set by the run's
/// own progress, so it is the same on an idle and on a loaded machine. False, with the run's exit
/// status, if the run ends first.
bool wait_for_progress(pid_t game, const fs::path& transcript, int more, int& status) {
    for (;;) {
        const Reached now = reached(transcript);
        if (now.first_write && now.lines >= now.first_write + more) return true;
        if (waitpid(game, &status, WNOHANG) != 0) return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
}

/// Integrity check and the progress keys, read with a connection of our own.
Progress stored(const fs::path& file, std::string& integrity) {
    Progress out;
    sqlite3* db = nullptr;
    if (sqlite3_open_v2(file.c_str(), &db, SQLITE_OPEN_READWRITE, nullptr) != SQLITE_OK) {
        integrity = "cannot open";
        sqlite3_close(db);
        return out;
    }
    sqlite3_stmt* stmt = nullptr;
    sqlite3_prepare_v2(db, "PRAGMA integrity_check", -1, &stmt, nullptr);
    integrity = sqlite3_step(stmt) == SQLITE_ROW ? reinterpret_cast<const char*>(sqlite3_column_text(stmt, 0)) : "no answer";
    sqlite3_finalize(stmt);
    sqlite3_prepare_v2(db, "SELECT key, ivalue FROM prefs WHERE type = 0", -1, &stmt, nullptr);
    while (sqlite3_step(stmt) == SQLITE_ROW) out[reinterpret_cast<const char*>(sqlite3_column_text(stmt, 0))] = sqlite3_column_int(stmt, 1);
    sqlite3_finalize(stmt);
    sqlite3_close(db);
    return out;
}

TEST(StoreUnderKill, RandomKillsDuringACampaignLoseNoCommittedProgress) {
    const fs::path folder = fs::temp_directory_path() / ("trainsim-kill-" + std::to_string(getpid()));
    fs::remove_all(folder);
    fs::create_directories(folder);
    std::mt19937 random(20251226);
    // Kill points: this many transcript lines after the run's first write (its start-up writes,
    // the ad networks starting, the menu's first frames).
    std::uniform_int_distribution<int> lines_after_first_write(0, 60);
    Progress committed;  // the least each key must hold from now on
    int writes_seen = 0;
    constexpr int kills = 5;
    for (int run = 0; run < kills; ++run) {
        const fs::path transcript = folder / ("run" + std::to_string(run) + ".jsonl");
        const pid_t game = start_game(folder / "data", transcript);
        ASSERT_GT(game, 0);
        int status = 0;
        ASSERT_TRUE(wait_for_progress(game, transcript, lines_after_first_write(random), status))
            << "run " << run << " ended on its own (status " << status << ") before the kill; see " << transcript.string() << ".log";
        kill(game, SIGKILL);
        waitpid(game, &status, 0);

        for (const auto& [key, value] : transcribed(transcript)) {
            committed[key] = std::max(committed[key], value);
            ++writes_seen;
        }
        std::string integrity;
        const Progress now = stored(folder / "data" / "prefs.sqlite3", integrity);
        EXPECT_EQ(integrity, "ok") << "after kill " << run;
        for (const char* key : progress_keys) {
            if (!committed.count(key)) continue;
            ASSERT_TRUE(now.count(key)) << key << " lost after kill " << run;
            EXPECT_GE(now.at(key), committed.at(key)) << key << " went back after kill " << run;
            committed[key] = now.at(key);
        }
    }
    EXPECT_GT(writes_seen, 0) << "no run got as far as writing progress";
    fs::remove_all(folder);
}

}  // namespace
