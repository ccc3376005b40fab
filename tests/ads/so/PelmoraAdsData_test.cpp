/*
 * Checks how an ad type number is turned into a network's ad id or app id, and what a
 * configuration holds before a file is read. The lookup functions take no configuration argument
 * and read the shared AdSequence instance, so the fixture installs one with known ids and removes
 * it afterwards. The remaining tests need no instance: they look at a fresh object and at the
 * spelling of the names.
 */
#include <gtest/gtest.h>

#include "ads/so/AdSequence.h"
#include "ads/so/PelmoraAdsData.h"

namespace {

using Pelmora::PelmoraAdsData;
using Pelmora::SO::AdSequence;
namespace NT = Pelmora::Base::NetworkType;

// Gives each id a different text, so that a lookup returning the wrong network or the wrong kind
// of ad is noticed.
class IdLookup : public ::testing::Test {
protected:
    void SetUp() override {
        auto c = std::make_shared<AdSequence>();
        c->adIds.admobIds = {"am-inter", "am-banner", "am-rewarded", "am-native"};
        c->adIds.audienceNetworkIds = {"an-inter", "an-banner", "an-rewarded"};
        c->adIds.orvixAdsIds.AppId = "7654321";
        // The test keeps a pointer to the same object that is installed, and can therefore change
        // it later.
        config = c;
        AdSequence::SetInstance(c);
    }
    void TearDown() override { AdSequence::SetInstance(nullptr); }
    std::shared_ptr<AdSequence> config;
};

// What one number should give; an empty text means that there is no such id.
struct IdCase {
    int number;
    const char* id;
    const char* appId;
};

// The tens give the kind (0 interstitial, 1 rewarded, 2 banner, 3 native) and the last digit the
// network (0 Admob, 1 Orvix, 2 Audience Network): 12 is the Audience Network rewarded ad. Orvix
// has an app id in place of an ad id, 3 is the house ad with neither, and 4 and -1 belong to no
// type.
TEST_F(IdLookup, EveryAdTypeNumberGivesItsIdAndAppId) {
    const IdCase cases[] = {
        {0, "am-inter", ""},
        {1, "", "7654321"},
        {2, "an-inter", ""},
        {3, "", ""},
        {10, "am-rewarded", ""},
        {11, "", "7654321"},
        {12, "an-rewarded", ""},
        {20, "am-banner", ""},
        {21, "", "7654321"},
        {22, "an-banner", ""},
        {30, "am-native", ""},
        {4, "", ""},
        {-1, "", ""},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(PelmoraAdsData::getId(c.number), c.id) << c.number;
        EXPECT_EQ(PelmoraAdsData::getAppId(c.number), c.appId) << c.number;
    }
    // The enumeration members must lead to the same ids as their numbers.
    EXPECT_EQ(PelmoraAdsData::getId(PelmoraAdsData::BannerAdType::AudienceNetwork), "an-banner");
    EXPECT_EQ(PelmoraAdsData::getAppId(PelmoraAdsData::RewardedAdType::Orvix), "7654321");
    EXPECT_EQ(PelmoraAdsData::getId(PelmoraAdsData::InterstitialAdType::PelmoraAds), "");
}

// The change comes after the instance was installed, so an id remembered from earlier would fail
// here.
TEST_F(IdLookup, ReadsTheConfigurationAtEveryCall) {
    config->adIds.admobIds.Interstitial = "changed";
    EXPECT_EQ(PelmoraAdsData::getId(0), "changed");
}

TEST(AdConfiguration, FreshObjectHasTheDefaults) {
    const AdSequence c;
    EXPECT_EQ(c.consent, NT::Consent::Default);
    EXPECT_EQ(c.Init, NT::InitializiationType::Auto);
    EXPECT_EQ(c.logType, NT::LogLevel::None);
    EXPECT_FALSE(c.hideAds);
    EXPECT_TRUE(c.sequence.empty());
    EXPECT_EQ(c.adIds.admobIds.Interstitial, "ca-app-pub-3940256099942544/1033173712");
    EXPECT_EQ(c.adIds.admobIds.Banner, "ca-app-pub-3940256099942544/6300978111");
    EXPECT_EQ(c.adIds.admobIds.RewardedVideo, "ca-app-pub-3940256099942544/5224354917");
    EXPECT_EQ(c.adIds.admobIds.Native, "ca-app-pub-3940256099942544/2247696110");
    EXPECT_EQ(c.adIds.orvixAdsIds.InterstitialPlacementID, "video");
    EXPECT_EQ(c.adIds.orvixAdsIds.BannerPlacementID, "banner");
    EXPECT_EQ(c.adIds.orvixAdsIds.RewardedPlacementID, "rewardedVideo");
    EXPECT_EQ(std::string(AdSequence::databaseName), "Ad Sequence");
}

TEST(AdConfiguration, MemberNamesAsTheLogsSpellThem) {
    EXPECT_EQ(Pelmora::to_string(PelmoraAdsData::InterstitialAdType::AudienceNetwork), "AudienceNetwork");
    EXPECT_EQ(Pelmora::to_string(PelmoraAdsData::InterstitialAdType::PelmoraAds), "PelmoraAds");
    EXPECT_EQ(Pelmora::to_string(PelmoraAdsData::RewardedAdType::Orvix), "Orvix");
    EXPECT_EQ(Pelmora::to_string(PelmoraAdsData::BannerAdType::Admob), "Admob");
    EXPECT_EQ(Pelmora::to_string(PelmoraAdsData::NativeAdType::Admob), "Admob");
    EXPECT_EQ(PelmoraAdsData::adapterNamespace(PelmoraAdsData::_namespaceAdaptersOrvixAds), "Pelmora.Adpater.OrvixAds");
}

}  // namespace
