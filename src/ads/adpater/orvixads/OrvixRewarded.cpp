/*
 * Serves Orvix rewarded videos by listening to the network's events. The constructor builds a
 * forwarder, Initialize hands it to the network, and its callbacks pass through the handoff to the
 * On methods, which keep the ready flag. OnReady sets the flag, OnError schedules a reload, and
 * OnFinish clears the flag and reports the reward for a video that finished.
 */
#include "ads/adpater/orvixads/OrvixRewarded.h"

#include "ads/adpater/orvixads/OrvixSdk.h"
#include "ads/logger/Logs.h"
#include "platform/sdk/orvix/advertisement.h"

namespace Pelmora::Adpater::OrvixAds {

using Logger::Logs;
using Logger::LogType;
using sdk::orvix::Advertisement;
using sdk::orvix::ShowResult;

namespace {

// Adapts the network's listener interface to the adapter. Each callback is wrapped by the handoff
// once, at construction, so the overrides only call the stored functions and never touch the
// adapter directly.
class Forwarder : public sdk::orvix::Listener {
public:
    Forwarder(const Handoff& handoff, OrvixRewarded& owner)
        : ready_(handoff.bind<std::string>([&owner](const std::string& p) { owner.OnReady(p); })),
          error_(handoff.bind<std::string>([&owner](const std::string& m) { owner.OnError(m); })),
          start_(handoff.bind<std::string>([&owner](const std::string& p) { owner.OnStart(p); })),
          finish_(handoff.bind<std::string, ShowResult>([&owner](const std::string& p, ShowResult r) { owner.OnFinish(p, r); })) {}
    void on_ready(const std::string& placement) override { ready_(placement); }
    void on_error(const std::string& message) override { error_(message); }
    void on_start(const std::string& placement) override { start_(placement); }
    void on_finish(const std::string& placement, ShowResult result) override { finish_(placement, result); }

private:
    std::function<void(std::string)> ready_, error_, start_;
    std::function<void(std::string, ShowResult)> finish_;
};

}  // namespace

// The forwarder's constructor uses handoff_, so handoff_ must stay declared before listener_:
// members are built in declaration order.
OrvixRewarded::OrvixRewarded() : listener_(std::make_shared<Forwarder>(handoff_, *this)) {}

void OrvixRewarded::Initialize(const std::string&, const std::string& appId, Base::NetworkType::Consent consent) {
    // Added before the network starts, so that events raised during initialize already have a
    // listener.
    Advertisement::add_listener(listener_);
    if (!Advertisement::is_initialized()) {
        Advertisement::initialize(appId);
        SetConsent(consent);
    }
    placementID = PlacementIds().RewardedPlacementID;
}

void OrvixRewarded::SetConsent(Base::NetworkType::Consent consent) { SendConsent(consent); }

void OrvixRewarded::LoadAd() { Advertisement::load(placementID); }

bool OrvixRewarded::isAdLoaded() { return _isAdLoaded; }

void OrvixRewarded::ShowAd() {
    if (isAdLoaded()) Advertisement::show(placementID);
}

void OrvixRewarded::OnReady(const std::string& placement) {
    if (placement != placementID) return;
    _isAdLoaded = true;
    retry.reset();
    // The flag is set before the event, so a handler may call ShowAd straight away.
    if (OnAdLoaded) OnAdLoaded.invoke();
    Logs::ShowLog("OrvixAds Rewarded Ad Available", LogType::Info);
}

void OrvixRewarded::OnError(const std::string& message) {
    retry.schedule(handoff_, [this] { LoadAd(); });
    Logs::ShowLog("OrvixAds Rewarded Ad Error: " + message, LogType::Info);
}

void OrvixRewarded::OnStart(const std::string&) {}

void OrvixRewarded::OnFinish(const std::string& placement, ShowResult result) {
    // A shown ad is used up whatever came of it, so the next request goes on to the next network.
    if (placement == placementID) _isAdLoaded = false;
    // Only finished earns the reward and reloads from here. A skipped video of this placement
    // clears the flag and logs, but invokes no OnAdCompleted and requests no new ad.
    switch (result) {
        case ShowResult::failed: Logs::ShowLog("OrvixAds Rewarded Ad Failed to Complete", LogType::Info); break;
        case ShowResult::skipped: Logs::ShowLog("OrvixAds Rewarded Ad Skipped", LogType::Info); break;
        case ShowResult::finished:
            // A video finished on another placement must not pay a reward here.
            if (placement != placementID) break;
            _isAdLoaded = false;
            // The next ad is requested before the reward handlers run; the flag stays false until
            // OnReady reports that ad.
            LoadAd();
            if (OnAdCompleted) OnAdCompleted.invoke();
            Logs::ShowLog("OrvixAds Rewarded Ad Completed", LogType::Info);
            break;
    }
}

}  // namespace Pelmora::Adpater::OrvixAds
