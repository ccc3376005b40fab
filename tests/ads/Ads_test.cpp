// Pelmora::Ads(): the game's calls with and without a service object.

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "ads/Ads.h"
#include "ads/base/RewardedBase.h"
#include "ads_fixture.h"
#include "platform/engine/ui.h"

namespace {

using namespace adtest;
using Pelmora::Ads;

// Only the start of the message, so that a count by substring finds it; expect_inert compares the
// full text.
constexpr const char* noService = "PelmoraAdsMediation.Instance is empty";

class AdsCalls : public AdsFixture {
protected:
    /// An active icon with an image, as a screen sets it up.
    engine::Ref<engine::GameObject> icon() {
        auto o = world->create_object("Icon");
        o->add_component<engine::Image>();
        return o;
    }
};

// An operation paired with its name for the trace. Each takes the icon so that all fit one
// signature; those that do not need it ignore the argument.
struct Call {
    const char* name;
    std::function<void(engine::Ref<engine::GameObject>)> run;
};

// Every operation, each given an active icon object that it must leave as it is.
const std::vector<Call>& every_call() {
    // The two Add entries also check their result: 0 means that no handler was registered, where a
    // working service returns a nonzero number.
    static const std::vector<Call> calls = {
        {"Initialize", [](auto) { Ads().Initialize(); }},
        {"GrantConsent", [](auto) { Ads().GrantConsent(); }},
        {"RevokeConsent", [](auto) { Ads().RevokeConsent(); }},
        {"LoadAds", [](auto) { Ads().LoadAds(); }},
        {"ShowInterstitialAd", [](auto) { Ads().ShowInterstitialAd(0); }},
        {"ShowRewardedAd", [](auto) { Ads().ShowRewardedAd(0); }},
        {"ShowBanner", [](auto) { Ads().ShowBanner(0); }},
        {"HideBanner", [](auto) { Ads().HideBanner(); }},
        {"ShowNativeAd", [](auto) { Ads().ShowNativeAd(0, {}, {}, {}, {}, {}); }},
        {"HideNativeAd", [](auto) { Ads().HideNativeAd(); }},
        {"ShowIconAd", [](auto i) { Ads().ShowIconAd(i, 0); }},
        {"HideIconAd", [](auto i) { Ads().HideIconAd(i); }},
        {"AddRewardedAdLoaded", [](auto) { EXPECT_EQ(Ads().AddRewardedAdLoaded([] {}), 0); }},
        {"AddRewardedAdCompleted", [](auto) { EXPECT_EQ(Ads().AddRewardedAdCompleted([] {}), 0); }},
    };
    return calls;
}

// Log and journal are cleared before each operation, so each must produce its own single error and
// no adapter call. The consent passed in is the one the configuration must still hold after the
// grant and revoke entries have run.
void expect_inert(engine::Ref<engine::GameObject> i, NT::Consent consent) {
    for (const Call& call : every_call()) {
        SCOPED_TRACE(call.name);
        engine::log().clear();
        fakes::journal().clear();
        call.run(i);
        EXPECT_EQ(lines(), std::vector<std::string>{"PelmoraAdsMediation.Instance is empty: no ad service object has started"});
        EXPECT_TRUE(fakes::journal().empty());
        EXPECT_TRUE(i->active_self());
        EXPECT_EQ(AdSequence::Instance()->consent, consent);
    }
}

TEST_F(AdsCalls, WithoutAServiceEveryCallLogsOneErrorAndDoesNothing) {
    expect_inert(icon(), NT::Consent::Default);
    engine::log().clear();
    // Unlike the calls above, Service() reports a missing service by null alone and logs nothing.
    EXPECT_EQ(Ads().Service(), nullptr);
    EXPECT_TRUE(lines().empty());  // the silent test for callers that decide by themselves
}

TEST_F(AdsCalls, AServiceWhoseObjectIsGoneCountsAsNone) {
    // Granted differs from the default, so a revoke that still reached the configuration would
    // show up in expect_inert.
    config->consent = NT::Consent::Granted;
    auto service = ready_service();
    // Adapter 2 could show an ad, so a call that slipped through to the old service would leave a
    // trace in the journal.
    fakes::set_ready(2, true);
    world->destroy(service->game_object());
    // Destruction takes effect with the frame; only after this step does the reference read as
    // empty, which the assertion below confirms before the calls are tried.
    world->step(1.0f / 60);
    ASSERT_FALSE(service);

    EXPECT_EQ(Ads().Service(), nullptr);
    expect_inert(icon(), NT::Consent::Granted);
}

TEST_F(AdsCalls, WithAServiceTheCallsReachItWithTheirArguments) {
    auto service = ready_service();
    ASSERT_EQ(Ads().Service(), service.get());

    Ads().RevokeConsent();
    EXPECT_EQ(config->consent, NT::Consent::Revoked);

    fakes::set_ready(2, true);
    Ads().ShowInterstitialAd(0);
    // Record 0 asks adapter 0 first, which is not ready, then adapter 2, which is shown. The trace
    // proves that the record number and the call both arrived.
    EXPECT_EQ(fakes::journal(), (std::vector<std::string>{"ready? 0", "ready? 2", "show 2"}));

    // Record 1 has an empty banner sequence: the fail-over and the flag tell which record was used.
    fakes::journal().clear();
    Ads().ShowBanner(1);
    Ads().HideBanner();
    EXPECT_EQ(fakes::journal(), (std::vector<std::string>{"banner 20 0 0", "hide 20"}));
    EXPECT_TRUE(service->ShowingBanner());
    EXPECT_EQ(service->SceneId(), 1);

    auto i = icon();
    // The icon starts inactive, so finding it active afterwards shows that the object passed in is
    // the one the service worked on.
    i->set_active(false);
    Ads().ShowIconAd(i, 0);
    EXPECT_TRUE(i->active_self());
    EXPECT_EQ(i->get_component<engine::Image>()->size(), (engine::Vector2{64, 32}));
    Ads().HideIconAd(i);
    EXPECT_FALSE(i->active_self());

    auto panel = world->create_object("Panel");
    panel->set_active(false);
    auto headline = world->create_object("Headline")->add_component<engine::Text>();
    // Empty references stand for the widgets this screen lacks; the headline and the panel are
    // still served.
    Ads().ShowNativeAd(0, panel, {}, {}, headline, {});
    EXPECT_TRUE(panel->active_self());
    EXPECT_EQ(headline->text, "headline");
    Ads().HideNativeAd();
    EXPECT_FALSE(panel->active_self());

    int loaded = 0, completed = 0;
    // The events are raised on the adapters' base class, not on the service, so a count of one
    // proves the whole chain from adapter through service to the handler added here.
    EXPECT_NE(Ads().AddRewardedAdLoaded([&] { ++loaded; }), 0);
    EXPECT_NE(Ads().AddRewardedAdCompleted([&] { ++completed; }), 0);
    Pelmora::Base::RewardedBase::OnAdLoaded.invoke();
    Pelmora::Base::RewardedBase::OnAdCompleted.invoke();
    EXPECT_EQ(loaded, 1);
    EXPECT_EQ(completed, 1);

    // Checked last, over everything logged in the test: not one call above may have taken the path
    // for a missing service.
    EXPECT_EQ(engine::log().count(noService), 0);
}

}  // namespace
