#pragma once
// Enumerations and per-screen records of the ad configuration. NetworkType only groups them; the
// numbers are stored in the configuration and are significant.

#include <cstdint>
#include <vector>

#include "ads/so/PelmoraAdsData.h"
#include "platform/engine/game_object.h"
#include "platform/engine/ref.h"

namespace Pelmora::Base::NetworkType {

enum class SceneName : std::int32_t {
    MainMenu = 0,
    LevelSelection = 1,
    PlayerSelection = 2,
    Gameplay = 3,
    Store = 4,
    Paused = 5,
    LevelComplete = 6,
    LevelFail = 7,
    MidScene1 = 8,
    MidScene2 = 9,
    MidScene3 = 10,
};

/// The user's answer to the ad-personalisation question; Default = not asked or not answered.
enum class Consent : std::int32_t { Granted = 0, Revoked = 1, Default = 2 };

enum class BannerPosition : std::int32_t {
    Top_Center = 0,
    Top_Right = 1,
    Top_Left = 2,
    Bottom_Center = 3,
    Bottom_Right = 4,
    Bottom_Left = 5,
};

/// Fixed standard banner or full-width adaptive banner.
enum class BannerSize : std::int32_t { Banner = 0, SmartBanner = 1 };

enum class Platforms : std::int32_t { Google = 0, Apple = 1 };

enum class LogLevel : std::int32_t { None = 0, Full = 1 };

/// Whether the service initialises itself when it starts.
enum class InitializiationType : std::int32_t { Auto = 0, OnDemad = 1 };

struct Interstitial {
    /// Networks to try, in priority order.
    std::vector<PelmoraAdsData::InterstitialAdType> sequence;
    /// Tried after the whole sequence.
    PelmoraAdsData::InterstitialAdType failOver = PelmoraAdsData::InterstitialAdType::Admob;
};

struct Rewarded {
    std::vector<PelmoraAdsData::RewardedAdType> sequence;
    PelmoraAdsData::RewardedAdType failOver = PelmoraAdsData::RewardedAdType::Admob;
};

struct Banner {
    /// Not consulted by the service: the screen's own code decides whether to ask for a banner.
    bool Enable = false;
    // Qualified: the member has the same name as its type.
    NetworkType::BannerSize BannerSize = NetworkType::BannerSize::Banner;
    BannerPosition bannerPosition = BannerPosition::Top_Center;
    /// Only the first entry is shown; the fail-over when empty.
    std::vector<PelmoraAdsData::BannerAdType> sequence;
    PelmoraAdsData::BannerAdType failOver = PelmoraAdsData::BannerAdType::Admob;
};

struct NativeAd {
    bool _enable = false;
    /// A single network, not a list.
    PelmoraAdsData::NativeAdType sequence = PelmoraAdsData::NativeAdType::Admob;
};

struct IconAd {
    bool _enable = false;
    /// Width then height, in interface units.
    float _size[2] = {0, 0};
};

/// The house-ad interstitial; part of the record set, read and written by nothing.
struct Pelmora {
    engine::Ref<engine::GameObject> Interstitial;
    bool isLoaded = false;
};

/// One screen's settings, selected by its position in AdSequence::sequence; sceneName is a label.
struct SceneSequence {
    SceneName sceneName = SceneName::MainMenu;
    NetworkType::Interstitial interstitial;
    NetworkType::Rewarded rewarded;
    NetworkType::Banner banner;
    NetworkType::NativeAd nativeAd;
    NetworkType::IconAd iconAd;
};

}  // namespace Pelmora::Base::NetworkType
