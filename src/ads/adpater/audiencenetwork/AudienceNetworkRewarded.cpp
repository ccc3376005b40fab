/*
 * Keeps one Audience Network rewarded video loaded and reports its reward. Initialize attaches the
 * handlers, and the caller makes the first LoadAd. Afterwards the events carry the state: a load
 * raises OnAdLoaded, a failure schedules a retry, and a close settles the reward and requests the
 * next video. The confirmation and the close are separate events, joined by watched_.
 */
#include "ads/adpater/audiencenetwork/AudienceNetworkRewarded.h"

#include "ads/adpater/audiencenetwork/AudienceNetworkSdk.h"
#include "ads/logger/Logs.h"

namespace Pelmora::Adpater::AudienceNetwork {

using Logger::Logs;
using Logger::LogType;

void AudienceNetworkRewarded::Initialize(const std::string& id, const std::string&, Base::NetworkType::Consent) {
    InitializeSdkIfNeeded();
    rewardedVideoAd = std::make_unique<sdk::audiencenetwork::RewardedVideoAd>(id);
    RegisterWithService(*rewardedVideoAd);
    rewardedVideoAd->did_load().set(handoff_.bind<>([this] {
        _isAdLoaded = true;
        retry.reset();
        // The flag is already set here, so a handler may call ShowAd at once.
        if (OnAdLoaded) OnAdLoaded.invoke();
        Logs::ShowLog("Audience Network Rewarded Video Loaded", LogType::Info);
    }));
    rewardedVideoAd->did_fail_with_error().set(handoff_.bind<std::string>([this](const std::string& error) {
        retry.schedule(handoff_, [this] { LoadAd(); });
        Logs::ShowLog("Audience Network Rewarded Video fail to load with error: " + error, LogType::Info);
    }));
    rewardedVideoAd->will_log_impression().set(
        handoff_.bind<>([] { Logs::ShowLog("Audience Network Rewarded Video log impression", LogType::Info); }));
    rewardedVideoAd->did_click().set(handoff_.bind<>([] { Logs::ShowLog("Audience Network Rewarded Video ad clicked", LogType::Info); }));
    rewardedVideoAd->did_succeed().set(handoff_.bind<>([this] {
        // Only remembers the confirmation; OnAdCompleted waits for did_close. Show, succeed, close
        // invokes it once, while show, close without a confirmation invokes nothing.
        watched_ = true;
        Logs::ShowLog("Audience Network Rewarded Video Succeed S2S", LogType::Info);
    }));
    rewardedVideoAd->did_fail().set(
        handoff_.bind<>([] { Logs::ShowLog("Audience Network Rewarded Video ad failed to finish S2S", LogType::Info); }));
    rewardedVideoAd->did_close().set(handoff_.bind<>([this] {
        _isAdLoaded = false;
        // A reward means the video was watched to its end, which only the server's confirmation tells.
        if (watched_ && OnAdCompleted) OnAdCompleted.invoke();
        // Reset after use, so one confirmation cannot pay for a second close.
        watched_ = false;
        Logs::ShowLog("Audience Network Rewarded Video Closed", LogType::Info);
        LoadAd();
    }));
}

void AudienceNetworkRewarded::LoadAd() {
    if (rewardedVideoAd) rewardedVideoAd->load_ad();
}

bool AudienceNetworkRewarded::isAdLoaded() { return _isAdLoaded; }

void AudienceNetworkRewarded::ShowAd() {
    if (!isAdLoaded() || !rewardedVideoAd) return;
    // Each showing starts unconfirmed, so a confirmation left from before cannot count for this
    // video.
    watched_ = false;
    rewardedVideoAd->show();
}

}  // namespace Pelmora::Adpater::AudienceNetwork
