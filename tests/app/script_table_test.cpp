// The script language's tables and its documentation name the same commands and conditions,
// each written the same way.

#include <gtest/gtest.h>

#include <fstream>
#include <set>
#include <string>

#include "app/script_commands.h"
#include "app/script_conditions.h"

namespace {

/// The code spans of the first column of the table headed by `header` in docs/headless.md,
/// with the table's escaped bars read as bars.
std::set<std::string> documented_forms(const std::string& header) {
    std::ifstream doc(std::string(TRAINSIM_DOCS_DIR) + "/headless.md");
    // ASSERT cannot be used in a function that returns a value, so an unreadable file is noted
    // here and the empty set goes on to the caller.
    EXPECT_TRUE(doc) << "docs/headless.md cannot be read";
    std::set<std::string> forms;
    std::string line;
    bool in_table = false;
    while (std::getline(doc, line)) {
        if (line == header) {
            in_table = true;
            continue;
        }
        if (!in_table) continue;
        // The first line without a leading bar ends the table, so later tables are not mixed in.
        if (!line.starts_with('|')) break;
        if (line.starts_with("|---")) continue;
        std::string cell;
        // Starts behind the row's opening bar and stops at the next bar that has no backslash. An
        // escaped one adds just the bar and is stepped over.
        for (std::size_t i = 1; i < line.size(); ++i) {
            if (line[i] == '\\' && i + 1 < line.size() && line[i + 1] == '|')
                cell += line[++i];
            else if (line[i] == '|')
                break;
            else
                cell += line[i];
        }
        // Takes the backquotes in pairs. In " `a` or `b` " the first pair is at 1 and 3, giving
        // "a", and the search resumes at 4 to find the next at 8. A quote without a partner ends
        // the search.
        for (std::size_t open = cell.find('`'); open != std::string::npos; open = cell.find('`', open)) {
            const std::size_t close = cell.find('`', open + 1);
            if (close == std::string::npos) break;
            forms.insert(cell.substr(open + 1, close - open - 1));
            open = close + 1;
        }
    }
    EXPECT_FALSE(forms.empty()) << "no table headed " << header;
    return forms;
}

// Comparing whole sets catches both a command missing from the document and a documented one that
// is gone.
TEST(ScriptTable, EveryCommandIsDocumentedAsItIsWrittenAndNothingElseIs) {
    std::set<std::string> table;
    for (const auto& command : app::script_commands())
        for (const auto form : command.forms) {
            // A form without a blank makes find return npos, and substr then takes the whole form
            // as the name.
            EXPECT_EQ(form.substr(0, form.find(' ')), command.name) << form;
            table.insert(std::string(form));
        }
    EXPECT_EQ(table, documented_forms("| command | meaning |"));
}

TEST(ScriptTable, EveryConditionIsDocumentedAsItIsWrittenAndNothingElseIs) {
    std::set<std::string> table;
    for (const auto& condition : app::script_conditions()) {
        EXPECT_EQ(condition.form.substr(0, condition.form.find(' ')), condition.name) << condition.form;
        table.insert(std::string(condition.form));
    }
    EXPECT_EQ(table, documented_forms("| condition | holds when |"));
}

// Blanks alone do not decide the quotes: "won" gets them without having one, while the count 2 and
// the scene name stay plain.
TEST(ScriptTable, AFailedConditionQuotesItsTextsOnly) {
    EXPECT_EQ(app::describe({"text", "HUD/Speed", "80 km/h"}), "text HUD/Speed \"80 km/h\"");
    EXPECT_EQ(app::describe({"logcount", "won", "2"}), "logcount \"won\" 2");
    EXPECT_EQ(app::describe({"active", "HUD/Win Panel"}), "active \"HUD/Win Panel\"");
    EXPECT_EQ(app::describe({"scene", "Level"}), "scene Level");
}

}  // namespace
