/*
 * Wraps the SQLite C API for preparing, running and binding statements and reading text, and
 * compares a table's declared columns with an expected list. SQLite failures come back as result
 * codes, which describe turns into messages. Statements are owned by Stmt, so early returns
 * finalise them too.
 */
#include "platform/engine/store_sql.h"

namespace engine::sql {

bool is_corruption(int rc) {
    // Extended codes keep the primary code in the low byte: SQLITE_CORRUPT_VTAB is 267, and 267 &
    // 0xff is 11, SQLITE_CORRUPT.
    const int primary = rc & 0xff;
    return primary == SQLITE_CORRUPT || primary == SQLITE_NOTADB;
}

std::string describe(sqlite3* db, int rc) {
    // The connection's message belongs to its latest call, so ask before using db again.
    std::string text = db != nullptr ? sqlite3_errmsg(db) : sqlite3_errstr(rc);
    return text + " (SQLite code " + std::to_string(rc) + ")";
}

std::string lower(std::string text) {
    for (char& c : text) {
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    }
    return text;
}

std::string column_string(sqlite3_stmt* stmt, int column) {
    const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(stmt, column));
    // Asked after the text, because fetching the text may convert the value and change its byte
    // count.
    const int bytes = sqlite3_column_bytes(stmt, column);
    return text != nullptr ? std::string(text, static_cast<std::size_t>(bytes)) : std::string();
}

std::string sqlite_path(const std::filesystem::path& path) {
    const std::u8string u8 = path.u8string();
    return std::string(u8.begin(), u8.end());
}

int prepare(sqlite3* db, const char* sql, Stmt& out) {
    sqlite3_stmt* raw = nullptr;
    const int rc = sqlite3_prepare_v2(db, sql, -1, &raw, nullptr);
    out.reset(raw);
    return rc;
}

// Runs one statement: prepare ignores text after the first. Rows read before a failure stay in
// rows.
int run(sqlite3* db, const char* sql, std::vector<std::string>* rows) {
    Stmt stmt;
    int rc = prepare(db, sql, stmt);
    if (rc != SQLITE_OK) return rc;
    while ((rc = sqlite3_step(stmt.get())) == SQLITE_ROW) {
        if (rows != nullptr) rows->push_back(column_string(stmt.get(), 0));
    }
    return rc == SQLITE_DONE ? SQLITE_OK : rc;
}

int bind_text(sqlite3_stmt* stmt, int index, std::string_view text) {
    // Static because SQLite keeps the pointer instead of copying the text.
    static const char empty[] = "";
    return sqlite3_bind_text64(stmt, index, text.empty() ? empty : text.data(), text.size(), SQLITE_STATIC, SQLITE_UTF8);
}

// An empty result also comes back when a read fails, so check rc first. Expected names and types
// must be lower case, as only the table's side is lowered.
std::string check_columns(sqlite3* db, const char* table, std::span<const Column> expected, bool extra_allowed, int& rc) {
    auto shown = [](const std::string& name, const std::string& type, bool primary_key) {
        return "\"" + name + " " + type + (primary_key ? " primary key" : "") + "\"";
    };
    Stmt stmt;
    rc = prepare(db, "SELECT name, type, pk FROM pragma_table_info(?1)", stmt);
    if (rc != SQLITE_OK) return {};
    rc = bind_text(stmt.get(), 1, table);
    if (rc != SQLITE_OK) return {};
    std::string problem;
    std::size_t count = 0;
    while ((rc = sqlite3_step(stmt.get())) == SQLITE_ROW) {
        const std::string name = lower(column_string(stmt.get(), 0));
        const std::string type = lower(column_string(stmt.get(), 1));
        const bool primary_key = sqlite3_column_int(stmt.get(), 2) != 0;
        if (count >= expected.size()) {
            if (problem.empty() && !extra_allowed)
                problem = "unexpected column " + std::to_string(count + 1) + " " + shown(name, type, primary_key);
        } else if (name != expected[count].name || type != expected[count].type || primary_key != expected[count].primary_key) {
            // Only the first difference is kept, but reading goes on so that rc shows how the read
            // ended.
            if (problem.empty()) {
                const Column& want = expected[count];
                problem = "column " + std::to_string(count + 1) + " is " + shown(name, type, primary_key) + ", expected " +
                          shown(want.name, want.type, want.primary_key);
            }
        }
        ++count;
    }
    if (rc != SQLITE_DONE) return {};
    rc = SQLITE_OK;
    if (problem.empty() && count < expected.size()) {
        const Column& want = expected[count];
        problem = "column " + std::to_string(count + 1) + " " + shown(want.name, want.type, want.primary_key) + " is missing";
    }
    return problem;
}

}  // namespace engine::sql
