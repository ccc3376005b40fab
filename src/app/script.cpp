/*
 * Turns script text into words and numbers. read_script counts lines from 1, sends each through
 * split_words and keeps those that yield words, so blank and comment lines are dropped but still
 * counted. The number parsers return false for a bad word and leave the message to the caller.
 */
#include "app/script.h"

#include <cerrno>
#include <cmath>
#include <cstdlib>
#include <fstream>

namespace app {

std::vector<std::string> split_words(const std::string& line, const std::string& where) {
    std::vector<std::string> words;
    std::string current;
    bool in_word = false, quoted = false;
    for (std::size_t i = 0; i < line.size(); ++i) {
        const char c = line[i];
        if (quoted) {
            // Inside quotes a backslash escapes only a quote or another backslash; before any
            // other character it is kept.
            if (c == '\\' && i + 1 < line.size() && (line[i + 1] == '"' || line[i + 1] == '\\')) {
                current += line[++i];
            } else if (c == '"') {
                quoted = false;
            } else {
                current += c;
            }
        } else if (c == '"') {
            quoted = true;
            // Set before any character arrives, so a pair of quotes with nothing between them
            // still gives an empty word.
            in_word = true;
        } else if (c == '#' && !in_word) {
            break;
        } else if (c == ' ' || c == '\t' || c == '\r') {
            if (in_word) words.push_back(std::move(current));
            current.clear();
            in_word = false;
        } else {
            current += c;
            in_word = true;
        }
    }
    if (quoted) throw ScriptError(where + ": unterminated quote");
    if (in_word) words.push_back(std::move(current));
    return words;
}

bool parse_float(const std::string& word, float& out) {
    char* end = nullptr;
    out = std::strtof(word.c_str(), &end);
    // An empty word also leaves end at the terminator, hence its own test; isfinite refuses inf,
    // nan and overflow such as 1e99.
    return !word.empty() && end && *end == '\0' && std::isfinite(out);
}

bool parse_int(const std::string& word, long long& out) {
    char* end = nullptr;
    // strtoll never clears errno, so an ERANGE left from earlier would reject a good number.
    errno = 0;
    out = std::strtoll(word.c_str(), &end, 10);
    return !word.empty() && end && *end == '\0' && errno != ERANGE;
}

std::vector<ScriptLine> read_script(const std::filesystem::path& file) {
    std::ifstream in(file);
    if (!in) throw ScriptError(file.string() + ": cannot be read");
    std::vector<ScriptLine> lines;
    std::string text;
    int number = 0;
    while (std::getline(in, text)) {
        ++number;
        auto words = split_words(text, file.string() + ":" + std::to_string(number));
        if (!words.empty()) lines.push_back({number, std::move(words), text});
    }
    return lines;
}

}  // namespace app
