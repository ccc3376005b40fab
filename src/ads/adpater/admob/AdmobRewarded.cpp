/*
 * Loads and shows AdMob rewarded videos and passes two of their events on to the game. A
 * successful load raises a flag and invokes OnAdLoaded; an earned reward lowers it and invokes
 * OnAdCompleted. ShowAd works only while the flag is up. Closing the ad or failing to show it
 * lowers the flag without reporting completion, so a viewer who leaves early is not rewarded.
 */
#include "ads/adpater/admob/AdmobRewarded.h"

#include "ads/adpater/admob/AdmobConsent.h"
#include "ads/logger/Logs.h"
#include "platform/sdk/admob/mobile_ads.h"

namespace Pelmora::Adpater::Admob {

using Logger::Logs;
using Logger::LogType;

void AdmobRewarded::Initialize(const std::string& id, const std::string&, Base::NetworkType::Consent consent) {
    sdk::admob::MobileAds::initialize(handoff_.bind<>([] {}));
    // The object has to exist before the handlers are attached below; until then LoadAd and ShowAd
    // do nothing.
    rewardedAd = std::make_unique<sdk::admob::RewardedAd>(id);
    Adconsent = consent;
    rewardedAd->on_ad_loaded().subscribe(handoff_.bind<>([this] { HandleRewardedAdLoaded(); }));
    rewardedAd->on_ad_failed_to_load().subscribe(
        handoff_.bind<std::string>([this](const std::string& m) { HandleRewardedAdFailedToLoad(m); }));
    rewardedAd->on_ad_opening().subscribe(handoff_.bind<>([this] { HandleRewardedAdOpening(); }));
    rewardedAd->on_ad_failed_to_show().subscribe(
        handoff_.bind<std::string>([this](const std::string& m) { HandleRewardedAdFailedToShow(m); }));
    rewardedAd->on_user_earned_reward().subscribe(
        handoff_.bind<sdk::admob::Reward>([this](const sdk::admob::Reward& r) { HandleUserEarnedReward(r); }));
    rewardedAd->on_ad_closed().subscribe(handoff_.bind<>([this] { HandleRewardedAdClosed(); }));
}

sdk::admob::AdRequest AdmobRewarded::SetConsent(Base::NetworkType::Consent consent) const { return RequestFor(consent); }

void AdmobRewarded::LoadAd() {
    // The request is built from the consent held at this moment, as last given to Initialize.
    if (rewardedAd) rewardedAd->load_ad(SetConsent(Adconsent));
}

bool AdmobRewarded::isAdLoaded() { return _isAdLoaded; }

void AdmobRewarded::ShowAd() {
    if (isAdLoaded() && rewardedAd) rewardedAd->show();
}

void AdmobRewarded::HandleRewardedAdLoaded() {
    // Raised before the event, so a listener that asks isAdLoaded from inside OnAdLoaded gets
    // true.
    _isAdLoaded = true;
    if (OnAdLoaded) OnAdLoaded.invoke();
    Logs::ShowLog("Admob Rewarded Video Loaded", LogType::Info);
}

// No event is raised, so listeners of OnAdLoaded hear nothing about a failed load.
void AdmobRewarded::HandleRewardedAdFailedToLoad(const std::string&) { Logs::ShowLog("Admob Rewarded Video fail to load", LogType::Info); }

void AdmobRewarded::HandleRewardedAdOpening() { Logs::ShowLog("Admob Rewarded Video opened", LogType::Info); }

// A shown ad is used up whatever came of it, so the next request goes on to the next network.
void AdmobRewarded::HandleRewardedAdFailedToShow(const std::string&) {
    _isAdLoaded = false;
    Logs::ShowLog("Admob Rewarded Video fail to show", LogType::Info);
}

// The reward's contents are ignored: listeners learn only that one was earned.
void AdmobRewarded::HandleUserEarnedReward(const sdk::admob::Reward&) {
    // Lowered before the event, so a listener to OnAdCompleted already sees this ad as used up.
    _isAdLoaded = false;
    if (OnAdCompleted) OnAdCompleted.invoke();
    Logs::ShowLog("Admob Rewarded Video giving reward", LogType::Info);
}

void AdmobRewarded::HandleRewardedAdClosed() {
    // Needed for a video closed before its reward, where HandleUserEarnedReward has not lowered
    // the flag.
    _isAdLoaded = false;
    Logs::ShowLog("Admob Rewarded Video Closed", LogType::Info);
}

}  // namespace Pelmora::Adpater::Admob
