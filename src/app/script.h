#pragma once
// The headless script language: one command a line, `#` starts a comment, arguments separated by
// blanks, double quotes for texts with blanks.

#include <filesystem>
#include <stdexcept>
#include <string>
#include <vector>

namespace app {

struct ScriptLine {
    int number = 0;
    std::vector<std::string> words;  // quotes removed
    std::string text;                // the line as written, for messages
};

/// A line that cannot be read: exit status 2, with file and line.
class ScriptError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

/// Splits a script into its command lines; throws ScriptError for an unreadable file or an
/// unterminated quote.
std::vector<ScriptLine> read_script(const std::filesystem::path& file);
/// Splits one line into words (exposed for tests).
std::vector<std::string> split_words(const std::string& line, const std::string& where);

/// A whole word that is a finite number; false for anything else.
bool parse_float(const std::string& word, float& out);
/// A whole word that is a decimal integer within long long; false for anything else.
bool parse_int(const std::string& word, long long& out);

}  // namespace app
