#pragma once
// Writes a replay file as the run goes: the heading, then each input as it reaches the game and
// each frame's time, runs of equal times on one line.

#include <cstddef>
#include <filesystem>
#include <limits>
#include <fstream>
#include <string>
#include <vector>

#include "app/replay/replay_file.h"
#include "platform/desktop/input_tap.h"

namespace app {

class ReplayWriter final : public desktop::InputTap {
public:
    /// Opens `file` for writing; ok() tells whether it could be.
    explicit ReplayWriter(std::filesystem::path file);
    /// Keeps the recording in memory only (text_so_far()).
    ReplayWriter();
    /// Ends the file (finish()) when that was not done.
    ~ReplayWriter() override;
    ReplayWriter(const ReplayWriter&) = delete;
    ReplayWriter& operator=(const ReplayWriter&) = delete;

    /// False once the file cannot be written (opened or since).
    [[nodiscard]] bool ok() const { return file_.empty() || static_cast<bool>(out_); }
    /// The recording up to now as a whole replay file (with its end line); empty once it is
    /// no longer kept.
    [[nodiscard]] std::string text_so_far() const;
    /// From now on the recording is kept in memory only while it holds at most `bytes`; past
    /// that it is let go (the file goes on).
    void limit_memory(std::size_t bytes) { limit_ = bytes; }
    /// False once the recording passed its memory limit.
    [[nodiscard]] bool kept() const { return kept_; }
    /// The frames written so far.
    [[nodiscard]] long long frames() const { return frames_; }
    [[nodiscard]] const std::filesystem::path& file() const { return file_; }

    /// The heading; once, before anything else.
    void begin(const ReplayStart& start);
    /// A script command that changes the game, before it runs.
    void command(const std::vector<std::string>& words);
    /// A frame of `dt` seconds, after the inputs it received.
    void frame(float dt);
    /// The end line; nothing is written after it. False when the file could not be written whole.
    bool finish();

    void key(const std::string& name, bool down) override;
    void press(int pointer, engine::Vector2 at, bool to_game) override;
    void drag(int pointer, engine::Vector2 at) override;
    void release(int pointer, engine::Vector2 at) override;
    void screen(engine::Vector2 size) override;
    void ad_choice(std::uint64_t ad, sdk::ViewerAction action, const std::string& link) override;

private:
    void write(const ReplayEntry& entry);
    void emit(const std::string& line);
    void flush_frames();

    std::filesystem::path file_;
    std::ofstream out_;  // not open for a recording in memory
    std::string text_;
    float dt_ = 0;
    long long pending_ = 0;  // frames of dt_ not yet written
    long long frames_ = 0;
    bool finished_ = false;
    bool kept_ = true;
    std::size_t limit_ = std::numeric_limits<std::size_t>::max();
};

}  // namespace app
