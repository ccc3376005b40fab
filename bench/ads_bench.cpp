// Cost of the service's own work in ShowInterstitialAd: the guard, the record lookup and the walk
// over a sequence of three networks. Logs are off and the adapters are stand-ins registered under
// the real class names whose readiness test is a flag, so no network or simulator cost is measured.

#include <benchmark/benchmark.h>

#include "min_max.h"

#include <memory>

#include "ads/PelmoraAdsMediation.h"
#include "ads/base/AdapterClasses.h"
#include "ads/base/InterstitialBase.h"
#include "ads/register_types.h"
#include "ads/so/AdSequence.h"
#include "platform/engine/log.h"
#include "platform/engine/world.h"

namespace {

namespace NT = Pelmora::Base::NetworkType;
using IT = Pelmora::PelmoraAdsData::InterstitialAdType;

struct Counters {
    bool ready = false;
    long long shows = 0;
};

/// Keeps its ad after a show, so every iteration finds the same state.
class StandIn : public Pelmora::Base::InterstitialBase {
public:
    explicit StandIn(Counters& c) : c_(c) {}
    void Initialize(const std::string&, const std::string&, NT::Consent) override {}
    void LoadAd() override {}
    void ShowAd() override { ++c_.shows; }
    bool isAdLoaded() override { return c_.ready; }

private:
    Counters& c_;
};

Counters admob, audience, orvix;

/// A service initialised over one record: interstitials Admob, AudienceNetwork, Orvix -> Admob.
class Setup {
public:
    Setup() {
        engine::log().set_terminal(false);
        Pelmora::register_types();
        Pelmora::Base::AdapterClasses::add("Pelmora.Adpater.Admob.AdmobInterstitial", [] { return std::make_shared<StandIn>(admob); });
        Pelmora::Base::AdapterClasses::add("Pelmora.Adpater.AudienceNetwork.AudienceNetworkInterstitial",
                                           [] { return std::make_shared<StandIn>(audience); });
        Pelmora::Base::AdapterClasses::add("Pelmora.Adpater.OrvixAds.OrvixInterstitial", [] { return std::make_shared<StandIn>(orvix); });

        auto config = std::make_shared<Pelmora::SO::AdSequence>();
        config->Init = NT::InitializiationType::OnDemad;
        config->logType = NT::LogLevel::None;
        NT::SceneSequence record;
        record.interstitial = {{IT::Admob, IT::AudienceNetwork, IT::Orvix}, IT::Admob};
        config->sequence = {record};
        Pelmora::SO::AdSequence::SetInstance(config);

        service = world.create_object("Ads")->add_component<Pelmora::PelmoraAdsMediation>();
        world.step(1.0f / 60);
        service->Initialize();
        engine::log().clear();
    }

    engine::World world;
    engine::Ref<Pelmora::PelmoraAdsMediation> service;
};

Setup& setup() {
    static Setup s;
    return s;
}

void run(benchmark::State& state, bool lastReady) {
    Pelmora::PelmoraAdsMediation& service = *setup().service;
    admob.ready = audience.ready = false;
    orvix.ready = lastReady;
    orvix.shows = 0;
    for (auto _ : state) service.ShowInterstitialAd(0);
    benchmark::DoNotOptimize(orvix.shows);
    if (!service.IsInitialized() || orvix.shows != (lastReady ? static_cast<long long>(state.iterations()) : 0))
        state.SkipWithError("the service did not show what the setup expects");
}

/// The whole sequence is asked and its last network shows.
void BM_ShowInterstitialAd_LastOfThreeReady(benchmark::State& state) { run(state, true); }
/// The sequence and the fail-over are asked and nothing shows.
void BM_ShowInterstitialAd_NoneReady(benchmark::State& state) { run(state, false); }

BENCHMARK(BM_ShowInterstitialAd_LastOfThreeReady)->Apply([](auto* b) { bench::with_min_max(b); });
BENCHMARK(BM_ShowInterstitialAd_NoneReady)->Apply([](auto* b) { bench::with_min_max(b); });

}  // namespace

BENCHMARK_MAIN();
