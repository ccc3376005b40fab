/*
 * Turns ad type numbers into the strings that adapters and logs work with. Both id lookups fetch
 * the shared configuration again on each call and return a copy of the text, so nothing is cached
 * here and a string already handed out does not follow later configuration changes. The switches
 * use bare literals, which must stay in step with the enumerations in the header.
 */
#include "ads/so/PelmoraAdsData.h"

#include <string>

#include "ads/so/AdSequence.h"

namespace Pelmora {

std::string PelmoraAdsData::adapterNamespace(std::string_view network) {
    return std::string(_namespace) + "." + _namespaceAdapters + "." + std::string(network);
}

std::string PelmoraAdsData::getId(std::int32_t adType) {
    const SO::AdSequence* config = SO::AdSequence::Instance();
    if (!config) return {};
    const AdIds& ids = config->adIds;
    // The tens give the format and the units the network: 12 is rewarded (10) plus AudienceNetwork
    // (2), hence audienceNetworkIds.RewardedVideo.
    switch (adType) {
        case 0: return ids.admobIds.Interstitial;
        case 2: return ids.audienceNetworkIds.Interstitial;
        case 10: return ids.admobIds.RewardedVideo;
        case 12: return ids.audienceNetworkIds.RewardedVideo;
        case 20: return ids.admobIds.Banner;
        case 22: return ids.audienceNetworkIds.Banner;
        case 30: return ids.admobIds.Native;
        default: return {};
    }
}

std::string PelmoraAdsData::getAppId(std::int32_t adType) {
    const SO::AdSequence* config = SO::AdSequence::Instance();
    if (!config) return {};
    // One id serves the interstitial, rewarded and banner numbers alike, so the three cases share
    // a return.
    switch (adType) {
        case 1:
        case 11:
        case 21: return config->adIds.orvixAdsIds.AppId;
        default: return {};
    }
}

std::string to_string(PelmoraAdsData::InterstitialAdType v) {
    using E = PelmoraAdsData::InterstitialAdType;
    // Without a default label, a value outside the enumeration, say 7, drops out of the switch and
    // becomes "7" below.
    switch (v) {
        case E::Admob: return "Admob";
        case E::Orvix: return "Orvix";
        case E::AudienceNetwork: return "AudienceNetwork";
        case E::PelmoraAds: return "PelmoraAds";
    }
    return std::to_string(static_cast<std::int32_t>(v));
}

std::string to_string(PelmoraAdsData::RewardedAdType v) {
    using E = PelmoraAdsData::RewardedAdType;
    switch (v) {
        case E::Admob: return "Admob";
        case E::Orvix: return "Orvix";
        case E::AudienceNetwork: return "AudienceNetwork";
    }
    return std::to_string(static_cast<std::int32_t>(v));
}

std::string to_string(PelmoraAdsData::BannerAdType v) {
    using E = PelmoraAdsData::BannerAdType;
    switch (v) {
        case E::Admob: return "Admob";
        case E::Orvix: return "Orvix";
        case E::AudienceNetwork: return "AudienceNetwork";
    }
    return std::to_string(static_cast<std::int32_t>(v));
}

std::string to_string(PelmoraAdsData::NativeAdType v) {
    if (v == PelmoraAdsData::NativeAdType::Admob) return "Admob";
    return std::to_string(static_cast<std::int32_t>(v));
}

}  // namespace Pelmora
