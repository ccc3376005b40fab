// The menu's first-start pass over the preferences store.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/engine/preferences.h"
#include "pref_writes.h"
#include "state/pref_keys.h"

namespace {

using Lines = std::vector<std::string>;

// The order counts, since the recorded lines are compared with this list as a whole.
const Lines all_defaults = {
    "coins=10",
    "everything=0",
    "unlock_level=1",
    "control=0",
    "mode=1",
    "gun_no=1",
    "character_player=1",
    "bike_player=1",
    "butterfly_player=1",
    "char1=1",
    "char2=0",
    "char3=0",
    "charcount=1",
    "bike1=1",
    "bike2=0",
    "bike3=0",
    "bikecount=1",
    "butterfly1=1",
    "butterfly2=0",
    "butterfly3=0",
    "butterflycount=1",
    "ADSUNLOCK=0",
};

// The recorder stays attached for both passes, and clearing its lines in between separates the
// second from the first.
TEST(FirstStartDefaults, EmptyStoreGetsEveryDefaultInOrderAndASecondPassWritesNothing) {
    engine::Preferences prefs;
    state_test::PrefWrites writes(prefs);

    state::write_first_start_defaults(prefs);
    EXPECT_EQ(writes.lines, all_defaults);
    // The list has 22 lines, each for a different key, so an equal size means that no further key
    // was stored.
    EXPECT_EQ(prefs.all().size(), all_defaults.size()) << "volumes, consent and airstrike belong to other writers";

    writes.lines.clear();
    state::write_first_start_defaults(prefs);
    EXPECT_TRUE(writes.lines.empty());
}

// Presence decides, not the value: a stored 0 is kept just like a 7.
TEST(FirstStartDefaults, OnlyAbsentKeysAreWrittenAndPresentValuesStay) {
    engine::Preferences prefs;
    state::write_first_start_defaults(prefs);
    prefs.set_int("unlock_level", 7);
    prefs.set_int("char2", 1);
    prefs.set_int("ADSUNLOCK", 1);
    prefs.set_int("everything", 0);  // present with the default value: still not rewritten
    prefs.delete_key("coins");
    prefs.delete_key("bikecount");
    // Taken after the two deletions, so it holds the 20 keys that the second pass must leave
    // alone.
    const auto before = prefs.all();

    // Attached this late so the setup's own writes and deletions are not recorded.
    state_test::PrefWrites writes(prefs);
    state::write_first_start_defaults(prefs);
    EXPECT_EQ(writes.lines, (Lines{"coins=10", "bikecount=1"}));
    for (const auto& [key, value] : before) {
        // Stops the test before the next line would read through an empty result.
        ASSERT_TRUE(prefs.get(key)) << key;
        EXPECT_EQ(prefs.get(key)->i, value.i) << key;
    }
}

TEST(PrefKeys, FloatKeysAreStoredAsFloatsAndReadBack) {
    // The store reads a key of the other type as absent, so a volume stored as int would read 0.
    engine::Preferences prefs;
    state::keys::sound_value.set(prefs, 0.5f);
    ASSERT_TRUE(prefs.get("sound_value"));
    EXPECT_EQ(prefs.get("sound_value")->type, engine::PrefValue::Type::floating);
    EXPECT_FLOAT_EQ(state::keys::sound_value.get(prefs), 0.5f);
    EXPECT_EQ(state::keys::airstrike.get(prefs), 0) << "never written, reads 0";
    // This key has no default to store, so the call reports false and the key stays absent.
    EXPECT_FALSE(state::keys::airstrike.store_default_if_absent(prefs));
    EXPECT_FALSE(prefs.has_key("airstrike"));
}

}  // namespace
