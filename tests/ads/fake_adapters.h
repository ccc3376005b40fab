#pragma once
// Stand-in adapters registered under the real class names, so the service's sequences and
// fail-overs can be tested without any network. Every call is written to one journal.

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "ads/base/BannerBase.h"
#include "ads/base/InterstitialBase.h"
#include "ads/base/NativeBase.h"
#include "ads/base/RewardedBase.h"

namespace fakes {

using Pelmora::Base::NetworkType::BannerPosition;
using Pelmora::Base::NetworkType::BannerSize;
using Pelmora::Base::NetworkType::Consent;

/// What every stand-in records about itself.
struct State {
    int number = 0;
    bool ready = false;  // what isAdLoaded answers
    int initializations = 0;
    std::string id, appId;
    Consent consent = Consent::Default;
};

/// Calls in order, e.g. "init 0", "ready? 2", "show 2", "load 10", "banner 22 1 3", "hide 20".
std::vector<std::string>& journal();
/// Creation order of class names (the registry's rows).
std::vector<std::string>& created();
/// The state of the stand-in last created for an ad type number, or null.
State* state(int number);
void set_ready(int number, bool ready);

class Interstitial : public Pelmora::Base::InterstitialBase {
public:
    explicit Interstitial(int number);
    void Initialize(const std::string& id, const std::string& appId, Consent consent) override;
    void LoadAd() override;
    void ShowAd() override;
    bool isAdLoaded() override;
    std::shared_ptr<State> s;
};

class Rewarded : public Pelmora::Base::RewardedBase {
public:
    explicit Rewarded(int number);
    void Initialize(const std::string& id, const std::string& appId, Consent consent) override;
    void LoadAd() override;
    void ShowAd() override;
    bool isAdLoaded() override;
    std::shared_ptr<State> s;
};

class Banner : public Pelmora::Base::BannerBase {
public:
    explicit Banner(int number);
    void Initialize(const std::string& id, const std::string& appId, Consent consent) override;
    void LoadAd(BannerSize bannerSize, BannerPosition bannerPosition) override;
    void HideAd() override;
    std::any GetAdSize(BannerSize bannerSize) override { return bannerSize; }
    std::any GetAdPosition(BannerPosition bannerPosition) override { return bannerPosition; }
    std::shared_ptr<State> s;
};

/// Delivers at once: activates the panel and writes the headline, as a network would on arrival.
class Native : public Pelmora::Base::NativeBase {
public:
    explicit Native(int number);
    void Initialize(const std::string& id, const std::string& appId, Consent consent) override;
    void LoadAd(engine::Ref<engine::GameObject> registerObject, engine::Ref<engine::RawImage> adIcon,
                engine::Ref<engine::RawImage> adChoices, engine::Ref<engine::Text> adHeadline,
                engine::Ref<engine::Text> adCallToAction) override;
    void HideAd() override;
    std::shared_ptr<State> s;
    engine::Ref<engine::GameObject> panel;
};

/// Clears the journal and states and registers a stand-in under each of the ten class names.
void register_all();

}  // namespace fakes
