#pragma once
// The level HUD's instruments, hint column, stop timer, report texts and back key, kept apart from
// the rest of the level scene so each can change on its own.

#include <string>
#include <utility>
#include <vector>

#include "scene_writer.h"

namespace tools {

/// Button side in reference pixels: 9 mm on a 160 dpi phone showing the 800x360 window, which
/// draws the 720-pixel reference height at half size (9 / 25.4 * 160 = 57 px, so 114 reference).
inline constexpr float thumb = 116;

/// The level's banner (a smart banner at the top centre) takes the screen's top 100 reference
/// pixels; nothing of the HUD sits there.
inline constexpr float banner_band = 100;

/// Under `parent` (the in-game panel): the running time, the look-ahead strip, the speedometer with
/// the controls' state, and the stop timer panel (its text has the id "time_text").
void add_instruments(Scene& s, const std::string& parent);

/// Under `parent`: the column that stacks the hints (added after it) with a background.
/// A hint the column lays out, with the seconds it stays in it once shown (0: as long as it is up)
/// and the object whose switching on shows it anew although the HUD left it up (none: "").
struct ColumnHint {
    ColumnHint(std::string id, float lifetime = 0, std::string cue = {}) : id(std::move(id)), lifetime(lifetime), cue(std::move(cue)) {}
    std::string id;
    float lifetime;
    std::string cue;
};
void add_hint_column(Scene& s, const std::string& parent, const std::vector<ColumnHint>& hints);

/// Titles, the fail reason and the details on the success and fail panels.
void add_report_texts(Scene& s);

/// The HUD object's report and back-key components.
json level_report_component();
json level_back_key_component();

/// Mirrors the listed widgets for left-handed players.
json hand_layout_component(const std::vector<std::string>& ids);

}  // namespace tools
