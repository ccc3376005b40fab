#pragma once
// The adapter registry, keyed by ad type number, and the initialisation of one network.
// Main loop only; filled once by PelmoraAdsData::InitializeAdNetworks, read-only afterwards.

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <type_traits>
#include <vector>

#include "ads/base/AdNetworkAdapter.h"
#include "ads/base/BannerBase.h"
#include "ads/base/InterstitialBase.h"
#include "ads/base/NativeBase.h"
#include "ads/base/RewardedBase.h"
#include "ads/so/NetworkType.h"
#include "ads/so/PelmoraAdsData.h"

namespace Pelmora::Base {

class NetworkInitialization {
public:
    NetworkInitialization() = delete;

    // Format ids.
    static constexpr std::int32_t interstitialID = 0;
    static constexpr std::int32_t rewardedVideoID = 1;
    static constexpr std::int32_t bannerID = 2;
    static constexpr std::int32_t nativeID = 3;

    /// The registry: ad type number -> adapter (null for a class absent from the build).
    static inline std::map<std::int32_t, std::shared_ptr<AdNetworkAdapter>> dictionaryNetworks;

    /// The registry's entry for an ad type number as a T1; null when the number is unregistered or
    /// its entry is empty, and null with a logged error naming the number when the entry is an
    /// adapter of another contract.
    template <class T1, class T>
        requires(std::is_enum_v<T> || std::is_integral_v<T>)
    [[nodiscard]] static std::shared_ptr<T1> GetAdNetwork(T networkName) { return typed<T1>(static_cast<std::int32_t>(networkName)); }

    /// Initialises the network of `adType` for format `uIdentifier` (0..3) once: returns false for
    /// another format id, a number already in `initializedAds` or no adapter; otherwise calls the
    /// adapter's Initialize with getId, getAppId and `consent`, logs "<member> Interstitial
    /// Initialized" (Rewarded, Banner; nothing for native), appends the number and returns true.
    template <class T>
        requires std::is_enum_v<T>
    static bool InitializeAd(T adType, std::vector<std::int32_t>& initializedAds, std::int32_t uIdentifier, NetworkType::Consent consent) {
        return initialize(static_cast<std::int32_t>(adType), to_string(adType), initializedAds, uIdentifier, consent);
    }

    /// Empties the registry (tests).
    static void clear() { dictionaryNetworks.clear(); }

private:
    template <class T1>
    static std::shared_ptr<T1> typed(std::int32_t number) {
        auto found = dictionaryNetworks.find(number);
        if (found == dictionaryNetworks.end() || !found->second) return nullptr;
        auto adapter = std::dynamic_pointer_cast<T1>(found->second);
        if (!adapter) wrong_contract(number, contract_name<T1>());
        return adapter;
    }
    template <class T1>
    static const char* contract_name() {
        if constexpr (std::is_same_v<T1, InterstitialBase>)
            return "InterstitialBase";
        else if constexpr (std::is_same_v<T1, RewardedBase>)
            return "RewardedBase";
        else if constexpr (std::is_same_v<T1, BannerBase>)
            return "BannerBase";
        else if constexpr (std::is_same_v<T1, NativeBase>)
            return "NativeBase";
        else
            return "adapter";
    }
    static void wrong_contract(std::int32_t number, const char* contract);
    static bool initialize(std::int32_t number, const std::string& member, std::vector<std::int32_t>& initializedAds,
                           std::int32_t uIdentifier, NetworkType::Consent consent);
};

}  // namespace Pelmora::Base
