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
    while (sqlite3_step(stmt) == SQLITE_ROW)
        out[reinterpret_cast<const char*>(sqlite3_column_text(stmt, 0))] = sqlite3_column_int(stmt, 1);
    sqlite3_finalize(stmt);
    sqlite3_close(db);
    return out;
}

TEST(StoreUnderKill, RandomKillsDuringACampaignLoseNoCommittedProgress) {
    const fs::path folder = fs::temp_directory_path() / ("trainsim-kill-" + std::to_string(getpid()));
    fs::remove_all(folder);
    fs::create_directories(folder);
    std::mt19937 random(20251226);
    std::uniform_int_distribution<int> moment_ms(300, 2500);
    Progress committed;   // the least each key must hold from now on
    int writes_seen = 0;
    constexpr int kills = 5;
    for (int run = 0; run < kills; ++run) {
        const fs::path transcript = folder / ("run" + std::to_string(run) + ".jsonl");
        const pid_t game = start_game(folder / "data", transcript);
        ASSERT_GT(game, 0);
        std::this_thread::sleep_for(std::chrono::milliseconds(moment_ms(random)));
        kill(game, SIGKILL);
        int status = 0;
        waitpid(game, &status, 0);
        ASSERT_TRUE(WIFSIGNALED(status)) << "run " << run << " ended on its own (status " << status << ") before the kill";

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
