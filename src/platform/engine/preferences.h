#pragma once
// The persistent preferences store: integer and float values by string key, kept in SQLite.
//
// Reads come from an in-memory copy (components read some keys every frame). Every write is one
// transaction on a WAL-journalled database, so a value whose setter has returned survives a crash
// of the process. A key holds one type: reading it as the other type reads as absent. A row this
// version cannot read (a newer type, a value out of range) is left alone in the file: it reads as
// absent, `unreadable` tells it apart, and only an explicit write replaces it.

#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <variant>

#include "platform/engine/run_log.h"

namespace engine {

/// One stored value, as the transcript and tests see it.
struct PrefValue {
    enum class Type { integer, floating } type = Type::integer;
    int i = 0;
    float f = 0;
};

class Preferences {
public:
    /// Opens or creates the store at `file` (its folder is created). A file that cannot be opened
    /// or fails SQLite's integrity check is renamed to "<file>.corrupt-<unix time>" with a warning
    /// in the log, and a fresh store is started; an existing store is never silently overwritten.
    explicit Preferences(std::filesystem::path file);
    /// An in-memory store that writes nowhere (tests, --data-dir none).
    Preferences();
    ~Preferences();
    Preferences(const Preferences&) = delete;
    Preferences& operator=(const Preferences&) = delete;

    [[nodiscard]] bool has_key(std::string_view key) const;
    /// True when the file holds a row under `key` that this version cannot read.
    [[nodiscard]] bool unreadable(std::string_view key) const;
    /// True when writes are meant for a file but cannot reach it (a read-only or missing store):
    /// they are kept in memory for this run only.
    [[nodiscard]] bool writes_lost() const { return !file_.empty() && !db_; }
    /// The integer under `key`; absent (or stored as float) reads as `fallback`.
    [[nodiscard]] int get_int(std::string_view key, int fallback = 0) const;
    /// The float under `key`; absent (or stored as integer) reads as `fallback`.
    [[nodiscard]] float get_float(std::string_view key, float fallback = 0) const;
    /// Stores and commits; durable when this returns.
    void set_int(std::string_view key, int value);
    void set_float(std::string_view key, float value);
    void delete_key(std::string_view key);
    void delete_all();

    [[nodiscard]] std::optional<PrefValue> get(std::string_view key) const;
    [[nodiscard]] const std::map<std::string, PrefValue, std::less<>>& all() const { return values_; }
    [[nodiscard]] const std::filesystem::path& file() const { return file_; }

    /// The finished runs kept in the same file, with the same durability and the same fallbacks.
    [[nodiscard]] RunLog& runs() { return runs_; }
    [[nodiscard]] const RunLog& runs() const { return runs_; }

    /// Called after every write or delete (the headless transcript records them). `value` is empty
    /// for a delete.
    using Observer = std::function<void(std::string_view key, const std::optional<PrefValue>& value)>;
    void set_observer(Observer observer) { observer_ = std::move(observer); }

private:
    struct Db;
    void store(std::string_view key, PrefValue value);
    std::filesystem::path file_;
    std::unique_ptr<Db> db_;
    RunLog runs_;  // after db_: its statements are finalized before the connection closes
    std::map<std::string, PrefValue, std::less<>> values_;
    std::set<std::string, std::less<>> unreadable_;
    Observer observer_;
};

}  // namespace engine
