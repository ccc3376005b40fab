// A durable preference write (the store's setter: one transaction on the WAL-journalled file,
// synchronous FULL) beside the least SQLite can do for the same guarantee: one prepared upsert on
// the same schema with the same pragmas, in the same folder and the same run.
//   prefs_bench --benchmark_repetitions=N

#include <benchmark/benchmark.h>

#include <sqlite3.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "min_max.h"

#include "platform/engine/log.h"
#include "platform/engine/preferences.h"

namespace {

namespace fs = std::filesystem;

/// A fresh folder for this run's stores, beside the system's other temporary files.
fs::path scratch(const char* name) {
    std::string pattern = (fs::temp_directory_path() / "trainsim-bench-XXXXXX").string();
    if (!mkdtemp(pattern.data())) return {};
    return fs::path(pattern) / name;
}

void BM_PreferenceWrite(benchmark::State& state) {
    engine::log().set_terminal(false);
    const fs::path file = scratch("prefs.sqlite3");
    {
        engine::Preferences prefs(file);
        int value = 0;
        for (auto _ : state) prefs.set_int("sound_value", ++value & 1);
    }
    fs::remove_all(file.parent_path());
}

void BM_RawSqliteUpsert(benchmark::State& state) {
    const fs::path file = scratch("raw.sqlite3");
    sqlite3* db = nullptr;
    sqlite3_stmt* upsert = nullptr;
    const bool ready =
        sqlite3_open_v2(file.c_str(), &db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr) == SQLITE_OK &&
        sqlite3_busy_timeout(db, 2000) == SQLITE_OK &&
        sqlite3_exec(db, "PRAGMA journal_mode=WAL", nullptr, nullptr, nullptr) == SQLITE_OK &&
        sqlite3_exec(db, "PRAGMA synchronous=FULL", nullptr, nullptr, nullptr) == SQLITE_OK &&
        sqlite3_exec(db,
                     "CREATE TABLE IF NOT EXISTS prefs (key TEXT PRIMARY KEY NOT NULL, type INTEGER NOT NULL, ivalue INTEGER, fvalue REAL)",
                     nullptr, nullptr, nullptr) == SQLITE_OK &&
        sqlite3_prepare_v2(db, "INSERT OR REPLACE INTO prefs (key, type, ivalue, fvalue) VALUES (?1, 0, ?2, NULL)", -1, &upsert, nullptr) ==
            SQLITE_OK;
    if (!ready) {
        state.SkipWithError(db ? sqlite3_errmsg(db) : "cannot open the raw store");
    } else {
        int value = 0;
        for (auto _ : state) {
            sqlite3_bind_text(upsert, 1, "sound_value", -1, SQLITE_STATIC);
            sqlite3_bind_int(upsert, 2, ++value & 1);
            if (sqlite3_step(upsert) != SQLITE_DONE) {
                state.SkipWithError(sqlite3_errmsg(db));
                break;
            }
            sqlite3_reset(upsert);
        }
    }
    sqlite3_finalize(upsert);
    sqlite3_close_v2(db);
    fs::remove_all(file.parent_path());
}

BENCHMARK(BM_PreferenceWrite)->Unit(benchmark::kMicrosecond)->Apply([](auto* b) { bench::with_min_max(b); });
BENCHMARK(BM_RawSqliteUpsert)->Unit(benchmark::kMicrosecond)->Apply([](auto* b) { bench::with_min_max(b); });

}  // namespace

BENCHMARK_MAIN();
