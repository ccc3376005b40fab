#pragma once
// Numbering of the networks per ad format, the id records, the names under which adapters are
// found, and the lookups that hand an adapter its ids. Never used as an object.

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <type_traits>

namespace Pelmora {

class PelmoraAdsData {
public:
    PelmoraAdsData() = delete;

    // Ad type numbers: the four ranges do not overlap, so a bare number names format and network.
    enum class InterstitialAdType : std::int32_t { Admob = 0, Orvix = 1, AudienceNetwork = 2, PelmoraAds = 3 };
    enum class RewardedAdType : std::int32_t { Admob = 10, Orvix = 11, AudienceNetwork = 12 };
    enum class BannerAdType : std::int32_t { Admob = 20, Orvix = 21, AudienceNetwork = 22 };
    enum class NativeAdType : std::int32_t { Admob = 30 };

    /// The networks' public test units as defaults.
    struct AdmobIDs {
        std::string Interstitial = "ca-app-pub-3940256099942544/1033173712";
        std::string Banner = "ca-app-pub-3940256099942544/6300978111";
        std::string RewardedVideo = "ca-app-pub-3940256099942544/5224354917";
        std::string Native = "ca-app-pub-3940256099942544/2247696110";
    };

    /// Placement ids "<16-digit application id>_<16-digit placement>"; values are configuration.
    struct AudienceNetworkIDs {
        std::string Interstitial;
        std::string Banner;
        std::string RewardedVideo;
    };

    /// One seven-digit game id plus placement names.
    struct OrvixAdsIDs {
        std::string AppId;
        std::string InterstitialPlacementID = "video";
        std::string BannerPlacementID = "banner";
        std::string RewardedPlacementID = "rewardedVideo";
    };

    struct AdIds {
        AdmobIDs admobIds;
        AudienceNetworkIDs audienceNetworkIds;
        OrvixAdsIDs orvixAdsIds;
    };

    static constexpr const char* _namespace = "Pelmora";
    static constexpr const char* _namespaceAdapters = "Adpater";
    static constexpr const char* _namespaceAdaptersAdmob = "Admob";
    static constexpr const char* _namespaceAdaptersAudienceNetwork = "AudienceNetwork";
    static constexpr const char* _namespaceAdaptersOrvixAds = "OrvixAds";
    static constexpr const char* _namespaceAdaptersPelmoraAds = "PelmoraAds";
    static constexpr const char* _admobInterstitialClassName = "AdmobInterstitial";
    static constexpr const char* _audienceNetworkInterstitialClassName = "AudienceNetworkInterstitial";
    static constexpr const char* _orvixInterstitialClassName = "OrvixInterstitial";
    static constexpr const char* _pelmoraAdsInterstitialClassName = "PelmoraInterstitial";
    static constexpr const char* _admobRewardedClassName = "AdmobRewarded";
    static constexpr const char* _audienceNetworkRewardedClassName = "AudienceNetworkRewarded";
    static constexpr const char* _orvixAdsRewardedClassName = "OrvixRewarded";
    static constexpr const char* _admobBannerClassName = "AdmobBanner";
    static constexpr const char* _orvixBannerClassName = "OrvixBanner";
    static constexpr const char* _audienceNetworkBannerClassName = "AudienceNetworkBanner";
    static constexpr const char* _admobNativeAdClassName = "AdmobNativeAd";

    /// "Pelmora.Adpater.<network>", the namespace strings of the adapter classes.
    [[nodiscard]] static std::string adapterNamespace(std::string_view network);

    /// Unit or placement id for an ad type number, read from AdSequence::Instance() at the call;
    /// empty for Orvix, for numbers without an id and when no configuration is loaded.
    [[nodiscard]] static std::string getId(std::int32_t adType);
    /// The Orvix game id for 1, 11 and 21; empty for every other number.
    [[nodiscard]] static std::string getAppId(std::int32_t adType);
    template <class E>
        requires std::is_enum_v<E>
    [[nodiscard]] static std::string getId(E adType) { return getId(static_cast<std::int32_t>(adType)); }
    template <class E>
        requires std::is_enum_v<E>
    [[nodiscard]] static std::string getAppId(E adType) { return getAppId(static_cast<std::int32_t>(adType)); }

    /// Fills the adapter registry (NetworkInitialization::dictionaryNetworks), logs
    /// "InitializeAdNetworks Initialized" and runs OnComplete. A registry that is already filled
    /// is left alone: the error "Pelmora is already initialized" is logged, OnComplete does not run,
    /// and the result is false.
    static bool InitializeAdNetworks(const std::function<void()>& OnComplete = {});
};

/// Member names as the logs spell them; the number as text for a value outside the enumeration.
[[nodiscard]] std::string to_string(PelmoraAdsData::InterstitialAdType v);
[[nodiscard]] std::string to_string(PelmoraAdsData::RewardedAdType v);
[[nodiscard]] std::string to_string(PelmoraAdsData::BannerAdType v);
[[nodiscard]] std::string to_string(PelmoraAdsData::NativeAdType v);

}  // namespace Pelmora
