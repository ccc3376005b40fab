#pragma once
// A world with the package's types, stand-in adapters under the real class names and a
// two-record configuration built in code (held as AdSequence::Instance()).

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "ads/PelmoraAdsMediation.h"
#include "ads/so/AdSequence.h"
#include "fake_adapters.h"
#include "platform/engine/log.h"
#include "platform/engine/world.h"
#include "support/log_lines.h"

namespace adtest {

using Pelmora::PelmoraAdsData;
using Pelmora::SO::AdSequence;
namespace NT = Pelmora::Base::NetworkType;
using IT = PelmoraAdsData::InterstitialAdType;
using RT = PelmoraAdsData::RewardedAdType;
using BT = PelmoraAdsData::BannerAdType;

/// Record 0 (menu): interstitial Admob, AudienceNetwork -> Orvix; rewarded Admob, Orvix ->
/// AudienceNetwork; banner AudienceNetwork, Admob -> Orvix, SmartBanner at Bottom_Right; native
/// and icon (64 x 32) on. Record 1 (level): empty sequences with fail-overs Orvix, Admob, Admob;
/// native and icon off. OnDemad, logType Full.
std::shared_ptr<AdSequence> two_records();

/// The shipped configuration file.
std::filesystem::path shipped_file();

/// Text of every "ads" log line so far of `level` (all levels when empty), in order.
std::vector<std::string> lines(std::optional<engine::LogLevel> level = std::nullopt);

class AdsFixture : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;

    /// A fresh fixture, for a table of cases inside one test.
    void restart() {
        TearDown();
        SetUp();
    }
    /// An object "Ads" with the service; one frame stepped.
    engine::Ref<Pelmora::PelmoraAdsMediation> start_service(const std::string& name = "Ads");
    /// A scene-loaded notification (an empty scene replaces the current one).
    void load_scene(const std::string& name = "Next");
    /// Started and initialised, journal and log cleared.
    engine::Ref<Pelmora::PelmoraAdsMediation> ready_service();

    std::shared_ptr<AdSequence> config;
    support::QuietLog quiet_log;
    std::unique_ptr<engine::World> world;
};

}  // namespace adtest
