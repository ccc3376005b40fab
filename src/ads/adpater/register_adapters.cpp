/*
 * Binds each adapter class to its fully qualified name in the AdapterClasses registry. No adapter
 * is built here: each call stores a creator, and the object comes into being only when create is
 * called with that name. This is the place that ties the names to the concrete types, so it
 * includes all the adapter headers.
 */
#include "ads/adpater/register_adapters.h"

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

namespace Pelmora::Adpater {

void register_adapters() {
    using Base::AdapterClasses;
    // Each string must match an entry of AdapterClasses::names exactly. A misspelt one is refused
    // with a logged error, and as the result of add is not checked here, the remaining classes are
    // still registered.
    AdapterClasses::add<Admob::AdmobInterstitial>("Pelmora.Adpater.Admob.AdmobInterstitial");
    AdapterClasses::add<Admob::AdmobRewarded>("Pelmora.Adpater.Admob.AdmobRewarded");
    AdapterClasses::add<Admob::AdmobBanner>("Pelmora.Adpater.Admob.AdmobBanner");
    AdapterClasses::add<Admob::AdmobNativeAd>("Pelmora.Adpater.Admob.AdmobNativeAd");
    AdapterClasses::add<AudienceNetwork::AudienceNetworkInterstitial>("Pelmora.Adpater.AudienceNetwork.AudienceNetworkInterstitial");
    AdapterClasses::add<AudienceNetwork::AudienceNetworkRewarded>("Pelmora.Adpater.AudienceNetwork.AudienceNetworkRewarded");
    AdapterClasses::add<AudienceNetwork::AudienceNetworkBanner>("Pelmora.Adpater.AudienceNetwork.AudienceNetworkBanner");
    AdapterClasses::add<OrvixAds::OrvixInterstitial>("Pelmora.Adpater.OrvixAds.OrvixInterstitial");
    AdapterClasses::add<OrvixAds::OrvixRewarded>("Pelmora.Adpater.OrvixAds.OrvixRewarded");
    AdapterClasses::add<OrvixAds::OrvixBanner>("Pelmora.Adpater.OrvixAds.OrvixBanner");
}

}  // namespace Pelmora::Adpater
