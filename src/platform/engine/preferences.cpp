/*
 * Keeps integer and float preferences in a map in memory and mirrors them to one SQLite table.
 * Construction opens and checks the database, renames a damaged one and tries once more, then
 * takes over the loaded rows; without a usable connection the object goes on in memory alone. A
 * write goes to the database first, then to the map, then to the observer. If the database step
 * fails, the observer is not called and the map is brought back in line with what the file holds.
 * The run log works on the same sqlite3 handle, which it receives once the store is ready.
 */
#include "platform/engine/preferences.h"

#include <sqlite3.h>

#include <cfloat>
#include <chrono>
#include <climits>
#include <cmath>
#include <cstdint>
#include <string>
#include <system_error>
#include <utility>
#include <vector>

#include "platform/engine/log.h"
#include "platform/engine/store_sql.h"

namespace engine {

namespace {

namespace fs = std::filesystem;

using ValueMap = std::map<std::string, PrefValue, std::less<>>;
using KeySet = std::set<std::string, std::less<>>;

// The `type` column. These numbers are on disk: never renumber them.
constexpr std::int64_t kTypeInteger = 0;
constexpr std::int64_t kTypeFloat = 1;

using sql::check_columns;
using sql::column_string;
using sql::DbHandle;
using sql::describe;
using sql::display;
using sql::is_corruption;
using sql::lower;
using sql::prepare;
using sql::ResetOnExit;
using sql::run;
using sql::sqlite_path;
using sql::Stmt;

// A row fills ivalue or fvalue according to its type and leaves the other NULL, so these two
// columns allow NULL. The primary key on key is what lets INSERT OR REPLACE overwrite a row.
// kPrefsColumns describes the same columns, so the two must change together.
constexpr const char* kCreateTable =
    "CREATE TABLE IF NOT EXISTS prefs ("
    "key TEXT PRIMARY KEY NOT NULL, type INTEGER NOT NULL, ivalue INTEGER, fvalue REAL)";

std::string in_quotes(std::string_view key) { return "'" + std::string(key) + "'"; }

int bind_key(sqlite3_stmt* stmt, int index, std::string_view key) { return sql::bind_text(stmt, index, key); }

// Reads (type, ivalue, fvalue) starting at `column`. Empty for a row this version cannot read (an
// unknown type, a missing value, a number out of range).
std::optional<PrefValue> read_value(sqlite3_stmt* stmt, int column) {
    // SQLite attaches types to values, not to columns, so the stored type is checked before the
    // value is taken. Without this a NULL type would be converted to 0, which is kTypeInteger.
    if (sqlite3_column_type(stmt, column) != SQLITE_INTEGER) return std::nullopt;
    const std::int64_t type = sqlite3_column_int64(stmt, column);
    PrefValue value;
    if (type == kTypeInteger) {
        if (sqlite3_column_type(stmt, column + 1) != SQLITE_INTEGER) return std::nullopt;
        const std::int64_t i = sqlite3_column_int64(stmt, column + 1);
        // The column holds 64 bits. A stored 2147483648 is turned down here, where a bare cast
        // would make it -2147483648.
        if (i < INT_MIN || i > INT_MAX) return std::nullopt;
        value.type = PrefValue::Type::integer;
        value.i = static_cast<int>(i);
        return value;
    }
    if (type == kTypeFloat) {
        // A whole number may be stored as an integer, which sqlite3_column_double converts. NULL
        // has to be turned down, as it would read as 0.0.
        const int stored = sqlite3_column_type(stmt, column + 2);
        if (stored != SQLITE_FLOAT && stored != SQLITE_INTEGER) return std::nullopt;
        const double f = sqlite3_column_double(stmt, column + 2);
        // Infinity passes because a float can hold it. A finite double such as 1e39 lies beyond
        // FLT_MAX and has no defined conversion to float, so the row counts as unreadable.
        if (std::isnan(f) || (std::isfinite(f) && std::fabs(f) > FLT_MAX)) return std::nullopt;
        value.type = PrefValue::Type::floating;
        value.f = static_cast<float>(f);
        return value;
    }
    return std::nullopt;
}

// One open database with its statements, prepared once.
struct Connection {
    DbHandle db;  // first, so that it is closed after the statements are finalized
    Stmt upsert;
    Stmt remove;
    Stmt remove_all;
    Stmt select_one;
    Stmt select_all;

    // Each of these is one autocommit transaction. They return an empty string on success and
    // the error otherwise.
    std::string put(std::string_view key, const PrefValue& value) {
        // The statement is prepared once and used again for later calls. SQLite refuses new
        // bindings on a statement that was stepped and not reset, so the guard covers the error
        // exits as well.
        sqlite3_stmt* stmt = upsert.get();
        ResetOnExit reset{stmt};
        int rc = bind_key(stmt, 1, key);
        if (rc == SQLITE_OK) {
            if (value.type == PrefValue::Type::integer) {
                rc = sqlite3_bind_int64(stmt, 2, kTypeInteger);
                if (rc == SQLITE_OK) rc = sqlite3_bind_int64(stmt, 3, value.i);
                // Resetting a statement keeps its bindings, so the unused column is set to NULL
                // explicitly. Otherwise storing 1.5 under one key and then 3 under another would
                // put fvalue 1.5 into the second row.
                if (rc == SQLITE_OK) rc = sqlite3_bind_null(stmt, 4);
            } else {
                rc = sqlite3_bind_int64(stmt, 2, kTypeFloat);
                if (rc == SQLITE_OK) rc = sqlite3_bind_null(stmt, 3);
                if (rc == SQLITE_OK) rc = sqlite3_bind_double(stmt, 4, static_cast<double>(value.f));
            }
        }
        // A failed bind skips the step and its code reaches the test below. An INSERT returns no
        // rows, so success is SQLITE_DONE, not SQLITE_OK; by then the autocommit transaction is
        // complete.
        if (rc == SQLITE_OK) rc = sqlite3_step(stmt);
        return rc == SQLITE_DONE ? std::string() : describe(db.get(), rc);
    }

    // Deleting a key that has no row is a success too: the DELETE matches nothing and still ends
    // with SQLITE_DONE.
    std::string erase(std::string_view key) {
        sqlite3_stmt* stmt = remove.get();
        ResetOnExit reset{stmt};
        int rc = bind_key(stmt, 1, key);
        if (rc == SQLITE_OK) rc = sqlite3_step(stmt);
        return rc == SQLITE_DONE ? std::string() : describe(db.get(), rc);
    }

    std::string erase_all() {
        sqlite3_stmt* stmt = remove_all.get();
        ResetOnExit reset{stmt};
        const int rc = sqlite3_step(stmt);
        return rc == SQLITE_DONE ? std::string() : describe(db.get(), rc);
    }

    // What the database holds under `key` (empty when absent or unreadable), or false when the
    // read itself failed.
    bool read(std::string_view key, std::optional<PrefValue>& out, std::string& error) {
        sqlite3_stmt* stmt = select_one.get();
        ResetOnExit reset{stmt};
        int rc = bind_key(stmt, 1, key);
        if (rc == SQLITE_OK) rc = sqlite3_step(stmt);
        if (rc == SQLITE_ROW) {
            // select_one does not return the key, so the value starts at column 0; in load_rows it
            // starts at column 1.
            out = read_value(stmt, 0);
            return true;
        }
        if (rc == SQLITE_DONE) {
            out.reset();
            return true;
        }
        error = describe(db.get(), rc);
        return false;
    }
};

// Reads every row of `stmt` (key, type, ivalue, fvalue) into `values`. Rows this version cannot
// read are left alone in the file (a newer version may have written them), listed in `unreadable`,
// with a warning.
int load_rows(sqlite3_stmt* stmt, const fs::path& file, ValueMap& values, KeySet& unreadable, bool warn) {
    // Rows are added to both containers without clearing them, so callers pass empty ones. After
    // an error midway they hold the rows read so far.
    ResetOnExit reset{stmt};
    int rc;
    while ((rc = sqlite3_step(stmt)) == SQLITE_ROW) {
        std::string key = column_string(stmt, 0);
        if (auto value = read_value(stmt, 1)) {
            values.insert_or_assign(std::move(key), *value);
        } else {
            // The first load warns; the reload in resync_all passes false, so the same rows are
            // not reported again.
            if (warn)
                log().warning("prefs", "ignoring the unreadable value under key " + in_quotes(key) + " in " + display(file) +
                                           "; it is left as it is");
            unreadable.insert(std::move(key));
        }
    }
    // SQLITE_DONE is the normal end of the loop. Turning it into SQLITE_OK lets callers test this
    // result like that of the other SQLite steps.
    return rc == SQLITE_DONE ? SQLITE_OK : rc;
}

// The outcome of open_store, on which the constructor acts. With damaged it renames the file and
// starts a fresh one; with failed it leaves the file in place and uses the values that were read.
// A database that is merely locked must therefore not be reported as damaged.
struct Opened {
    enum class Status {
        ok,       // `connection` is ready
        damaged,  // not a database, fails the integrity check, or not shaped like a store
        failed,   // could not be used for another reason (locked, unreadable, read-only, ...)
    } status = Status::ok;
    std::string reason;
    // Set as the last step of a successful open. The constructor dereferences it without a test
    // once the other two statuses are ruled out.
    std::optional<Connection> connection;
    ValueMap values;  // also filled for `failed` when the values could be read
    KeySet unreadable;
};

// The result code decides between damaged and failed, so an SQLite error at any step of open_store
// can still lead to the file being moved aside. `out` is passed through so that values loaded
// before a late error are kept. The handle must still be open, since describe reads the message
// from it.
Opened failure(Opened out, int rc, sqlite3* db, const std::string& what) {
    out.status = is_corruption(rc) ? Opened::Status::damaged : Opened::Status::failed;
    out.reason = what + ": " + describe(db, rc);
    return out;
}

// For findings of the checks themselves, where SQLite reported no error and there is no result
// code to classify.
Opened damaged(Opened out, std::string reason) {
    out.status = Opened::Status::damaged;
    out.reason = std::move(reason);
    return out;
}

// The columns of `prefs` this version writes.
constexpr sql::Column kPrefsColumns[] = {
    {"key", "text", true}, {"type", "integer", false}, {"ivalue", "integer", false}, {"fvalue", "real", false}};

// Opens, checks and loads the store at `file`. A file that turns out damaged is not written to: the
// checks only read (SQLite may add a -shm next to an existing -wal), and the connection does not
// checkpoint its -wal into the file when it closes before they have passed.
Opened open_store(const fs::path& file) {
    Opened out;
    // Stays local until the whole setup has succeeded. An early return destroys it and so closes
    // the database, which has to happen before the constructor renames the file.
    Connection c;
    sqlite3* raw = nullptr;
    int rc = sqlite3_open_v2(sqlite_path(file).c_str(), &raw, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr);
    // sqlite3_open_v2 usually delivers a handle even when it fails. Giving it an owner before the
    // test closes it in that case too, while `raw` can still supply the error message.
    c.db.reset(raw);
    if (rc != SQLITE_OK) return failure(std::move(out), rc, raw, "cannot open it");
    sqlite3_extended_result_codes(raw, 1);
    sqlite3_busy_timeout(raw, sql::busy_timeout_ms);
    sqlite3_db_config(raw, SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 1, static_cast<int*>(nullptr));

    std::vector<std::string> rows;
    rc = run(raw, "PRAGMA integrity_check", &rows);
    if (rc != SQLITE_OK) return failure(std::move(out), rc, raw, "cannot check it");
    if (rows.empty() || rows.front() != "ok") {
        return damaged(std::move(out), "integrity check failed: " + (rows.empty() ? std::string("no result") : rows.front()));
    }

    rows.clear();
    // Table names in SQLite ignore case, so a table PREFS would be the one the statements below
    // use. The query does not filter by type, so a view or index called prefs is found too and
    // turned down by the next test.
    rc = run(raw, "SELECT type FROM sqlite_master WHERE name = 'prefs' COLLATE NOCASE", &rows);
    if (rc != SQLITE_OK) return failure(std::move(out), rc, raw, "cannot read its schema");
    const bool has_table = !rows.empty();
    if (has_table) {
        if (rows.front() != "table") return damaged(std::move(out), "its prefs is a " + rows.front() + ", not a table");
        // `rc` reports whether the columns could be read at all, so it is tested before `problem`,
        // which describes a mismatch.
        const std::string problem = check_columns(raw, "prefs", kPrefsColumns, false, rc);
        if (rc != SQLITE_OK) return failure(std::move(out), rc, raw, "cannot read its schema");
        if (!problem.empty()) return damaged(std::move(out), "table prefs has the wrong shape: " + problem);
        Stmt load;
        // Loading comes before the first write to the file. A store that can be read but not
        // written thus still supplies its values along with the status failed.
        rc = prepare(raw, "SELECT key, type, ivalue, fvalue FROM prefs", load);
        if (rc == SQLITE_OK) rc = load_rows(load.get(), file, out.values, out.unreadable, true);
        if (rc != SQLITE_OK) return failure(std::move(out), rc, raw, "cannot read its values");
    } else {
        rows.clear();
        // Without a prefs table the file is accepted only if it holds nothing else, so that
        // another program's database is not turned into a store. Names beginning with sqlite_
        // belong to SQLite and are not counted. The underscore is escaped because LIKE would let
        // it match any character, and a table called sqliteX would be missed.
        rc = run(raw, "SELECT count(*) FROM sqlite_master WHERE name NOT LIKE 'sqlite\\_%' ESCAPE '\\'", &rows);
        if (rc != SQLITE_OK) return failure(std::move(out), rc, raw, "cannot read its schema");
        if (rows.empty() || rows.front() != "0") {
            return damaged(std::move(out), "it is a database without a prefs table");
        }
    }

    // The file is a store (or empty): from here on it is written to.
    rows.clear();
    rc = run(raw, "PRAGMA journal_mode=WAL", &rows);
    if (rc != SQLITE_OK) return failure(std::move(out), rc, raw, "cannot switch it to WAL");
    // SQLite can decline the switch without an error and then returns the mode that stays in
    // force, so the returned row is checked as well as the code.
    if (rows.empty() || lower(rows.front()) != "wal") {
        out.status = Opened::Status::failed;
        out.reason = "it stays in journal mode " + (rows.empty() ? std::string("unknown") : rows.front()) + ", not WAL";
        return out;
    }
    // This setting belongs to the connection and is not kept in the file, so it is made at each
    // open. In WAL mode, FULL syncs the log at every commit; with NORMAL the latest commits could
    // be lost in a power failure.
    rc = run(raw, "PRAGMA synchronous=FULL");
    if (rc != SQLITE_OK) return failure(std::move(out), rc, raw, "cannot make it synchronous");
    if (!has_table) {
        rc = run(raw, kCreateTable);
        if (rc != SQLITE_OK) return failure(std::move(out), rc, raw, "cannot create its table");
    }
    // Preparing comes after the table is created, since SQLite cannot prepare a statement on a
    // missing table. The order of the selected columns must match the offsets used in
    // Connection::read and load_rows.
    struct {
        Stmt* stmt;
        const char* sql;
    } statements[] = {
        {&c.upsert, "INSERT OR REPLACE INTO prefs (key, type, ivalue, fvalue) VALUES (?1, ?2, ?3, ?4)"},
        {&c.remove, "DELETE FROM prefs WHERE key = ?1"},
        {&c.remove_all, "DELETE FROM prefs"},
        {&c.select_one, "SELECT type, ivalue, fvalue FROM prefs WHERE key = ?1"},
        {&c.select_all, "SELECT key, type, ivalue, fvalue FROM prefs"},
    };
    for (auto& s : statements) {
        rc = prepare(raw, s.sql, *s.stmt);
        if (rc != SQLITE_OK) return failure(std::move(out), rc, raw, "cannot prepare its statements");
    }
    // Setup is complete, so closing may now checkpoint the -wal into the file. The early returns
    // above leave this switched off.
    sqlite3_db_config(raw, SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 0, static_cast<int*>(nullptr));
    out.connection = std::move(c);
    return out;
}

// The link itself is examined, so a dangling symbolic link counts as taken. So does a path whose
// state cannot be determined, because just a definite "not found" frees a name.
bool path_taken(const fs::path& path) {
    std::error_code ec;
    return fs::symlink_status(path, ec).type() != fs::file_type::not_found;
}

// Appends to the file name itself: prefs.db and -wal give prefs.db-wal, where the / operator would
// add a path component.
fs::path with_suffix(const fs::path& path, const std::string& suffix) {
    fs::path out = path;
    out += suffix;
    return out;
}

constexpr const char* kSidecars[] = {"-wal", "-shm", "-journal"};

// Renames `file` and its SQLite side files to "<file>.corrupt-<unix seconds>" (with "-2", "-3", ...
// appended if that name is taken: nothing is overwritten). Returns the new name, or empty with
// `error` set.
std::optional<fs::path> move_aside(const fs::path& file, std::string& error) {
    const auto seconds = std::chrono::duration_cast<std::chrono::seconds>(std::chrono::system_clock::now().time_since_epoch()).count();
    const fs::path base = with_suffix(file, ".corrupt-" + std::to_string(seconds));
    fs::path target = base;
    // A candidate is free only if its side file names are free too, since the side files are
    // renamed to match. The base name is tried first, then "-2", "-3" and so on; the last one
    // tried ends in "-1000".
    for (int n = 2;; ++n) {
        bool taken = path_taken(target);
        for (const char* sidecar : kSidecars) taken = taken || path_taken(with_suffix(target, sidecar));
        if (!taken) break;
        if (n > 1000) {
            error = "every name like " + display(base) + " is taken";
            return std::nullopt;
        }
        target = with_suffix(base, "-" + std::to_string(n));
    }
    std::error_code ec;
    // The main file goes first, so a failure here leaves the whole set where it was.
    fs::rename(file, target, ec);
    if (ec) {
        error = "cannot rename it to " + display(target) + ": " + ec.message();
        return std::nullopt;
    }
    for (const char* sidecar : kSidecars) {
        const fs::path from = with_suffix(file, sidecar);
        if (!path_taken(from)) continue;
        const fs::path to = with_suffix(target, sidecar);
        fs::rename(from, to, ec);
        if (ec) {
            // Left in place, the old side file would be read as part of the fresh store.
            error = "moved it to " + display(target) + " but cannot rename " + display(from) + " to " + display(to) + ": " + ec.message();
            return std::nullopt;
        }
    }
    return target;
}

void notify(const Preferences::Observer& observer, std::string_view key, const std::optional<PrefValue>& value) {
    // A copy, so that the observer may replace itself.
    if (Preferences::Observer call = observer) call(key, value);
}

}  // namespace

// Exists only while there is a working connection; a null db_ means that writes stay in memory.
// The containers belong to Preferences and are passed in by reference.
struct Preferences::Db {
    Connection connection;

    // After a failed write: make the in-memory copy of `key` match the database again.
    void resync(std::string_view key, ValueMap& values, const fs::path& file) {
        std::optional<PrefValue> stored;
        std::string error;
        if (!connection.read(key, stored, error)) {
            log().error("prefs", "cannot read back key " + in_quotes(key) + " from " + display(file) + ": " + error);
            return;
        }
        auto it = values.find(key);
        // An empty result means that the row is absent or cannot be read. Both count as absent for
        // the getters, so the map must have no entry in either case.
        if (!stored) {
            if (it != values.end()) values.erase(it);
        } else if (it != values.end()) {
            it->second = *stored;
        } else {
            values.emplace(std::string(key), *stored);
        }
    }

    void resync_all(ValueMap& values, KeySet& unreadable, const fs::path& file) {
        // The rows go into fresh containers that replace the old ones after a complete read. If
        // reading fails partway, the caller's values stay as they were.
        ValueMap stored;
        KeySet unusable;
        const int rc = load_rows(connection.select_all.get(), file, stored, unusable, false);
        if (rc != SQLITE_OK) {
            log().error("prefs", "cannot read back the values of " + display(file) + ": " + describe(connection.db.get(), rc));
            return;
        }
        values = std::move(stored);
        unreadable = std::move(unusable);
    }
};

// file_ stays empty, which is how writes_lost tells this store from one whose file could not be
// used.
Preferences::Preferences() = default;

Preferences::Preferences(std::filesystem::path file) : file_(std::move(file)) {
    const fs::path folder = file_.parent_path();
    // A bare file name has an empty parent path, for which there is no folder to create.
    if (!folder.empty()) {
        std::error_code ec;
        fs::create_directories(folder, ec);
        if (ec) {
            log().error("prefs", "cannot create the folder " + display(folder) + " for " + display(file_) + ": " + ec.message() +
                                     "; preferences will not be saved");
            // Each return path of this constructor makes one such call on runs_: load_read_only
            // where db_ stays null, attach where there is a connection.
            runs_.load_read_only(file_);
            return;
        }
    }

    Opened opened = open_store(file_);
    if (opened.status == Opened::Status::damaged) {
        std::string error;
        const std::optional<fs::path> moved = move_aside(file_, error);
        if (!moved) {
            log().error("prefs", "preferences file " + display(file_) + " is damaged (" + opened.reason +
                                     ") and could not be moved aside: " + error + "; preferences will not be saved");
            runs_.load_read_only(file_);
            return;
        }
        log().warning("prefs", "preferences file " + display(file_) + " is damaged (" + opened.reason + "); moved it to " +
                                   display(*moved) + " and started a fresh store");
        // One retry, on the name that is now free. The assignment also drops whatever had been
        // loaded from the damaged file. The status failed is not handled here but by the common
        // test below.
        opened = open_store(file_);
        if (opened.status == Opened::Status::damaged) {
            log().error("prefs", "the fresh preferences file " + display(file_) + " is damaged too (" + opened.reason +
                                     "); preferences will not be saved");
            runs_.load_read_only(file_);
            return;
        }
    }
    // The values are taken over before the test for failed, so that a store that cannot be written
    // still answers with what was read from it.
    values_ = std::move(opened.values);
    unreadable_ = std::move(opened.unreadable);
    if (opened.status == Opened::Status::failed) {
        log().error("prefs", "cannot use preferences file " + display(file_) + " (" + opened.reason + "); preferences will not be saved");
        runs_.load_read_only(file_);
        return;
    }
    // runs_ borrows the raw handle that db_ owns, so db_ is set first and must not be replaced
    // while runs_ uses it.
    db_ = std::make_unique<Db>(Db{std::move(*opened.connection)});
    runs_.attach(db_->connection.db.get(), file_);
}

// Defined here because destroying the unique_ptr needs the complete type Db, which the header only
// declares.
Preferences::~Preferences() = default;

bool Preferences::has_key(std::string_view key) const { return values_.find(key) != values_.end(); }

bool Preferences::unreadable(std::string_view key) const { return unreadable_.find(key) != unreadable_.end(); }

int Preferences::get_int(std::string_view key, int fallback) const {
    auto it = values_.find(key);
    return it != values_.end() && it->second.type == PrefValue::Type::integer ? it->second.i : fallback;
}

float Preferences::get_float(std::string_view key, float fallback) const {
    auto it = values_.find(key);
    return it != values_.end() && it->second.type == PrefValue::Type::floating ? it->second.f : fallback;
}

std::optional<PrefValue> Preferences::get(std::string_view key) const {
    auto it = values_.find(key);
    if (it == values_.end()) return std::nullopt;
    return it->second;
}

void Preferences::set_int(std::string_view key, int value) {
    PrefValue v;
    v.type = PrefValue::Type::integer;
    v.i = value;
    store(key, v);
}

void Preferences::set_float(std::string_view key, float value) {
    PrefValue v;
    v.type = PrefValue::Type::floating;
    v.f = value;
    store(key, v);
}

// Both setters end here. The new value replaces the old one together with its type: after
// set_float on a key that held an integer, get_int returns its fallback.
void Preferences::store(std::string_view key, PrefValue value) {
    if (value.type == PrefValue::Type::floating && std::isnan(value.f)) {
        // SQLite stores NaN as NULL: it would not read back.
        log().error("prefs", "cannot store NaN under key " + in_quotes(key) + "; it keeps its old value");
        return;
    }
    if (db_) {
        const std::string error = db_->connection.put(key, value);
        if (!error.empty()) {
            log().error("prefs", "cannot store key " + in_quotes(key) + " in " + display(file_) + ": " + error);
            db_->resync(key, values_, file_);
            return;
        }
    }
    // An existing entry is overwritten in place, so a `key` that views the map's own key stays
    // valid for the observer call below.
    if (auto it = values_.find(key); it != values_.end()) {
        it->second = value;
    } else {
        values_.emplace(std::string(key), value);
    }
    // The new value has taken the place of the row that could not be read.
    if (auto it = unreadable_.find(key); it != unreadable_.end()) unreadable_.erase(it);
    notify(observer_, key, value);
}

void Preferences::delete_key(std::string_view key) {
    if (db_) {
        const std::string error = db_->connection.erase(key);
        if (!error.empty()) {
            log().error("prefs", "cannot delete key " + in_quotes(key) + " from " + display(file_) + ": " + error);
            db_->resync(key, values_, file_);
            return;
        }
    }
    // `key` may be a view on the stored key itself: keep that alive until the observer is done.
    decltype(values_)::node_type removed;
    if (auto it = values_.find(key); it != values_.end()) removed = values_.extract(it);
    decltype(unreadable_)::node_type removed_row;
    if (auto it = unreadable_.find(key); it != unreadable_.end()) removed_row = unreadable_.extract(it);
    // The key is already gone from both containers when the observer runs, and the call is made
    // even if it was never there.
    notify(observer_, key, std::nullopt);
}

void Preferences::delete_all() {
    if (db_) {
        const std::string error = db_->connection.erase_all();
        if (!error.empty()) {
            log().error("prefs", "cannot delete the preferences in " + display(file_) + ": " + error);
            db_->resync_all(values_, unreadable_, file_);
            return;
        }
    }
    // The keys are copied because clearing the map destroys them. The observer then runs on the
    // copies with the store already empty, so it may store new values without disturbing the loop
    // or losing them. Unreadable rows were deleted as well, but the observer gets no call for
    // them.
    std::vector<std::string> keys;
    keys.reserve(values_.size());
    for (const auto& [key, value] : values_) keys.push_back(key);
    values_.clear();
    unreadable_.clear();
    for (const std::string& key : keys) notify(observer_, key, std::nullopt);
}

}  // namespace engine
