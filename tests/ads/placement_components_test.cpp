/*
 * Activates the icon and native ad components and the test screen in a world, then checks which
 * objects stay visible, what the fake networks wrote to their journal and what was logged. Objects
 * are built inactive and activated by the test, so that their fields are filled in before the
 * component runs. The later fixture puts both placements on one screen, steps the world once and
 * empties the journal and the log, so its tests see their own effects alone.
 */
#include <gtest/gtest.h>

#include "ads/IconAd.h"
#include "ads/NativeAd.h"
#include "ads/Test.h"
#include "ads_fixture.h"
#include "platform/engine/ui.h"

namespace {

using namespace adtest;
using Pelmora::PelmoraAdsMediation;
using Journal = std::vector<std::string>;

class Placements : public AdsFixture {
protected:
    /// An inactive icon object with a picture from the scene; activate it to run the component.
    engine::Ref<engine::GameObject> make_icon(int sequence) {
        auto icon = world->create_object("Icon");
        // Switched off before the component is added, so that SequenceIndex is already set when
        // activation runs it.
        icon->set_active(false);
        icon->add_component<engine::Image>()->sprite.name = "scene_picture";
        icon->add_component<IconAd>()->SequenceIndex = sequence;
        return icon;
    }
    /// An inactive screen with a NativeAd whose panel is shown by the scene.
    engine::Ref<NativeAd> make_native(int sequence) {
        auto screen = world->create_object("Screen");
        screen->set_active(false);
        // The panel's own flag stays on below the inactive screen. A test that finds active_self()
        // false therefore knows that the component hid it.
        auto panel = world->create_object("Panel", screen.get());
        auto native = screen->add_component<NativeAd>();
        native->SequenceID = sequence;
        native->RegisterObject = panel;
        native->adHeadline = world->create_object("Headline", panel.get())->add_component<engine::Text>();
        return native;
    }
};

TEST_F(Placements, IconOfADisabledScreenHidesItselfWhenEnabled) {
    auto service = ready_service();
    auto icon = make_icon(1);
    icon->set_active(true);
    EXPECT_FALSE(icon->active_self());
    // The icon hides itself, yet the service is expected to stand at scene 1, the icon's
    // SequenceIndex.
    EXPECT_EQ(service->SceneId(), 1);

    // Record 0 has its icon enabled: the object stays and its picture changes from scene_picture
    // to house_icon.
    auto shown = make_icon(0);
    shown->set_active(true);
    EXPECT_TRUE(shown->active_self());
    EXPECT_EQ(shown->get_component<engine::Image>()->sprite.name, "house_icon");
    shown->set_active(false);
    EXPECT_FALSE(shown->active_self());
}

// The service exists here but is not initialised. The icon keeps the scene's picture, while the
// native panel, which has nothing to show, is switched off.
TEST_F(Placements, BeforeInitialisationIconStaysAndNativePanelStaysHidden) {
    start_service();
    auto icon = make_icon(0);
    icon->set_active(true);
    EXPECT_TRUE(icon->active_self());
    EXPECT_EQ(icon->get_component<engine::Image>()->sprite.name, "scene_picture");

    auto native = make_native(0);
    native->game_object().set_active(true);
    EXPECT_FALSE(native->RegisterObject->active_self());
    // Two components were activated, so the refusal is expected twice.
    EXPECT_EQ(engine::log().count("Pelmora is not Initialize. Call Initialize Method first"), 2);
}

TEST_F(Placements, WithoutAServiceTheComponentsOnlyLogAnError) {
    auto icon = make_icon(0);
    icon->set_active(true);
    EXPECT_TRUE(icon->active_self());
    EXPECT_EQ(engine::log().count("PelmoraAdsMediation.Instance is empty"), 1);
}

TEST_F(Placements, NativePanelAppearsOnlyOnceFilledAndOnlyWhereEnabled) {
    ready_service();
    auto native = make_native(0);
    native->game_object().set_active(true);
    EXPECT_TRUE(native->RegisterObject->active_self());
    EXPECT_EQ(native->adHeadline->text, "headline");
    native->game_object().set_active(false);
    // The number is the ad type, 30 being the Admob native ad: requested on activation, hidden on
    // deactivation.
    EXPECT_EQ(fakes::journal(), (Journal{"native 30", "hide 30"}));
    // Deactivating the screen would leave the panel's own flag on, so the component has to clear
    // it.
    EXPECT_FALSE(native->RegisterObject->active_self());

    auto off = make_native(1);
    off->game_object().set_active(true);
    EXPECT_FALSE(off->RegisterObject->active_self());
}

class TestScreen : public Placements {
protected:
    void SetUp() override {
        Placements::SetUp();
        service = ready_service();
        auto object = world->create_object("Test");
        // The leading :: is needed: inside a fixture, plain Test names the gtest base class.
        screen = object->add_component<::Test>();
        screen->rewardedButton = world->create_object("Rewarded");
        screen->iconAd = make_icon(0);
        screen->nativeAd = make_native(0)->game_object().ref();
        // Both placements are switched on before the step, so that a test finding them off knows
        // the screen's start hid them.
        screen->iconAd->set_active(true);
        screen->nativeAd->set_active(true);
        world->step(1.0f / 60);
        fakes::journal().clear();
        engine::log().clear();
    }
    engine::Ref<PelmoraAdsMediation> service;
    engine::Ref<::Test> screen;
};

TEST_F(TestScreen, StartHidesTheButtonAndPlacementsAndTheRewardedFlowTogglesIt) {
    EXPECT_FALSE(screen->rewardedButton->active_self());
    EXPECT_FALSE(screen->iconAd->active_self());
    EXPECT_FALSE(screen->nativeAd->active_self());

    // Raising the base class's event directly takes the place of a network that has finished
    // loading.
    Pelmora::Base::RewardedBase::OnAdLoaded.invoke();
    EXPECT_TRUE(screen->rewardedButton->active_self());
    Pelmora::Base::RewardedBase::OnAdCompleted.invoke();
    EXPECT_FALSE(screen->rewardedButton->active_self());
    EXPECT_EQ(lines(engine::LogLevel::debug), Journal{"<color=green>Rewarded Completed Give Reward to user</color>"});

    // Hidden again until the next ad has loaded.
    screen->ShowRewardedAds();
    EXPECT_FALSE(screen->rewardedButton->active_self());
}

TEST_F(TestScreen, ButtonsDriveTheServiceForTheChosenScreen) {
    screen->ShowBanner();
    screen->ShowIconAd();
    screen->ShowNativeAd();
    EXPECT_TRUE(screen->iconAd->active_self());
    EXPECT_TRUE(screen->nativeAd->active_self());
    fakes::journal().clear();

    screen->UpdateSequenceID(5);
    EXPECT_EQ(screen->SequenceID, 5);
    // The whole order counts: banner 22 is hidden, interstitials 0, 2 and 1 and rewarded ads 10 to
    // 12 are loaded, then native ad 30 is hidden.
    EXPECT_EQ(fakes::journal(), (Journal{"hide 22", "load 0", "load 2", "load 1", "load 10", "load 11", "load 12", "hide 30"}));
    EXPECT_FALSE(screen->iconAd->active_self());
    EXPECT_FALSE(screen->nativeAd->active_self());

    engine::log().clear();
    screen->ShowAds();
    screen->ShowRewardedAds();
    screen->ShowBanner();
    // Three copies of the text: each of the three calls logs the error once, and no other error
    // may appear.
    EXPECT_EQ(lines(engine::LogLevel::error), Journal(3, "Scene Id is out of range"));
}

TEST_F(TestScreen, ConsentButtonsAndALeftScreenKeepsNoHandlers) {
    screen->RevokeConsent();
    EXPECT_EQ(config->consent, NT::Consent::Revoked);
    screen->GrantConsent();
    EXPECT_EQ(config->consent, NT::Consent::Granted);

    EXPECT_EQ(service->OnRewardedAdLoaded.size(), 1u);
    // The service outlives the screen, so a handler left in its lists would be called for a
    // component that is gone.
    world->destroy(screen->game_object());
    world->step(1.0f / 60);
    EXPECT_EQ(service->OnRewardedAdLoaded.size(), 0u);
    EXPECT_EQ(service->OnRewardedAdCompleted.size(), 0u);
}

}  // namespace
