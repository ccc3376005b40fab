#include "state/progress.h"

#include <algorithm>
#include <limits>
#include <string>

#include "platform/engine/log.h"
#include "state/pref_keys.h"

namespace state {

void record_level_won(engine::Preferences& prefs, int level_no) {
    // No level scene exists for such a number; storing level_no + 1 would leave an unlock index
    // that no level page can show.
    if (level_no < 0 || level_no > level_count) {
        engine::log().error(
            "game", "won level " + std::to_string(level_no) + " is outside 0.." + std::to_string(level_count) + "; progress unchanged");
        return;
    }

    // A tampered balance near the top must not overflow.
    const int coins = keys::coins.get(prefs);
    keys::coins.set(prefs,
                    coins > std::numeric_limits<int>::max() - coins_per_win ? std::numeric_limits<int>::max() : coins + coins_per_win);

    if (level_no + 1 < keys::unlock_level.get(prefs)) return;  // an older level replayed

    int mode = 0;
    if (level_no >= 5 && level_no <= 8) mode = 2;
    if (level_no >= 9 && level_no <= 14) mode = 3;
    // Keeps modes already open when "unlock_level" was lost and progress is being made again.
    if (mode > keys::mode.get(prefs)) keys::mode.set(prefs, mode);
    keys::unlock_level.set(prefs, level_no + 1);
}

}  // namespace state
