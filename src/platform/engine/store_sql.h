#pragma once
// SQLite helpers shared by the tables of the preferences store's file (preferences, run log).
// Internal to the engine: the rest of the code reaches the file through Preferences and RunLog.

#include <sqlite3.h>

#include <cstddef>
#include <filesystem>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace engine::sql {

/// How long a statement waits for another connection's lock before it fails.
constexpr int busy_timeout_ms = 2000;

struct CloseDb {
    void operator()(sqlite3* db) const { sqlite3_close_v2(db); }
};
struct FinalizeStmt {
    void operator()(sqlite3_stmt* stmt) const { sqlite3_finalize(stmt); }
};
using DbHandle = std::unique_ptr<sqlite3, CloseDb>;
using Stmt = std::unique_ptr<sqlite3_stmt, FinalizeStmt>;

/// Resets a statement and drops its bindings when a call is done with it (bound texts are views on
/// the caller's memory, bound with SQLITE_STATIC).
struct ResetOnExit {
    sqlite3_stmt* stmt;
    explicit ResetOnExit(sqlite3_stmt* s) : stmt(s) {}
    ResetOnExit(const ResetOnExit&) = delete;
    ResetOnExit& operator=(const ResetOnExit&) = delete;
    ~ResetOnExit() {
        sqlite3_reset(stmt);
        sqlite3_clear_bindings(stmt);
    }
};

/// True for the codes of a file that is not a database or is damaged.
[[nodiscard]] bool is_corruption(int rc);
/// SQLite's message for `rc` with the code itself.
[[nodiscard]] std::string describe(sqlite3* db, int rc);
/// ASCII lower case.
[[nodiscard]] std::string lower(std::string text);
/// Column `column` of the current row as text ("" for NULL).
[[nodiscard]] std::string column_string(sqlite3_stmt* stmt, int column);
/// A store's path as messages show it.
[[nodiscard]] inline std::string display(const std::filesystem::path& path) { return path.string(); }
/// The UTF-8 file name SQLite wants on every platform.
[[nodiscard]] std::string sqlite_path(const std::filesystem::path& path);
/// Prepares `sql` into `out`; returns SQLite's code.
int prepare(sqlite3* db, const char* sql, Stmt& out);
/// Runs `sql` to the end; the first column of each row goes to `rows` when given.
int run(sqlite3* db, const char* sql, std::vector<std::string>* rows = nullptr);
/// Binds a text that may be empty (an empty view may have a null pointer, which SQLite binds as NULL).
int bind_text(sqlite3_stmt* stmt, int index, std::string_view text);

/// A column as a table is expected to declare it.
struct Column {
    const char* name;
    const char* type;
    bool primary_key;
};
/// Checks that `table` declares `expected` in this order (more columns after them only when
/// `extra_allowed`). Empty when it does; else what differs. `rc` is SQLite's code of the reads.
[[nodiscard]] std::string check_columns(sqlite3* db, const char* table, std::span<const Column> expected, bool extra_allowed, int& rc);

}  // namespace engine::sql
