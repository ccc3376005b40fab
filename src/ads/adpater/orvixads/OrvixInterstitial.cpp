/*
 * Passes interstitial requests straight to the Orvix network and keeps only the placement name,
 * with no ready flag or event handlers. Initialize must run first, since loading, asking for
 * readiness and showing all use that name.
 */
#include "ads/adpater/orvixads/OrvixInterstitial.h"

#include "ads/adpater/orvixads/OrvixSdk.h"
#include "ads/logger/Logs.h"
#include "platform/sdk/orvix/advertisement.h"

namespace Pelmora::Adpater::OrvixAds {

using Logger::Logs;
using Logger::LogType;
using sdk::orvix::Advertisement;

void OrvixInterstitial::Initialize(const std::string&, const std::string& appId, Base::NetworkType::Consent consent) {
    // Only the first Orvix adapter starts the network, so only its consent reaches it.
    if (!Advertisement::is_initialized()) {
        Advertisement::initialize(appId);
        SetConsent(consent);
    }
    placementID = PlacementIds().InterstitialPlacementID;
}

void OrvixInterstitial::SetConsent(Base::NetworkType::Consent consent) { SendConsent(consent); }

void OrvixInterstitial::LoadAd() { Advertisement::load(placementID); }

bool OrvixInterstitial::isAdLoaded() {
    Logs::ShowLog(Advertisement::is_ready(placementID) ? "Orvix Ads Interstitial Loaded" : "Orvix Ads Interstitial not Loaded",
                  LogType::Info);
    return Advertisement::is_ready(placementID);
}

void OrvixInterstitial::ShowAd() {
    // Going through isAdLoaded asks the network anew and also logs the readiness on each ShowAd.
    if (isAdLoaded()) Advertisement::show(placementID);
}

}  // namespace Pelmora::Adpater::OrvixAds
