/*
 * Keeps finished runs in an SQLite table and serves them from memory. Loading copies the table
 * once: rows that pass the type and range tests become RunRow values, the others leave just their
 * ids. read_runs does this over a read-only connection of its own, while attach works on a
 * connection the caller has opened, adds the table where it is absent and prepares the insert that
 * append uses. Whether db_ is set decides between file and memory, so attach has to come before an
 * append that should last, and detach before the connection closes.
 */
#include "platform/engine/run_log.h"

#include <algorithm>
#include <climits>
#include <cmath>
#include <cstdlib>
#include <system_error>
#include <utility>

#include "platform/engine/log.h"
#include "platform/engine/store_sql.h"

namespace engine {

namespace {

namespace fs = std::filesystem;
using sql::display;

// The store's schema version (SQLite's user_version): 0 is a store of preferences only, 1 adds the
// runs table. A newer version may add columns after these; it keeps these as they are.
constexpr int kSchemaVersion = 1;

// Names and order match kCreateRuns, since check_runs compares a table against this list; change
// the two together.
constexpr sql::Column kRunColumns[] = {
    {"id", "integer", true},   {"level", "integer", false}, {"started_at", "integer", false}, {"result", "text", false},
    {"reason", "text", false}, {"seconds", "real", false},  {"coins", "integer", false},      {"details", "text", false},
};

// An INTEGER PRIMARY KEY is SQLite's rowid itself, which is why append can leave the id out and
// ask for it afterwards.
constexpr const char* kCreateRuns =
    "CREATE TABLE runs (id INTEGER PRIMARY KEY, level INTEGER NOT NULL, started_at INTEGER NOT NULL, "
    "result TEXT NOT NULL, reason TEXT NOT NULL, seconds REAL NOT NULL, coins INTEGER NOT NULL, details TEXT NOT NULL)";

// read_row and load address these columns by position, 0 for id to 7 for details, so the order
// here is part of their code.
constexpr const char* kSelectRuns = "SELECT id, level, started_at, result, reason, seconds, coins, details FROM runs ORDER BY id";

bool fits_int(std::int64_t v) { return v >= INT_MIN && v <= INT_MAX; }

// One row of kSelectRuns; empty when a value has the wrong kind or is out of range.
std::optional<RunRow> read_row(sqlite3_stmt* stmt) {
    // Types are asked before any value is fetched, because a converting fetch can make
    // sqlite3_column_type meaningless. NULL is a type of its own and fails these tests.
    auto is = [stmt](int column, int kind) { return sqlite3_column_type(stmt, column) == kind; };
    if (!is(1, SQLITE_INTEGER) || !is(2, SQLITE_INTEGER) || !is(3, SQLITE_TEXT) || !is(4, SQLITE_TEXT) ||
        !(is(5, SQLITE_FLOAT) || is(5, SQLITE_INTEGER)) || !is(6, SQLITE_INTEGER) || !is(7, SQLITE_TEXT))
        return std::nullopt;
    RunRow row;
    row.id = sqlite3_column_int64(stmt, 0);
    const std::int64_t level = sqlite3_column_int64(stmt, 1);
    const std::int64_t coins = sqlite3_column_int64(stmt, 6);
    row.seconds = sqlite3_column_double(stmt, 5);
    // SQLite integers have 64 bits, so a level of 3000000000 is turned down here, before the cast
    // to int could change it. A REAL column can also hold an infinity.
    if (!fits_int(level) || !fits_int(coins) || !std::isfinite(row.seconds)) return std::nullopt;
    row.level = static_cast<int>(level);
    row.coins = static_cast<int>(coins);
    row.started_at = sqlite3_column_int64(stmt, 2);
    row.result = sql::column_string(stmt, 3);
    row.reason = sql::column_string(stmt, 4);
    row.details = sql::column_string(stmt, 7);
    return row;
}

// Adds to `out` as it steps, so after an error `out` may hold part of the table; both callers then
// discard it.
int load(sqlite3* db, RunRows& out) {
    sql::Stmt stmt;
    int rc = sql::prepare(db, kSelectRuns, stmt);
    if (rc != SQLITE_OK) return rc;
    while ((rc = sqlite3_step(stmt.get())) == SQLITE_ROW) {
        if (auto row = read_row(stmt.get()))
            out.rows.push_back(std::move(*row));
        else
            out.unreadable.push_back(sqlite3_column_int64(stmt.get(), 0));
    }
    return rc == SQLITE_DONE ? SQLITE_OK : rc;
}

// A failure also gives version 0, the number of a store without runs, so `rc` has to be looked at
// first.
int user_version(sqlite3* db, int& version) {
    std::vector<std::string> rows;
    const int rc = sql::run(db, "PRAGMA user_version", &rows);
    version = rc == SQLITE_OK && !rows.empty() ? std::atoi(rows.front().c_str()) : 0;
    return rc;
}

// SQLite compares names without regard to case, and a view or index called "Runs" is found too;
// `kind` tells which it is. False means absent only when `rc` is SQLITE_OK.
bool has_runs_table(sqlite3* db, int& rc, std::string& kind) {
    std::vector<std::string> rows;
    rc = sql::run(db, "SELECT type FROM sqlite_master WHERE name = 'runs' COLLATE NOCASE", &rows);
    kind = rows.empty() ? std::string() : rows.front();
    return !rows.empty();
}

// Checks the runs table of `db` (present, a table, the expected columns). Empty when it can be
// read; else why not.
std::string check_runs(sqlite3* db, int version, int& rc) {
    std::string kind;
    if (!has_runs_table(db, rc, kind)) return rc == SQLITE_OK ? "no runs table" : sql::describe(db, rc);
    if (kind != "table") return "its runs is a " + kind + ", not a table";
    // The flag is true for version 2, say, and false for 0 and 1: only a newer store may have
    // columns beyond the known ones.
    const std::string problem = sql::check_columns(db, "runs", kRunColumns, version > kSchemaVersion, rc);
    if (rc != SQLITE_OK) return sql::describe(db, rc);
    return problem.empty() ? std::string() : "table runs has the wrong shape: " + problem;
}

void warn_unreadable(const RunRows& runs, const fs::path& file) {
    for (const std::int64_t id : runs.unreadable)
        log().warning("prefs", "ignoring the unreadable run " + std::to_string(id) + " in " + file.string() + "; it is left as it is");
}

}  // namespace

// Exists only while appends can reach the file. The connection is borrowed; the statement is owned
// and must go first.
struct RunLog::Db {
    sqlite3* db;  // owned by the preferences store
    sql::Stmt insert;
};

std::optional<RunRows> read_runs(const fs::path& file, std::string& error) {
    std::error_code ec;
    if (!fs::is_regular_file(file, ec)) {
        error = "no store at " + file.string();
        return std::nullopt;
    }
    sqlite3* raw = nullptr;
    int rc = sqlite3_open_v2(sql::sqlite_path(file).c_str(), &raw, SQLITE_OPEN_READONLY, nullptr);
    // Takes the handle before `rc` is tested: SQLite usually hands one back even when opening
    // fails, and it must still be closed.
    sql::DbHandle db(raw);
    auto fail = [&](const std::string& what) {
        error = file.string() + ": " + what;
        return std::nullopt;
    };
    if (rc != SQLITE_OK) return fail("cannot open it: " + sql::describe(raw, rc));
    sqlite3_extended_result_codes(raw, 1);
    sqlite3_busy_timeout(raw, sql::busy_timeout_ms);
    std::vector<std::string> rows;
    rc = sql::run(raw, "PRAGMA integrity_check", &rows);
    if (rc != SQLITE_OK) return fail((sql::is_corruption(rc) ? "it is damaged: " : "cannot check it: ") + sql::describe(raw, rc));
    // Damage can also come back as ordinary result rows describing it; a sound file gives the
    // single row "ok".
    if (rows.empty() || rows.front() != "ok")
        return fail("it is damaged: integrity check failed: " + (rows.empty() ? std::string("no result") : rows.front()));
    int version = 0;
    rc = user_version(raw, version);
    if (rc != SQLITE_OK) return fail("cannot read its schema: " + sql::describe(raw, rc));
    std::string kind;
    const bool present = has_runs_table(raw, rc, kind);
    if (rc != SQLITE_OK) return fail("cannot read its schema: " + sql::describe(raw, rc));
    // Without a runs table, a prefs table is what tells an older store from an unrelated database.
    if (!present) {
        rows.clear();
        rc = sql::run(raw, "SELECT count(*) FROM sqlite_master WHERE name = 'prefs' COLLATE NOCASE", &rows);
        if (rc != SQLITE_OK || rows.empty() || rows.front() == "0") return fail("it is not a preferences store");
        return RunRows{};  // a store from before the run log
    }
    const std::string problem = check_runs(raw, version, rc);
    if (!problem.empty()) return fail(problem);
    RunRows out;
    rc = load(raw, out);
    if (rc != SQLITE_OK) return fail("cannot read its runs: " + sql::describe(raw, rc));
    return out;
}

RunLog::RunLog() = default;

// Defined here because destroying the unique_ptr needs the complete Db.
RunLog::~RunLog() = default;

void RunLog::attach(sqlite3* db, const fs::path& file) {
    file_ = file;
    runs_ = {};
    int version = 0;
    int rc = user_version(db, version);
    std::string kind;
    const bool present = rc == SQLITE_OK && has_runs_table(db, rc, kind);
    if (rc == SQLITE_OK && !present) {
        // An older store gains the table; the version moves with it, in one transaction.
        rc = sql::run(db, "BEGIN IMMEDIATE");
        if (rc == SQLITE_OK) rc = sql::run(db, kCreateRuns);
        if (rc == SQLITE_OK && version < kSchemaVersion)
            rc = sql::run(db, ("PRAGMA user_version = " + std::to_string(kSchemaVersion)).c_str());
        if (rc == SQLITE_OK) rc = sql::run(db, "COMMIT");
        if (rc != SQLITE_OK) {
            // Read before the rollback, which would replace the connection's last error.
            const std::string why = sql::describe(db, rc);
            sql::run(db, "ROLLBACK");
            log().error("prefs", "cannot add the runs table to " + file.string() + ": " + why + "; runs will not be saved");
            return;
        }
        version = std::max(version, kSchemaVersion);
    }
    std::string problem = rc == SQLITE_OK ? check_runs(db, version, rc) : sql::describe(db, rc);
    if (problem.empty()) {
        rc = load(db, runs_);
        if (rc != SQLITE_OK) problem = "cannot read its runs: " + sql::describe(db, rc);
    }
    // Held locally until everything has succeeded; an early return finalizes it and leaves db_
    // untouched.
    auto stmt = std::make_unique<Db>(Db{db, {}});
    if (problem.empty()) {
        rc = sql::prepare(
            db, "INSERT INTO runs (level, started_at, result, reason, seconds, coins, details) VALUES (?1, ?2, ?3, ?4, ?5, ?6, ?7)",
            stmt->insert);
        if (rc != SQLITE_OK) problem = "cannot prepare its statements: " + sql::describe(db, rc);
    }
    if (!problem.empty()) {
        runs_ = {};
        log().error("prefs", "cannot use the runs of " + file.string() + " (" + problem + "); runs will not be saved");
        return;
    }
    warn_unreadable(runs_, file);
    db_ = std::move(stmt);
}

// Does not touch db_, so with none set, writes_lost() is true and appends stay in memory. If the
// read fails, runs_ keeps what it held.
void RunLog::load_read_only(const fs::path& file) {
    file_ = file;
    std::string error;
    if (auto runs = read_runs(file, error)) {
        runs_ = std::move(*runs);
        warn_unreadable(runs_, file);
    }
}

// The loaded rows stay available; later appends go to memory.
void RunLog::detach() { db_.reset(); }

std::int64_t RunLog::append(RunRow row) {
    if (db_) {
        sqlite3_stmt* stmt = db_->insert.get();
        // The next append binds the same statement again, which SQLite refuses until it has been
        // reset.
        sql::ResetOnExit reset{stmt};
        int rc = sqlite3_bind_int64(stmt, 1, row.level);
        if (rc == SQLITE_OK) rc = sqlite3_bind_int64(stmt, 2, row.started_at);
        if (rc == SQLITE_OK) rc = sql::bind_text(stmt, 3, row.result);
        if (rc == SQLITE_OK) rc = sql::bind_text(stmt, 4, row.reason);
        // SQLite stores NaN as NULL, which the column forbids, and read_row would reject an
        // infinity.
        if (rc == SQLITE_OK) rc = sqlite3_bind_double(stmt, 5, std::isfinite(row.seconds) ? row.seconds : 0.0);
        if (rc == SQLITE_OK) rc = sqlite3_bind_int64(stmt, 6, row.coins);
        if (rc == SQLITE_OK) rc = sql::bind_text(stmt, 7, row.details);
        if (rc == SQLITE_OK) rc = sqlite3_step(stmt);
        // A failed bind skips the step and lands here too, then falls through to the in-memory
        // path.
        if (rc != SQLITE_DONE) {
            log().error("prefs", "cannot store the run of level " + std::to_string(row.level) + " in " + file_.string() + ": " +
                                     sql::describe(db_->db, rc) + "; it is kept for this run only");
        } else {
            row.id = sqlite3_last_insert_rowid(db_->db);
            next_memory_id_ = row.id + 1;
            runs_.rows.push_back(std::move(row));
            return runs_.rows.back().id;
        }
    }
    // Ids of runs kept in memory go on from the file's, so they stay unique for this run.
    for (const RunRow& r : runs_.rows) next_memory_id_ = std::max(next_memory_id_, r.id + 1);
    // Unreadable rows still occupy their ids in the file. With rows 1, 2 and 5 and unreadable 7, a
    // fresh counter goes from 1 to 6 to 8, and the new run gets 8.
    for (const std::int64_t id : runs_.unreadable) next_memory_id_ = std::max(next_memory_id_, id + 1);
    row.id = next_memory_id_++;
    runs_.rows.push_back(std::move(row));
    return runs_.rows.back().id;
}

}  // namespace engine
