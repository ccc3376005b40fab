#pragma once
// The replay file: what a run received, so that it can be played again exactly. A text file of
// one line each (see docs/replays.md): the heading with the seed and the starting preferences,
// then the run's inputs between its frames, each frame's time (runs of equal times on one line),
// and an end line with the count of frames, which tells a whole file from a cut one.

#include <cstdint>
#include <filesystem>
#include <map>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

#include "platform/engine/preferences.h"
#include "platform/math/vector.h"
#include "platform/sdk/screen.h"

namespace app {

/// The version this program writes and reads.
constexpr int replay_version = 1;

/// A file that cannot be read as a replay; the message names the file and line.
class ReplayError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

/// How the run began.
struct ReplayStart {
    std::uint64_t seed = 1;
    /// The start scene; empty for build index 0.
    std::string scene;
    bool autopilot = false;
    /// The ad-network simulation profiles the run used, when not the defaults.
    std::optional<std::filesystem::path> ads;
    /// The game's screen in pixels, for a run in a window.
    std::optional<engine::Vector2> screen;
    std::map<std::string, engine::PrefValue, std::less<>> prefs;
};

/// One thing the game received between two frames, or a run of frames.
struct ReplayEntry {
    enum class Kind { frames, command, key, press, drag, release, screen, ad };
    explicit ReplayEntry(Kind k = Kind::frames) : kind(k) {}
    Kind kind;
    int line = 0;                                         // in the file, for messages
    float dt = 0;                                         // frames: the seconds of each
    long long count = 0;                                  // frames: how many
    std::vector<std::string> words;                       // command: the script command as written
    std::string name;                                     // key: its name; ad: the link a click opens
    bool down = false;                                    // key
    int pointer = 0;                                      // press, drag, release
    engine::Vector2 at;                                   // press, drag, release: screen pixels; screen: the size
    bool to_game = true;                                  // press: false when the ads over the game took it
    std::uint64_t ad = 0;                                 // ad
    sdk::ViewerAction action = sdk::ViewerAction::close;  // ad
};

struct Replay {
    ReplayStart start;
    std::vector<ReplayEntry> entries;
    long long frames = 0;
};

/// Reads a whole replay file; throws ReplayError naming the line for anything it does not
/// expect (another version, an unknown line, a number out of range, a missing end).
Replay read_replay(const std::filesystem::path& file);
/// The same for a recording held in memory; messages name it `name`.
Replay read_replay_text(const std::string& text, const std::string& name);

/// The replay file's line for one entry, and the parsing back (exposed for the writer and tests).
std::string replay_line(const ReplayEntry& entry);
/// A word as the file writes it: quoted when it holds blanks, quotes, `#` or nothing.
std::string replay_word(const std::string& word);
/// The shortest text that reads back as exactly `value`.
std::string exact(float value);

}  // namespace app
