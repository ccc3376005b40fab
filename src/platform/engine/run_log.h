#pragma once
// The run log: finished runs of a game, kept in the preferences store's file in a table of its
// own ("runs"), with the same durability: one transaction per append on the WAL-journalled,
// synchronous store, so a run whose append has returned survives a crash of the process.
//
// A row holds what every game has (a level number, when the run started, its result and the
// reason, how long it ran, the coins it earned) and a text of the game's own details, which the
// log stores and returns untouched. A row this version cannot read is left alone in the file and
// listed by its id. A store that cannot be written keeps appended runs in memory for this run only.

#include <cstdint>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <vector>

struct sqlite3;

namespace engine {

/// One finished run as the log keeps it.
struct RunRow {
    std::int64_t id = 0;  // given by the log when appended
    int level = 0;
    std::int64_t started_at = 0;  // unix seconds
    std::string result;
    std::string reason;
    double seconds = 0;  // running time, scaled seconds
    int coins = 0;
    std::string details;  // the game's own, stored as given
};

/// The rows of a store and the ids of the rows this version cannot read.
struct RunRows {
    std::vector<RunRow> rows;  // in the order they were appended
    std::vector<std::int64_t> unreadable;
};

/// Reads the runs of the store at `file` without writing to it. Empty with `error` set when the
/// file is missing, is not a readable store or fails SQLite's integrity check. A store older than
/// the run log (no runs table) reads as no runs.
std::optional<RunRows> read_runs(const std::filesystem::path& file, std::string& error);

class RunLog {
public:
    /// A log that writes nowhere (in-memory stores, or stores that cannot be written).
    RunLog();
    ~RunLog();
    RunLog(const RunLog&) = delete;
    RunLog& operator=(const RunLog&) = delete;

    /// Every run readable, oldest first (those from the file, then those appended).
    [[nodiscard]] const std::vector<RunRow>& rows() const { return runs_.rows; }
    /// The rows and the unreadable ids together.
    [[nodiscard]] const RunRows& all() const { return runs_; }
    /// Ids of the rows in the file this version cannot read.
    [[nodiscard]] const std::vector<std::int64_t>& unreadable() const { return runs_.unreadable; }
    /// True when appends are meant for a file but cannot reach it: they are kept for this run only.
    [[nodiscard]] bool writes_lost() const { return !file_.empty() && !db_; }
    /// Appends and commits `row` (its id is replaced); durable when this returns. Returns the id.
    std::int64_t append(RunRow row);

    /// Makes the runs table of the open store `db` ready (creating it in an older store), loads its
    /// rows and prepares the append. Logs and writes nowhere when the table cannot be used.
    void attach(sqlite3* db, const std::filesystem::path& file);
    /// Loads the rows of `file` for a store whose writes are lost.
    void load_read_only(const std::filesystem::path& file);
    /// Finalizes the statements; the store closes the connection after this.
    void detach();

private:
    struct Db;
    std::filesystem::path file_;
    std::unique_ptr<Db> db_;
    RunRows runs_;
    std::int64_t next_memory_id_ = 1;
};

}  // namespace engine
