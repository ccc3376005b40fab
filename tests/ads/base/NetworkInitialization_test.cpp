#include <gtest/gtest.h>

#include "../ads_fixture.h"
#include "ads/base/AdapterClasses.h"
#include "ads/base/NetworkInitialization.h"
#include "ads/base/Validator.h"
#include "platform/engine/log.h"

namespace {

using namespace adtest;
using Pelmora::Base::AdapterClasses;
using Pelmora::Base::BannerBase;
using Pelmora::Base::InterstitialBase;
using Pelmora::Base::NativeBase;
using Pelmora::Base::NetworkInitialization;
using Pelmora::Base::RewardedBase;
using Pelmora::Base::Validator;

class Registry : public AdsFixture {};

TEST_F(Registry, ClassNamesAreExactlyTheTenAdapters) {
    // Namespace and class are joined with a dot and matched as a whole: "AdmobNativeAd" is found,
    // while the shorter "AdmobNative" is not.
    EXPECT_TRUE(Validator::validateScript("Pelmora.Adpater.Admob", "AdmobNativeAd"));
    EXPECT_TRUE(Validator::validateScript("Pelmora.Adpater.OrvixAds", "OrvixBanner"));
    EXPECT_FALSE(Validator::validateScript("Pelmora.Adpater.Admob", "AdmobNative"));
    // A name outside the ten is refused even with a working factory. The last check of this group
    // shows that the refusal left no entry behind.
    EXPECT_FALSE(
        AdapterClasses::add("Pelmora.Adpater.PelmoraAds.PelmoraInterstitial", [] { return std::make_shared<fakes::Interstitial>(3); }));
    EXPECT_TRUE(engine::log().contains("No adapter class is called Pelmora.Adpater.PelmoraAds.PelmoraInterstitial"));
    EXPECT_FALSE(Validator::validateScript("Pelmora.Adpater.PelmoraAds", "PelmoraInterstitial"));

    auto created = Validator::validateScript<RewardedBase>("Pelmora.Adpater.AudienceNetwork", "AudienceNetworkRewarded");
    ASSERT_TRUE(created);
    // The one-argument form takes the joined name. `created` is still held, so the inequality
    // proves that a second object was made.
    EXPECT_NE(created, Validator::validateScript<RewardedBase>("Pelmora.Adpater.AudienceNetwork.AudienceNetworkRewarded"));
    EXPECT_EQ(Validator::validateScript<RewardedBase>("Pelmora.Adpater.AudienceNetwork", "Nothing"), nullptr);
}

TEST_F(Registry, AClassOfAnotherContractIsRefusedWithAnError) {
    // Adding a known name again replaces its factory, so the validator now gets a banner. The name
    // alone does not decide: the object must also be an InterstitialBase, otherwise the result is
    // null.
    AdapterClasses::add("Pelmora.Adpater.Admob.AdmobInterstitial", [] { return std::make_shared<fakes::Banner>(20); });
    EXPECT_EQ(Validator::validateScript<InterstitialBase>("Pelmora.Adpater.Admob", "AdmobInterstitial"), nullptr);
    EXPECT_TRUE(engine::log().contains("Pelmora.Adpater.Admob.AdmobInterstitial does not implement the expected contract"));
}

TEST_F(Registry, InitializeAdNetworksFillsElevenRowsInOrderOnce) {
    int completions = 0;
    EXPECT_TRUE(PelmoraAdsData::InitializeAdNetworks([&] { ++completions; }));
    EXPECT_EQ(completions, 1);
    // Creation order is not numeric order. Interstitials come as 0, 1, 2, but rewarded as 10, 12,
    // 11 and banners as 20, 22, 21, followed by native 30.
    const std::vector<std::string> order = {
        "Pelmora.Adpater.Admob.AdmobInterstitial",
        "Pelmora.Adpater.OrvixAds.OrvixInterstitial",
        "Pelmora.Adpater.AudienceNetwork.AudienceNetworkInterstitial",
        "Pelmora.Adpater.Admob.AdmobRewarded",
        "Pelmora.Adpater.AudienceNetwork.AudienceNetworkRewarded",
        "Pelmora.Adpater.OrvixAds.OrvixRewarded",
        "Pelmora.Adpater.Admob.AdmobBanner",
        "Pelmora.Adpater.AudienceNetwork.AudienceNetworkBanner",
        "Pelmora.Adpater.OrvixAds.OrvixBanner",
        "Pelmora.Adpater.Admob.AdmobNativeAd",
    };
    EXPECT_EQ(fakes::created(), order);
    auto& registry = NetworkInitialization::dictionaryNetworks;
    // Ten created adapters and row 3, which has no adapter, make eleven. contains() is checked
    // separately because a null entry and an absent one mean different things here.
    EXPECT_EQ(registry.size(), 11u);
    ASSERT_TRUE(registry.contains(3));
    EXPECT_EQ(registry.at(3), nullptr);
    EXPECT_EQ(lines(), std::vector<std::string>{"InitializeAdNetworks Initialized"});

    // A repeated call changes nothing and does not complete.
    engine::log().clear();
    EXPECT_FALSE(PelmoraAdsData::InitializeAdNetworks([&] { ++completions; }));
    EXPECT_EQ(completions, 1);
    EXPECT_EQ(fakes::created().size(), order.size());
    EXPECT_EQ(lines(engine::LogLevel::error), std::vector<std::string>{"Pelmora is already initialized"});
    EXPECT_FALSE(engine::log().contains("InitializeAdNetworks Initialized"));
}

TEST_F(Registry, AbsentAdapterClassGivesAnEmptyEntry) {
    AdapterClasses::clear();  // a build with one adapter only
    AdapterClasses::add("Pelmora.Adpater.Admob.AdmobInterstitial", [] { return std::make_shared<fakes::Interstitial>(0); });
    ASSERT_TRUE(PelmoraAdsData::InitializeAdNetworks());
    // The row for Orvix exists even though its class is not registered; it just holds null.
    EXPECT_EQ(NetworkInitialization::dictionaryNetworks.at(1), nullptr);
    std::vector<std::int32_t> list;
    // A row without an adapter is refused, and its number must not enter the list of initialised
    // types.
    EXPECT_FALSE(NetworkInitialization::InitializeAd(IT::Orvix, list, NetworkInitialization::interstitialID, NT::Consent::Default));
    EXPECT_TRUE(list.empty());
    EXPECT_EQ(NetworkInitialization::GetAdNetwork<InterstitialBase>(IT::Orvix), nullptr);
    EXPECT_NE(NetworkInitialization::GetAdNetwork<InterstitialBase>(IT::Admob), nullptr);
    // 99 has no row at all, yet the lookup gives null just as it does for an empty row.
    EXPECT_EQ(NetworkInitialization::GetAdNetwork<InterstitialBase>(99), nullptr);
}

// Fills the dictionary before each test so that InitializeAd finds the adapters. The log is
// cleared because filling writes "InitializeAdNetworks Initialized", which would break the exact
// line comparisons. If filling fails, the fatal assertion in SetUp keeps the test body from
// running. `list` takes the numbers of the types that were initialised.
class InitializeAd : public AdsFixture {
protected:
    void SetUp() override {
        AdsFixture::SetUp();
        ASSERT_TRUE(PelmoraAdsData::InitializeAdNetworks());
        engine::log().clear();
    }
    std::vector<std::int32_t> list;
};

TEST_F(InitializeAd, InitialisesOnceWithIdsConsentAndItsLogLine) {
    EXPECT_TRUE(
        NetworkInitialization::InitializeAd(IT::AudienceNetwork, list, NetworkInitialization::interstitialID, NT::Consent::Revoked));
    // The repeat with another consent must leave no trace: the list still holds a single 2, the
    // adapter counts one initialisation, its consent stays Revoked and no second log line appears.
    EXPECT_FALSE(
        NetworkInitialization::InitializeAd(IT::AudienceNetwork, list, NetworkInitialization::interstitialID, NT::Consent::Granted));
    EXPECT_EQ(list, std::vector<std::int32_t>{2});
    const fakes::State* an = fakes::state(2);
    EXPECT_EQ(an->initializations, 1);
    // This is the first of the three audienceNetworkIds in two_records(), the one used for
    // interstitials.
    EXPECT_EQ(an->id, "1111222233334444_0000000000000001");
    EXPECT_EQ(an->appId, "");
    EXPECT_EQ(an->consent, NT::Consent::Revoked);
    EXPECT_EQ(lines(), std::vector<std::string>{"AudienceNetwork Interstitial Initialized"});
}

TEST_F(InitializeAd, OrvixGetsTheGameIdAndNoUnitId) {
    std::vector<std::int32_t> rewarded, banners;
    EXPECT_TRUE(NetworkInitialization::InitializeAd(IT::Orvix, list, NetworkInitialization::interstitialID, NT::Consent::Default));
    EXPECT_TRUE(NetworkInitialization::InitializeAd(RT::Orvix, rewarded, NetworkInitialization::rewardedVideoID, NT::Consent::Default));
    EXPECT_TRUE(NetworkInitialization::InitializeAd(BT::Orvix, banners, NetworkInitialization::bannerID, NT::Consent::Default));
    // These are Orvix's numbers for interstitial, rewarded and banner. Each must receive the AppId
    // from two_records() and an empty unit id.
    for (int number : {1, 11, 21}) {
        EXPECT_EQ(fakes::state(number)->id, "") << number;
        EXPECT_EQ(fakes::state(number)->appId, "1234567") << number;
    }
    EXPECT_EQ(lines(),
              (std::vector<std::string>{"Orvix Interstitial Initialized", "Orvix Rewarded Initialized", "Orvix Banner Initialized"}));
}

TEST_F(InitializeAd, NativeNetworksLogNothing) {
    EXPECT_TRUE(NetworkInitialization::InitializeAd(PelmoraAdsData::NativeAdType::Admob, list, NetworkInitialization::nativeID,
                                                    NT::Consent::Default));
    // two_records() sets no Admob unit id, so the expected value is one the package supplies
    // itself.
    EXPECT_EQ(fakes::state(30)->id, "ca-app-pub-3940256099942544/2247696110");
    EXPECT_TRUE(lines().empty());
}

TEST_F(InitializeAd, RefusesTheHouseAdAnUnknownFormatAndAWrongContract) {
    EXPECT_FALSE(NetworkInitialization::InitializeAd(IT::PelmoraAds, list, NetworkInitialization::interstitialID, NT::Consent::Default));
    // Format 4 is refused before the adapter is touched: Admob's interstitial, number 0, is
    // present but keeps zero initialisations. Neither this refusal nor the one above logs
    // anything.
    EXPECT_FALSE(NetworkInitialization::InitializeAd(IT::Admob, list, 4, NT::Consent::Default));
    EXPECT_TRUE(list.empty());
    EXPECT_TRUE(lines().empty());
    EXPECT_EQ(fakes::state(0)->initializations, 0);

    // A banner number handed to the interstitial format.
    EXPECT_FALSE(
        NetworkInitialization::InitializeAd(static_cast<IT>(20), list, NetworkInitialization::interstitialID, NT::Consent::Default));
    // Row 20 exists and holds a banner, so it is the contract check that fails. Unlike the two
    // silent refusals above, this one logs an error, and the banner stays uninitialised.
    EXPECT_TRUE(list.empty());
    EXPECT_EQ(fakes::state(20)->initializations, 0);
    EXPECT_EQ(lines(engine::LogLevel::error),
              std::vector<std::string>{"Ad type 20 is skipped: its adapter does not implement InterstitialBase"});
}

}  // namespace
