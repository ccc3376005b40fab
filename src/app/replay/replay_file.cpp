/*
 * Turns replay files into entries and entries back into lines. Reader splits the text into words
 * and knows the current line. read_all takes the heading through read_start, then one entry per
 * line through read_entry until the end line, whose frame count must match. Any breach of the
 * format leaves as a ReplayError, so a caller gets a whole replay or none. replay_line is the
 * opposite of read_entry, and the two must change together.
 */
#include "app/replay/replay_file.h"

#include <array>
#include <charconv>
#include <cmath>
#include <fstream>
#include <limits>
#include <memory>
#include <sstream>

#include <fmt/format.h>

#include "app/script.h"
#include "app/script_commands.h"

namespace app {

namespace {

// Used in both directions, by action_name for writing and by read_entry for reading. An action
// added here also belongs in the message read_entry gives for an unknown one.
constexpr std::array<std::pair<sdk::ViewerAction, std::string_view>, 4> actions{{
    {sdk::ViewerAction::close, "close"},
    {sdk::ViewerAction::skip, "skip"},
    {sdk::ViewerAction::watch_to_end, "watch_to_end"},
    {sdk::ViewerAction::click, "click"},
}};

// An action missing from the table is written as close, so the line stays readable.
std::string_view action_name(sdk::ViewerAction action) {
    for (const auto& [a, name] : actions)
        if (a == action) return name;
    return "close";
}

/// Reads one file line by line, with the messages that name where.
class Reader {
public:
    // file_ is declared before in_ and therefore set first, which lets in_ open it after the
    // parameter has been moved away. The stream is binary, so the bytes arrive without line-end
    // translation.
    explicit Reader(std::filesystem::path file) : file_(std::move(file)), in_(std::make_unique<std::ifstream>(file_, std::ios::binary)) {
        if (!*in_) throw ReplayError(file_.string() + ": cannot be read");
    }
    /// `text` read as if it were a file called `name`.
    Reader(const std::string& text, std::string name) : file_(std::move(name)), in_(std::make_unique<std::istringstream>(text)) {}

    /// The next line with words, split; false at the end of the file.
    bool next() {
        // Lines without words are skipped but still counted, so the number in a message is the one
        // an editor shows.
        std::string text;
        while (std::getline(*in_, text)) {
            ++number_;
            try {
                words_ = split_words(text, where());
            } catch (const ScriptError& e) {
                // Callers of the reading functions are promised ReplayError, so the splitter's own
                // exception is turned into one with the same text.
                throw ReplayError(e.what());
            }
            if (!words_.empty()) return true;
        }
        return false;
    }

    [[nodiscard]] const std::vector<std::string>& words() const { return words_; }
    [[nodiscard]] int number() const { return number_; }
    [[nodiscard]] std::string where() const { return fmt::format("{}:{}", file_.string(), number_); }
    [[noreturn]] void fail(const std::string& what) const { throw ReplayError(where() + ": " + what); }

    // count includes the leading word: need(2) accepts 'seed 7', and for 'seed' alone says that it
    // takes 1 word after it. Call it before reading words by index, since integer, real and choice
    // do not check that the word is there.
    void need(std::size_t count) const {
        if (words_.size() != count) fail(fmt::format("'{}' takes {} word(s) after it", words_[0], count - 1));
    }

    // Both bounds are allowed values. Callers cast the result to narrower types, so the bounds
    // they pass must fit the type they cast to.
    [[nodiscard]] long long integer(std::size_t i, long long low, long long high) const {
        long long v = 0;
        if (!parse_int(words_[i], v) || v < low || v > high)
            fail(fmt::format("'{}' is not a whole number from {} to {}", words_[i], low, high));
        return v;
    }

    [[nodiscard]] float real(std::size_t i) const {
        float v = 0;
        if (!parse_float(words_[i], v)) fail("'" + words_[i] + "' is not a number");
        return v;
    }

    // Exactly two spellings are accepted, and anything else fails, so a misspelt word cannot pass
    // for the negative choice.
    [[nodiscard]] bool choice(std::size_t i, std::string_view yes, std::string_view no) const {
        if (words_[i] != yes && words_[i] != no) fail(fmt::format("'{}' is neither {} nor {}", words_[i], yes, no));
        return words_[i] == yes;
    }

private:
    std::filesystem::path file_;
    std::unique_ptr<std::istream> in_;
    std::vector<std::string> words_;
    int number_ = 0;
};

// Reads up to and including the 'start' line and leaves the reader there for the entries. The seed
// is required; the other lines are optional and keep the defaults of ReplayStart when absent. They
// may come in any order, and a repeated line replaces the earlier value.
void read_start(Reader& r, ReplayStart& start) {
    // When the file has no words at all, next returns false and the word list is not looked at.
    if (!r.next() || r.words()[0] != "trainsim-replay")
        throw ReplayError(r.where() + ": not a replay file (it starts with 'trainsim-replay VERSION')");
    r.need(2);
    // The version is checked before the rest of the heading, so another version is reported as
    // such and not as some unknown line.
    if (r.integer(1, 0, std::numeric_limits<int>::max()) != replay_version)
        r.fail(fmt::format("replay version {} is not {}, the one this program reads", r.words()[1], replay_version));
    bool seeded = false;
    while (r.next()) {
        const auto& w = r.words();
        if (w[0] == "start") {
            r.need(1);
            if (!seeded) r.fail("the heading has no seed");
            return;
        }
        if (w[0] == "seed") {
            r.need(2);
            start.seed = static_cast<std::uint64_t>(r.integer(1, 0, std::numeric_limits<long long>::max()));
            seeded = true;
        } else if (w[0] == "scene") {
            r.need(2);
            start.scene = w[1];
        } else if (w[0] == "autopilot") {
            r.need(2);
            start.autopilot = r.choice(1, "on", "off");
        } else if (w[0] == "ads") {
            r.need(2);
            start.ads = w[1];
        } else if (w[0] == "screen") {
            r.need(3);
            start.screen = engine::Vector2{static_cast<float>(r.integer(1, 1, 16384)), static_cast<float>(r.integer(2, 1, 16384))};
        } else if (w[0] == "pref") {
            r.need(4);
            engine::PrefValue v;
            if (w[2] == "int") {
                v.i = static_cast<int>(r.integer(3, std::numeric_limits<int>::min(), std::numeric_limits<int>::max()));
            } else if (w[2] == "float") {
                // Only the float form sets the type; the int form relies on a new PrefValue being
                // an integer one.
                v.type = engine::PrefValue::Type::floating;
                v.f = r.real(3);
            } else {
                r.fail("'pref' takes KEY int|float VALUE");
            }
            start.prefs[w[1]] = v;
        } else {
            r.fail("'" + w[0] + "' does not belong in the heading");
        }
    }
    throw ReplayError(r.where() + ": the file ends in its heading (no 'start' line)");
}

// A press has one word more than a drag or release, telling who took it: 'press 0 12.5 40 game' is
// five words, 'drag 0 13 40' four.
ReplayEntry read_pointer(const Reader& r, ReplayEntry::Kind kind) {
    r.need(kind == ReplayEntry::Kind::press ? 5 : 4);
    ReplayEntry e{kind};
    e.pointer = static_cast<int>(r.integer(1, 0, 1 << 20));
    e.at = {r.real(2), r.real(3)};
    if (kind == ReplayEntry::Kind::press) e.to_game = r.choice(4, "game", "ad");
    return e;
}

// Makes an entry from the reader's current line without moving on. The keywords are tried first,
// and what is left must be a frame line, which starts with its time. Each branch returns or ends
// in fail, which never returns.
ReplayEntry read_entry(const Reader& r) {
    const auto& w = r.words();
    using Kind = ReplayEntry::Kind;
    if (w[0] == "cmd") {
        if (w.size() < 2) r.fail("'cmd' needs a command");
        // Only what hands the game an input is recorded; nothing else (a picture written to a
        // path, say) may come in through a replay file.
        const ScriptCommand* command = find_command(w[1]);
        if (!command || !command->input) r.fail("'" + w[1] + "' is not a command a replay records");
        ReplayEntry e{Kind::command};
        // The leading 'cmd' is left out, so words holds the script command alone, as replay_line
        // expects when it puts 'cmd' in front again.
        e.words.assign(w.begin() + 1, w.end());
        return e;
    }
    if (w[0] == "key") {
        r.need(3);
        ReplayEntry e{Kind::key};
        e.name = w[1];
        e.down = r.choice(2, "down", "up");
        return e;
    }
    if (w[0] == "press") return read_pointer(r, Kind::press);
    if (w[0] == "drag") return read_pointer(r, Kind::drag);
    if (w[0] == "release") return read_pointer(r, Kind::release);
    if (w[0] == "screen") {
        r.need(3);
        ReplayEntry e{Kind::screen};
        e.at = {static_cast<float>(r.integer(1, 1, 16384)), static_cast<float>(r.integer(2, 1, 16384))};
        return e;
    }
    if (w[0] == "ad") {
        // The link is optional, and without it name stays empty. replay_line likewise leaves out
        // an empty name.
        if (w.size() != 3 && w.size() != 4) r.fail("'ad' takes ID ACTION [LINK]");
        ReplayEntry e{Kind::ad};
        e.ad = static_cast<std::uint64_t>(r.integer(1, 0, std::numeric_limits<long long>::max()));
        bool known = false;
        for (const auto& [action, name] : actions)
            if (w[2] == name) {
                e.action = action;
                known = true;
            }
        if (!known) r.fail("'" + w[2] + "' is not an ad action (close, skip, watch_to_end, click)");
        if (w.size() == 4) e.name = w[3];
        return e;
    }
    float dt = 0;
    if (parse_float(w[0], dt)) {
        if (w.size() > 2) r.fail("a frame line is SECONDS [COUNT]");
        if (dt < 0) r.fail("a frame's time cannot be negative");
        ReplayEntry e{Kind::frames};
        e.dt = dt;
        // The count may be left out for a single frame: '0.5' is one frame of half a second, '0.5
        // 3' is three of them. A count of zero is refused.
        e.count = w.size() == 2 ? r.integer(1, 1, std::numeric_limits<int>::max()) : 1;
        return e;
    }
    r.fail("unknown line '" + w[0] + "'");
}

}  // namespace

// to_chars without a precision gives the shortest digits that identify the float, so 0.1f becomes
// 0.1, and it does not depend on the locale. A recorded time or position therefore survives
// writing and reading unchanged.
std::string exact(float value) {
    std::array<char, 32> buffer{};
    const auto [end, ec] = std::to_chars(buffer.data(), buffer.data() + buffer.size(), value);
    return ec == std::errc() ? std::string(buffer.data(), end) : std::string("0");
}

// Inside the quotes a backslash goes before each quote and backslash, so a\b is written as "a\\b".
// An empty word becomes a pair of quotes; written bare, it would vanish and shift the words after
// it.
std::string replay_word(const std::string& word) {
    if (!word.empty() && word.find_first_of(" \t\r\"#\\") == std::string::npos) return word;
    std::string out = "\"";
    for (const char c : word) {
        if (c == '"' || c == '\\') out += '\\';
        out += c;
    }
    return out + "\"";
}

// Gives the line without its line break. Numbers that must return exactly go through exact, while
// screen sizes are rounded, because the reader takes only whole numbers for them.
std::string replay_line(const ReplayEntry& e) {
    using Kind = ReplayEntry::Kind;
    const auto point = [&](std::string_view name) { return fmt::format("{} {} {} {}", name, e.pointer, exact(e.at.x), exact(e.at.y)); };
    switch (e.kind) {
        case Kind::frames: return e.count == 1 ? exact(e.dt) : exact(e.dt) + " " + std::to_string(e.count);
        case Kind::command: {
            std::string out = "cmd";
            for (const auto& w : e.words) out += " " + replay_word(w);
            return out;
        }
        case Kind::key: return fmt::format("key {} {}", replay_word(e.name), e.down ? "down" : "up");
        case Kind::press: return point("press") + (e.to_game ? " game" : " ad");
        case Kind::drag: return point("drag");
        case Kind::release: return point("release");
        case Kind::screen: return fmt::format("screen {} {}", std::lround(e.at.x), std::lround(e.at.y));
        case Kind::ad: return fmt::format("ad {} {}", e.ad, action_name(e.action)) + (e.name.empty() ? "" : " " + replay_word(e.name));
    }
    return {};
}

namespace {

// The end line is the only way to succeed. Running out of lines before it throws, as does any line
// with words after it.
Replay read_all(Reader& r) {
    Replay replay;
    read_start(r, replay.start);
    while (r.next()) {
        if (r.words()[0] == "end") {
            r.need(2);
            const long long told = r.integer(1, 0, std::numeric_limits<long long>::max());
            // A frame line adds its count, not one: '0.5 3' followed by '0.25' makes 4, so the end
            // line must read 'end 4'.
            if (told != replay.frames) r.fail(fmt::format("the end line counts {} frames, the file holds {}", told, replay.frames));
            if (r.next()) r.fail("a line after the end");
            return replay;
        }
        ReplayEntry entry = read_entry(r);
        // The line number is kept with the entry, so a later message can still point into the
        // file.
        entry.line = r.number();
        if (entry.kind == ReplayEntry::Kind::frames) replay.frames += entry.count;
        replay.entries.push_back(std::move(entry));
    }
    throw ReplayError(r.where() + ": the file ends without its 'end' line (a cut or unfinished recording)");
}

}  // namespace

Replay read_replay(const std::filesystem::path& file) {
    Reader r(file);
    return read_all(r);
}

Replay read_replay_text(const std::string& text, const std::string& name) {
    Reader r(text, name);
    return read_all(r);
}

}  // namespace app
