/*
 * Checks the store of profiles, one for each pair of network and ad format, and the fill draws
 * that depend on it. A JSON file replaces the whole set or, when anything in it is wrong, leaves
 * the set as it was and gives a message; a wrong pair named in code throws instead. Profiles and
 * the seed are shared state behind free functions, so the tests rely on the fixture's reset.
 */
#include "platform/sdk/profiles.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include <unistd.h>

#include "sdk_fixture.h"

namespace {

using ProfilesTest = SdkTest;

// The process id keeps test processes that run at the same time from sharing a file. The name
// stays at the end of the path, so a test can look for it in an error message.
std::filesystem::path write_file(const std::string& name, const std::string& text) {
    auto path = std::filesystem::temp_directory_path() / (std::to_string(::getpid()) + "-" + name);
    // The unnamed stream is closed at the end of this statement, so the text is on disk before the
    // path is used.
    std::ofstream(path) << text;
    return path;
}

TEST_F(ProfilesTest, FileSetsNamedPairsAndDefaultsTheRest) {
    sdk::Profile earlier;
    // Differs from the default fill of 1, so the last check can tell a pair that was reset from
    // one left alone.
    earlier.fill = 0;
    sdk::set_profile("orvix", "banner", earlier);
    auto path = write_file("sdk_profiles_ok.json", R"({
        "admob": {"rewarded": {"fill": false, "delay": 2.5, "error": "Internal error", "viewer": "close_early", "duration": 3}},
        "audiencenetwork": {"banner": {"fill": 0.25, "click": true}}
    })");
    std::string error;
    ASSERT_TRUE(sdk::load_profiles(path, error)) << error;
    auto p = sdk::profile("admob", "rewarded");
    // The file may give fill as a boolean, and false reads as 0.
    EXPECT_EQ(p.fill, 0);
    EXPECT_EQ(p.delay, 2.5);
    EXPECT_EQ(p.error, "Internal error");
    EXPECT_EQ(p.viewer, sdk::Viewer::close_early);
    EXPECT_EQ(p.duration, 3);
    EXPECT_EQ(sdk::profile("audiencenetwork", "banner").fill, 0.25);
    EXPECT_TRUE(sdk::profile("audiencenetwork", "banner").click);
    EXPECT_EQ(sdk::profile("orvix", "banner").fill, 1) << "a pair the file leaves out is back to the default";
    std::filesystem::remove(path);
}

TEST_F(ProfilesTest, StrictFileIsRefusedWithAMessageAndChangesNothing) {
    struct Case {
        const char* text;
        const char* message;
    };
    // Each message is a fragment to be found in the full error. The last text holds a valid entry
    // before its syntax error, so a loader that applied entries as it read them would be caught.
    const std::vector<Case> cases = {
        {R"({"admob": {"interstitial": {"fil": true}}})", "admob.interstitial: unknown key \"fil\""},
        {R"({"admob": {"banner": {"viewer": "skip"}}})", "admob.banner: unknown key \"viewer\""},
        {R"({"admob": {"rewarded": {"viewer": "rewind"}}})", "admob.rewarded: \"viewer\" must be one of"},
        {R"({"orvix": {"native": {}}})", "orvix: unknown ad format \"native\""},
        {R"({"unity": {}})", "unknown network \"unity\""},
        {R"({"admob": {"interstitial": {"fill": 1.5}}})", "\"fill\" must be"},
        {R"({"admob": {"interstitial": {"delay": -1}}})", "\"delay\" must be a number of seconds"},
        {R"({"admob": {"interstitial": {"error": 3}}})", "\"error\" must be a string"},
        {R"({"admob": [1]})", "admob: must be an object"},
        {R"({"admob": {"interstitial": {"fill": false}},)", "malformed JSON"},
    };
    sdk::Profile kept;
    // No case sets a delay of 7, so finding it afterwards shows that the stored profile survived.
    kept.delay = 7;
    for (const auto& c : cases) {
        // Stored again for each case, so one failure does not spoil the checks of the next.
        sdk::set_profile("admob", "interstitial", kept);
        auto path = write_file("sdk_profiles_bad.json", c.text);
        std::string error;
        EXPECT_FALSE(sdk::load_profiles(path, error)) << c.text;
        EXPECT_NE(error.find(c.message), std::string::npos) << "got: " << error;
        EXPECT_NE(error.find("sdk_profiles_bad.json"), std::string::npos) << "the message names the file";
        EXPECT_EQ(sdk::profile("admob", "interstitial").delay, 7) << c.text;
        std::filesystem::remove(path);
    }
    std::string error;
    EXPECT_FALSE(sdk::load_profiles(std::filesystem::path("/nonexistent/profiles.json"), error));
    EXPECT_NE(error.find("cannot be read"), std::string::npos);
}

TEST_F(ProfilesTest, UnknownPairsAreRefusedInCode) {
    EXPECT_THROW(sdk::set_profile("orvix", "native", {}), std::invalid_argument);
    EXPECT_THROW((void)sdk::profile("facebook", "banner"), std::invalid_argument);
}

std::vector<bool> fills(std::uint64_t seed, std::string_view network) {
    // Seeding again restarts the draws, which makes two calls with equal arguments comparable.
    sdk::set_seed(seed);
    std::vector<bool> out;
    out.reserve(32);
    for (int i = 0; i < 32; ++i) out.push_back(sdk::draw_fill(network, "interstitial"));
    return out;
}

TEST_F(ProfilesTest, PartialFillIsDeterministicUnderTheSeed) {
    sdk::Profile half;
    half.fill = 0.5;
    sdk::set_profile("admob", "interstitial", half);
    sdk::set_profile("orvix", "interstitial", half);
    const auto first = fills(42, "admob");
    EXPECT_EQ(first, fills(42, "admob"));
    EXPECT_NE(first, fills(43, "admob"));
    // With a fill of one half, 32 draws should hold both outcomes; the seed fixes them, so the
    // result does not change between runs.
    EXPECT_NE(std::count(first.begin(), first.end(), true), 0);
    EXPECT_NE(std::count(first.begin(), first.end(), false), 0);

    // Another network's draws do not shift this one's.
    sdk::set_seed(42);
    // Each network is drawn 32 times here, in turn. With one sequence for both, admob would get
    // just every second value and differ from the first run.
    std::vector<bool> interleaved;
    for (int i = 0; i < 32; ++i) {
        (void)sdk::draw_fill("orvix", "interstitial");
        interleaved.push_back(sdk::draw_fill("admob", "interstitial"));
    }
    EXPECT_EQ(first, interleaved);
}

}  // namespace
