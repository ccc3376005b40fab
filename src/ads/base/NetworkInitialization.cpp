/*
 * Initialises one network for one ad format, at most once per caller-supplied list. The public
 * template InitializeAd reduces the enum to its number and name and lands in initialize, which
 * picks the contract by format, fetches the adapter through typed and records the number only
 * after the adapter's Initialize has returned.
 */
#include "ads/base/NetworkInitialization.h"

#include <algorithm>

#include "ads/logger/Logs.h"

namespace Pelmora::Base {

void NetworkInitialization::wrong_contract(std::int32_t number, const char* contract) {
    Logger::Logs::ShowLog("Ad type " + std::to_string(number) + " is skipped: its adapter does not implement " + std::string(contract),
                          Logger::LogType::Error);
}

bool NetworkInitialization::initialize(std::int32_t number, const std::string& member, std::vector<std::int32_t>& initializedAds,
                                       std::int32_t uIdentifier, NetworkType::Consent consent) {
    // Leaves only the four format ids, so the switch's default case can only mean native.
    if (uIdentifier < interstitialID || uIdentifier > nativeID) return false;
    if (std::find(initializedAds.begin(), initializedAds.end(), number) != initializedAds.end()) return false;

    const std::string id = PelmoraAdsData::getId(number);
    const std::string appId = PelmoraAdsData::getAppId(number);
    const char* suffix = nullptr;
    switch (uIdentifier) {
        case interstitialID: {
            auto adapter = typed<InterstitialBase>(number);
            // A null stands for an unregistered or empty entry, which stays silent, or for one of
            // another contract, which typed has already logged. The number is not recorded, so a
            // later call tries again.
            if (!adapter) return false;
            adapter->Initialize(id, appId, consent);
            suffix = " Interstitial Initialized";
            break;
        }
        case rewardedVideoID: {
            auto adapter = typed<RewardedBase>(number);
            if (!adapter) return false;
            adapter->Initialize(id, appId, consent);
            suffix = " Rewarded Initialized";
            break;
        }
        case bannerID: {
            auto adapter = typed<BannerBase>(number);
            if (!adapter) return false;
            adapter->Initialize(id, appId, consent);
            suffix = " Banner Initialized";
            break;
        }
        default: {
            auto adapter = typed<NativeBase>(number);
            if (!adapter) return false;
            adapter->Initialize(id, appId, consent);
            break;
        }
    }
    if (suffix) Logger::Logs::ShowLog(member + suffix, Logger::LogType::Info);
    initializedAds.push_back(number);
    return true;
}

}  // namespace Pelmora::Base
