#pragma once
// Progress bookkeeping after a won level.

namespace engine {
class Preferences;
}

namespace state {

/// Levels are numbered 1 to this; 0 is the level scene started without a choice from the menu.
inline constexpr int level_count = 15;
inline constexpr int coins_per_win = 50;

/// Pays the coins of a won level and, unless an older level was replayed (`level_no` + 1 below the
/// stored "unlock_level"), opens the next level and the mode it belongs to: mode 2 from level 5,
/// mode 3 from level 9. Winning the last level stores "unlock_level" 16; the level page brings it
/// back to 15. "mode" never goes down and the balance stops at the largest int. A `level_no`
/// outside 0..level_count changes nothing and logs an error. The caller refreshes the coin display.
void record_level_won(engine::Preferences& prefs, int level_no);

}  // namespace state
