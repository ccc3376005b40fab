/*
 * Records a run as replay lines, to a file, to memory or to both. begin writes the heading, frame
 * and the input methods follow in the order things happen, and finish adds the end line. Equal
 * frames are held back as a count in pending_ until something else must be written, and the inputs
 * all pass through write, which releases them first. After finish, further frames and inputs are
 * ignored.
 */
#include "app/replay/replay_writer.h"

#include <bit>
#include <cmath>
#include <sstream>

namespace app {

ReplayWriter::ReplayWriter(std::filesystem::path file) : file_(std::move(file)), out_(file_, std::ios::binary | std::ios::trunc) {}

ReplayWriter::ReplayWriter() = default;

// The single way out to both targets. The break is added here, so callers pass text without a
// final one.
void ReplayWriter::emit(const std::string& line) {
    if (kept_) {
        text_ += line;
        text_ += '\n';
        if (text_.size() > limit_) {
            kept_ = false;
            // Swapping with an empty string gives the memory back, which clear need not do. Once
            // over the limit the text is gone for good, since a recording with a gap could not be
            // replayed.
            std::string().swap(text_);
        }
    }
    if (!file_.empty()) out_ << line << "\n";
}

// Adds the held-back frames and an end line to a copy, so the text can be read as a finished
// replay while the recording itself goes on unchanged. Empty once the limit was passed.
std::string ReplayWriter::text_so_far() const {
    if (!kept_) return {};
    std::string text = text_;
    if (pending_ > 0) {
        ReplayEntry e{ReplayEntry::Kind::frames};
        e.dt = dt_;
        e.count = pending_;
        text += replay_line(e) + "\n";
    }
    if (!finished_) text += "end " + std::to_string(frames_) + "\n";
    return text;
}

ReplayWriter::~ReplayWriter() {
    if (!finished_) finish();
}

void ReplayWriter::begin(const ReplayStart& start) {
    std::ostringstream out;
    out << "trainsim-replay " << replay_version << "\n";
    out << "seed " << start.seed << "\n";
    if (!start.scene.empty()) out << "scene " << replay_word(start.scene) << "\n";
    out << "autopilot " << (start.autopilot ? "on" : "off") << "\n";
    if (start.ads) out << "ads " << replay_word(start.ads->string()) << "\n";
    if (start.screen) out << "screen " << std::lround(start.screen->x) << " " << std::lround(start.screen->y) << "\n";
    for (const auto& [key, value] : start.prefs) {
        out << "pref " << replay_word(key) << " ";
        if (value.type == engine::PrefValue::Type::integer)
            out << "int " << value.i << "\n";
        else
            out << "float " << exact(value.f) << "\n";
    }
    // No line break here, because emit adds the last one to the whole heading.
    out << "start";
    emit(out.str());
}

void ReplayWriter::flush_frames() {
    if (pending_ == 0) return;
    ReplayEntry e{ReplayEntry::Kind::frames};
    e.dt = dt_;
    e.count = pending_;
    pending_ = 0;
    emit(replay_line(e));
}

void ReplayWriter::write(const ReplayEntry& entry) {
    if (finished_) return;
    // The waiting frames came before this input, so they must be written before it, or the replay
    // would apply the input too early.
    flush_frames();
    emit(replay_line(entry));
}

void ReplayWriter::command(const std::vector<std::string>& words) {
    ReplayEntry e{ReplayEntry::Kind::command};
    e.words = words;
    write(e);
}

// Frames of 0.5, 0.5 and 0.25 become '0.5 2' and then '0.25'. Comparing bits also keeps 0 and -0
// apart, which == would merge. Unlike pending_, frames_ is not reset by a flush, since the end
// line needs the total.
void ReplayWriter::frame(float dt) {
    if (finished_) return;
    // Equal to the bit, so that a run of them reads back as exactly these times.
    if (pending_ > 0 && std::bit_cast<std::uint32_t>(dt) != std::bit_cast<std::uint32_t>(dt_)) flush_frames();
    dt_ = dt;
    ++pending_;
    ++frames_;
}

// May be called again: later calls only report the state. The stream is flushed before ok() is
// asked, so that buffered text has been handed on by then.
bool ReplayWriter::finish() {
    if (finished_) return ok();
    flush_frames();
    emit("end " + std::to_string(frames_));
    if (!file_.empty()) out_.flush();
    finished_ = true;
    return ok();
}

void ReplayWriter::key(const std::string& name, bool down) {
    ReplayEntry e{ReplayEntry::Kind::key};
    e.name = name;
    e.down = down;
    write(e);
}

void ReplayWriter::press(int pointer, engine::Vector2 at, bool to_game) {
    ReplayEntry e{ReplayEntry::Kind::press};
    e.pointer = pointer;
    e.at = at;
    e.to_game = to_game;
    write(e);
}

void ReplayWriter::drag(int pointer, engine::Vector2 at) {
    ReplayEntry e{ReplayEntry::Kind::drag};
    e.pointer = pointer;
    e.at = at;
    write(e);
}

void ReplayWriter::release(int pointer, engine::Vector2 at) {
    ReplayEntry e{ReplayEntry::Kind::release};
    e.pointer = pointer;
    e.at = at;
    write(e);
}

void ReplayWriter::screen(engine::Vector2 size) {
    ReplayEntry e{ReplayEntry::Kind::screen};
    e.at = size;
    write(e);
}

// The link travels in the entry's name field, and an empty one is left off the line.
void ReplayWriter::ad_choice(std::uint64_t ad, sdk::ViewerAction action, const std::string& link) {
    ReplayEntry e{ReplayEntry::Kind::ad};
    e.ad = ad;
    e.action = action;
    e.name = link;
    write(e);
}

}  // namespace app
