#pragma once
// The level HUD's instruments, hint column, stop timer, report texts and back key, kept apart from
// the rest of the level scene so each can change on its own.

#include <string>
#include <vector>

#include "scene_writer.h"

namespace tools {

/// Button side in reference pixels: 9 mm on a 160 dpi phone showing the 800x360 window, which
/// draws the 720-pixel reference height at half size (9 / 25.4 * 160 = 57 px, so 114 reference).
inline constexpr float thumb = 116;

/// Under `parent` (the in-game panel): the running time, the look-ahead strip, the speedometer with
/// the controls' state, and the stop timer panel (its text has the id "time_text").
void add_instruments(Scene& s, const std::string& parent);

/// Under `parent`: the column that stacks the hints `hint_ids` (added after it) with a background.
void add_hint_column(Scene& s, const std::string& parent, const std::vector<std::string>& hint_ids);

/// Titles, the fail reason and the details on the success and fail panels.
void add_report_texts(Scene& s);

/// The HUD object's report and back-key components.
json level_report_component();
json level_back_key_component();

/// Mirrors the listed widgets for left-handed players.
json hand_layout_component(const std::vector<std::string>& ids);

}  // namespace tools
