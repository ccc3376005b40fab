/*
 * Checks the ad configuration from file to use: the shipped JSON is complete, an altered copy is
 * refused with the field's path, and a resource that fails to load leaves the service
 * uninitialised. The editor operations are then run on the fixture's configuration. AdSequence
 * keeps one shared instance, so a test that points TRAINSIM_ASSETS elsewhere has to reset that
 * instance before and after, and put the variable back.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>

#include <unistd.h>
#include <regex>

#include "../ads_fixture.h"
#include "ads/register_types.h"
#include "platform/engine/application.h"
#include "platform/engine/log.h"
#include "support/log_lines.h"

namespace {

using namespace adtest;
using nlohmann::json;

// Parses the file anew at each call, so a caller may damage its copy without affecting the next
// one.
json shipped_json() {
    std::ifstream in(shipped_file());
    return json::parse(in);
}

bool names(const std::vector<IT>& s, IT t) { return std::find(s.begin(), s.end(), t) != s.end(); }

TEST(ShippedAdConfiguration, HasAMenuAndALevelRecordOverAllThreeNetworks) {
    auto c = AdSequence::LoadFile(shipped_file());
    // Stops the test here if records are missing, since sequence[0] is read next.
    ASSERT_GE(c->sequence.size(), 2u);
    const auto& menu = c->sequence[0];
    EXPECT_TRUE(menu.banner.Enable);
    EXPECT_FALSE(menu.banner.sequence.empty());
    EXPECT_TRUE(menu.nativeAd._enable);
    EXPECT_TRUE(menu.iconAd._enable);
    EXPECT_GT(menu.iconAd._size[0], 0);
    EXPECT_FALSE(c->_icon.empty());
    EXPECT_TRUE(c->validateIconAd());
    for (IT t : {IT::Admob, IT::Orvix, IT::AudienceNetwork}) EXPECT_TRUE(c->validateSequence(t));
    for (const auto& record : c->sequence) {
        // The fail-over counts like a list entry: a network may appear in a record just as the
        // last resort and still be covered.
        std::vector<IT> all = record.interstitial.sequence;
        all.push_back(record.interstitial.failOver);
        for (IT t : {IT::Admob, IT::Orvix, IT::AudienceNetwork}) EXPECT_TRUE(names(all, t));
    }

    // A default-constructed object carries the built-in Admob ids, and the shipped file must hold
    // the same ones.
    const AdSequence defaults;
    EXPECT_EQ(c->adIds.admobIds.Interstitial, defaults.adIds.admobIds.Interstitial);
    EXPECT_EQ(c->adIds.admobIds.Banner, defaults.adIds.admobIds.Banner);
    EXPECT_EQ(c->adIds.admobIds.RewardedVideo, defaults.adIds.admobIds.RewardedVideo);
    EXPECT_EQ(c->adIds.admobIds.Native, defaults.adIds.admobIds.Native);
    // Two groups of 16 digits joined by an underscore. The first group is captured, because the
    // three placements must agree in it, as compared below.
    const std::regex placement(R"((\d{16})_\d{16})");
    const auto& an = c->adIds.audienceNetworkIds;
    std::smatch a, b, r;
    ASSERT_TRUE(std::regex_match(an.Interstitial, a, placement));
    ASSERT_TRUE(std::regex_match(an.Banner, b, placement));
    ASSERT_TRUE(std::regex_match(an.RewardedVideo, r, placement));
    EXPECT_EQ(a[1], b[1]);
    EXPECT_EQ(a[1], r[1]);
    EXPECT_TRUE(std::regex_match(c->adIds.orvixAdsIds.AppId, std::regex(R"(\d{7})")));
}

// One way to spoil a valid configuration. The change is applied to a fresh copy, and the message
// is searched for as a part of the error text.
struct Fault {
    const char* name;
    std::function<void(json&)> change;
    const char* message;  // part of the refusal
};

// Each row makes one change, so the refusal can have no other cause. The row that writes 20 into
// an interstitial list shows that numbers are checked against the field's own enumeration: 20 is a
// banner type, but not a member of InterstitialAdType.
TEST(AdConfigurationLoading, RefusesEveryFaultNamingTheField) {
    const Fault faults[] = {
        {"unknown top-level field", [](json& j) { j["colour"] = 1; }, "field 'colour': unknown field"},
        {"unknown nested field", [](json& j) { j["sequence"][1]["banner"]["size"] = 1; }, "field 'sequence[1].banner.size': unknown field"},
        {"missing field", [](json& j) { j.erase("logType"); }, "field 'logType': missing"},
        {"missing record part", [](json& j) { j["sequence"][0].erase("rewarded"); }, "field 'sequence[0].rewarded': missing"},
        {"missing id", [](json& j) { j["adIds"]["orvixAdsIds"].erase("AppId"); }, "field 'adIds.orvixAdsIds.AppId': missing"},
        {"member name outside the enumeration", [](json& j) { j["sequence"][0]["banner"]["bannerPosition"] = "Middle"; },
         "field 'sequence[0].banner.bannerPosition': \"Middle\" is not a member of BannerPosition"},
        {"number outside the enumeration", [](json& j) { j["sequence"][1]["interstitial"]["sequence"][0] = 20; },
         "field 'sequence[1].interstitial.sequence[0]': 20 is not a member of InterstitialAdType"},
        {"wrong kind", [](json& j) { j["hideAds"] = "no"; }, "field 'hideAds': expected a boolean, got a text"},
        {"icon size of one number", [](json& j) { j["sequence"][0]["iconAd"]["_size"] = {3}; }, "field 'sequence[0].iconAd._size'"},
        {"record not an object", [](json& j) { j["sequence"][0] = 5; }, "field 'sequence[0]': expected an object"},
    };
    for (const auto& f : faults) {
        json j = shipped_json();
        f.change(j);
        try {
            (void)AdSequence::FromJson(j);
            ADD_FAILURE() << f.name << " was accepted";
        } catch (const Pelmora::SO::AdSequenceError& e) {
            EXPECT_NE(std::string(e.what()).find(f.message), std::string::npos) << f.name << ": " << e.what();
            // rfind with position 0 finds the prefix at the very start or not at all, so this
            // demands that the message begins with it.
            EXPECT_EQ(std::string(e.what()).rfind("Ad Sequence: ", 0), 0u) << e.what();
        }
    }
}

// Enumerations may be given as numbers as well as names: 22 is read as the Audience Network banner
// and 1 as revoked consent. JSON that breaks off must raise AdSequenceError too, so callers have
// one type to catch.
TEST(AdConfigurationLoading, AcceptsNumbersAndRefusesMalformedJson) {
    json j = shipped_json();
    j["sequence"][0]["banner"]["failOver"] = 22;
    j["consent"] = 1;
    auto c = AdSequence::FromJson(j);
    EXPECT_EQ(c->sequence[0].banner.failOver, BT::AudienceNetwork);
    EXPECT_EQ(c->consent, NT::Consent::Revoked);
    EXPECT_THROW((void)AdSequence::Parse("{\"consent\": "), Pelmora::SO::AdSequenceError);
}

// The package's operations with a resource that cannot be loaded: one clear error, then inert.
TEST(AdConfigurationLoading, UnloadableResourceLeavesThePackageUninitialised) {
    // The process id in the folder name keeps test processes running at the same time apart.
    const auto dir = std::filesystem::temp_directory_path() / ("pelmora-bad-assets-" + std::to_string(::getpid()));
    std::filesystem::create_directories(dir / "resources");
    json bad = shipped_json();
    // A text is the right kind for this field, but "Maybe" is no member, so the file parses as
    // JSON and fails on its content.
    bad["consent"] = "Maybe";
    std::ofstream(dir / "resources" / "Ad Sequence.json") << bad.dump();
    const char* before = std::getenv("TRAINSIM_ASSETS");
    // Copied into a string because the pointer from getenv may no longer be valid once setenv has
    // run.
    const std::string saved = before ? before : "";
    setenv("TRAINSIM_ASSETS", dir.c_str(), 1);
    const support::QuietLog quiet_log;
    // Drops the instance already held, so that the next call to Instance() reads from the folder
    // set above.
    AdSequence::SetInstance(nullptr);

    // Asked twice on purpose: the failure must be logged once, not at each call.
    EXPECT_EQ(AdSequence::Instance(), nullptr);
    EXPECT_EQ(AdSequence::Instance(), nullptr);
    EXPECT_EQ(engine::log().count("field 'consent'"), 1);
    {
        // The inner block ends the world and its service before the environment is put back.
        Pelmora::register_types();
        engine::World world;
        auto service = world.create_object("Ads")->add_component<Pelmora::PelmoraAdsMediation>();
        service->Initialize();
        service->ShowInterstitialAd(0);
        EXPECT_FALSE(service->IsInitialized());
        EXPECT_TRUE(engine::log().contains("Pelmora is not Initialize. Call Initialize Method first"));
        // With no configuration to read, the lookup gives an empty text instead of failing.
        EXPECT_EQ(PelmoraAdsData::getId(0), "");
    }

    // A variable that was unset must be removed again, since an empty value is not the same as
    // none.
    if (before)
        setenv("TRAINSIM_ASSETS", saved.c_str(), 1);
    else
        unsetenv("TRAINSIM_ASSETS");
    // Forgets the failed load, so that later tests can get a configuration again.
    AdSequence::SetInstance(nullptr);
    std::filesystem::remove_all(dir);
}

class EditorOperations : public AdsFixture {};

TEST_F(EditorOperations, ValidateFindsTheThreeNetworksButNotTheHouseAd) {
    EXPECT_TRUE(config->ValidateAdmob());
    EXPECT_TRUE(config->ValidateAudienceNetwork());
    EXPECT_TRUE(config->ValidateOrvixAds());
    EXPECT_FALSE(config->ValidatePelmora());
}

TEST_F(EditorOperations, ValidateSequenceAndIconLookAtTheRightRecords) {
    // Admob occurs nowhere as an interstitial until it becomes the fail-over of the last record.
    config->sequence[0].interstitial = {{IT::Orvix}, IT::AudienceNetwork};
    // An empty list with a fail-over is a valid record to search.
    config->sequence[1].interstitial = {{}, IT::Orvix};
    EXPECT_FALSE(config->validateSequence(IT::Admob));
    // Admob now stands in a single place, the last record's fail-over. Finding it takes a search
    // through all records that also looks at the fail-over.
    config->sequence[1].interstitial.failOver = IT::Admob;
    EXPECT_TRUE(config->validateSequence(IT::Admob));

    // The icon is off in record 0 and on in record 1, and the answer is still false: the first
    // record decides.
    config->sequence[0].iconAd._enable = false;
    config->sequence[1].iconAd._enable = true;
    EXPECT_FALSE(config->validateIconAd());
    // With no records there is no first one to look at, and the result is false.
    config->sequence.clear();
    EXPECT_FALSE(config->validateIconAd());
}

TEST_F(EditorOperations, LinksOpenThroughTheApplication) {
    config->OpenUrl(*world, "https://pelmora.example/a");
    config->GoToDoc(*world);
    const auto& opened = world->application().opened();
    // Both entries must exist before they are indexed; their order is the order of the calls.
    ASSERT_EQ(opened.size(), 2u);
    EXPECT_EQ(opened[0], "https://pelmora.example/a");
    EXPECT_EQ(opened[1], AdSequence::docUrl);
}

TEST_F(EditorOperations, CreateInterstitialCopiesTheTemplateUnderTheParent) {
    const auto dir = std::filesystem::temp_directory_path() / ("pelmora-prefab-assets-" + std::to_string(::getpid()));
    std::filesystem::create_directories(dir / "prefabs");
    // The smallest template that can be recognised in the copy: one object with a name of its own.
    std::ofstream(dir / "prefabs" / "Interstitial.json") << R"({"objects": [{"id": "i", "name": "House Ad"}]})";
    engine::WorldOptions options;
    options.assets = dir;
    // A second world is needed because the assets folder is given when a world is built, and the
    // fixture's world has no template.
    engine::World local(options);
    auto parent = local.create_object("Canvas");
    auto copy = config->CreateInterstitial(local, parent.get());
    ASSERT_TRUE(copy);
    EXPECT_EQ(copy->parent(), parent.get());
    EXPECT_EQ(copy->name, "House Ad");

    // A missing template gives an empty reference and a log entry naming it.
    EXPECT_FALSE(config->CreateInterstitial(*world, nullptr));  // the shipped assets have no template
    EXPECT_TRUE(engine::log().contains("Prefabs/Interstitial"));
    std::filesystem::remove_all(dir);
}

}  // namespace
