// PelmoraAdsData::InitializeAdNetworks: the rows of the adapter registry, in their fixed order.

#include "ads/base/NetworkInitialization.h"
#include "ads/base/Validator.h"
#include "ads/logger/Logs.h"
#include "ads/so/PelmoraAdsData.h"

namespace Pelmora {

namespace {

using Base::NetworkInitialization;

/// False, with the error logged, when the number is already registered.
bool add(std::int32_t number, std::shared_ptr<Base::AdNetworkAdapter> adapter) {
    // The insertion leaves an existing entry as it is, so the first adapter under a number stays.
    // The result tells only whether the number was new; the adapter itself is not examined.
    if (!NetworkInitialization::dictionaryNetworks.emplace(number, std::move(adapter)).second) {
        Logger::Logs::ShowLog("Pelmora is already initialized", Logger::LogType::Error);
        return false;
    }
    return true;
}

// Fills one row. T is the contract that callers of the number rely on: InterstitialBase for 0 to
// 3, RewardedBase for 10 to 12, BannerBase for 20 to 22 and NativeBase for 30. For a number
// already taken, add gets a null adapter merely to log the error and return false.
template <class T>
bool row(std::int32_t number, const char* network, const char* className) {
    // The registry is filled once; a repeated call must not even create the adapter.
    if (NetworkInitialization::dictionaryNetworks.contains(number)) return add(number, nullptr);
    return add(number, Base::Validator::validateScript<T>(PelmoraAdsData::adapterNamespace(network), className));
}

}  // namespace

bool PelmoraAdsData::InitializeAdNetworks(const std::function<void()>& OnComplete) {
    using namespace Base;
    // The && chain runs from left to right and stops at the first row that fails, so a second call
    // stops at number 0 and logs one error instead of eleven. Rows added before a failure stay in
    // the dictionary.
    const bool filled = row<InterstitialBase>(0, _namespaceAdaptersAdmob, _admobInterstitialClassName) &&
                        row<InterstitialBase>(1, _namespaceAdaptersOrvixAds, _orvixInterstitialClassName) &&
                        row<InterstitialBase>(2, _namespaceAdaptersAudienceNetwork, _audienceNetworkInterstitialClassName) &&
                        row<InterstitialBase>(3, _namespaceAdaptersPelmoraAds, _pelmoraAdsInterstitialClassName) &&
                        row<RewardedBase>(10, _namespaceAdaptersAdmob, _admobRewardedClassName) &&
                        row<RewardedBase>(12, _namespaceAdaptersAudienceNetwork, _audienceNetworkRewardedClassName) &&
                        row<RewardedBase>(11, _namespaceAdaptersOrvixAds, _orvixAdsRewardedClassName) &&
                        row<BannerBase>(20, _namespaceAdaptersAdmob, _admobBannerClassName) &&
                        row<BannerBase>(22, _namespaceAdaptersAudienceNetwork, _audienceNetworkBannerClassName) &&
                        row<BannerBase>(21, _namespaceAdaptersOrvixAds, _orvixBannerClassName) &&
                        row<NativeBase>(30, _namespaceAdaptersAdmob, _admobNativeAdClassName);
    if (!filled) return false;
    Logger::Logs::ShowLog("InitializeAdNetworks Initialized", Logger::LogType::Info);
    // Runs synchronously, after all rows are in place, and not at all when a row failed.
    if (OnComplete) OnComplete();
    return true;
}

}  // namespace Pelmora
