/*
 * Checks that register_adapters() fills the AdapterClasses table so that each of ten class names
 * builds its own adapter class. The table is static and shared with other tests, so it is emptied
 * before and after. Adapters are only constructed and compared here, not initialised.
 */
#include "ads/adpater/register_adapters.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "ads/adpater/admob/AdmobBanner.h"
#include "ads/adpater/admob/AdmobInterstitial.h"
#include "ads/adpater/admob/AdmobNativeAd.h"
#include "ads/adpater/admob/AdmobRewarded.h"
#include "ads/adpater/audiencenetwork/AudienceNetworkBanner.h"
#include "ads/adpater/audiencenetwork/AudienceNetworkInterstitial.h"
#include "ads/adpater/audiencenetwork/AudienceNetworkRewarded.h"
#include "ads/adpater/orvixads/OrvixBanner.h"
#include "ads/adpater/orvixads/OrvixInterstitial.h"
#include "ads/adpater/orvixads/OrvixRewarded.h"
#include "ads/base/AdapterClasses.h"

namespace {

using Pelmora::Base::AdapterClasses;
using Pelmora::Base::AdNetworkAdapter;
namespace A = Pelmora::Adpater;

// The cast gives null for a foreign class and for a null pointer alike, so a name that creates
// nothing fails the check too.
template <class T>
bool is(const std::shared_ptr<AdNetworkAdapter>& a) {
    return std::dynamic_pointer_cast<T>(a) != nullptr;
}

TEST(RegisterAdapters, EveryNameCreatesAFreshAdapterOfItsClass) {
    struct Case {
        const char* name;
        // Each row holds its own instantiation of is<T>, which lets one loop check ten different
        // types.
        std::function<bool(const std::shared_ptr<AdNetworkAdapter>&)> right_class;
    };
    const std::vector<Case> cases = {
        {"Pelmora.Adpater.Admob.AdmobInterstitial", is<A::Admob::AdmobInterstitial>},
        {"Pelmora.Adpater.Admob.AdmobRewarded", is<A::Admob::AdmobRewarded>},
        {"Pelmora.Adpater.Admob.AdmobBanner", is<A::Admob::AdmobBanner>},
        {"Pelmora.Adpater.Admob.AdmobNativeAd", is<A::Admob::AdmobNativeAd>},
        {"Pelmora.Adpater.AudienceNetwork.AudienceNetworkInterstitial", is<A::AudienceNetwork::AudienceNetworkInterstitial>},
        {"Pelmora.Adpater.AudienceNetwork.AudienceNetworkRewarded", is<A::AudienceNetwork::AudienceNetworkRewarded>},
        {"Pelmora.Adpater.AudienceNetwork.AudienceNetworkBanner", is<A::AudienceNetwork::AudienceNetworkBanner>},
        {"Pelmora.Adpater.OrvixAds.OrvixInterstitial", is<A::OrvixAds::OrvixInterstitial>},
        {"Pelmora.Adpater.OrvixAds.OrvixRewarded", is<A::OrvixAds::OrvixRewarded>},
        {"Pelmora.Adpater.OrvixAds.OrvixBanner", is<A::OrvixAds::OrvixBanner>},
    };
    // Starting from an empty table proves that the entries come from register_adapters() and not
    // from an earlier test.
    AdapterClasses::clear();
    A::register_adapters();
    for (const auto& c : cases) {
        auto first = AdapterClasses::create(c.name);
        EXPECT_TRUE(c.right_class(first)) << c.name;
        // `first` is still held while the second adapter is made, so the two addresses cannot
        // match through reuse of memory.
        EXPECT_NE(first, AdapterClasses::create(c.name)) << c.name << ": each call makes a new adapter";
    }
    // This name is not among the cases above, and registration must not add it.
    EXPECT_FALSE(AdapterClasses::contains("Pelmora.Adpater.PelmoraAds.PelmoraInterstitial"));
    AdapterClasses::clear();
}

}  // namespace
