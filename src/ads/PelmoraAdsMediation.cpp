/*
 * Sets up the configured ad networks and routes show, hide and load calls to their adapters. awake
 * claims Instance and, for an automatic start, runs Initialize; that creates the adapters, hooks
 * the rewarded events and adds a scene listener that preloads. Until isInitialized is set, Guard
 * and LoadAds refuse to work. Show calls pass Guard, pick a record by scene id and look the
 * adapter up in the registry. The configuration, the registry and the rewarded events are shared
 * beyond this object, so on_destroy has to unhook its handlers.
 */
#include "ads/PelmoraAdsMediation.h"

#include "ads/base/NetworkInitialization.h"
#include "ads/logger/Logs.h"
#include "ads/so/AdSequence.h"
#include "platform/engine/application.h"
#include "platform/engine/errors.h"
#include "platform/engine/log.h"
#include "platform/engine/scenes.h"
#include "platform/engine/world.h"
#include "platform/sdk/screen.h"

namespace Pelmora {

namespace {

using Base::NetworkInitialization;
using Logger::Logs;
using Logger::LogType;
using SO::AdSequence;

constexpr const char* notInitialized = "Pelmora is not Initialize. Call Initialize Method first";
// Logged where initialisation stops for want of a configuration; Guard reports the same absence
// with the text above.
constexpr const char* noConfiguration = "Pelmora has no ad configuration (\"Ad Sequence\" could not be loaded) and stays uninitialized";

/// True when the configuration switches every ad off; each operation then does nothing.
bool ads_hidden() {
    // A missing configuration counts as not hidden, so callers go on to their own checks and those
    // report the problem.
    const SO::AdSequence* config = SO::AdSequence::Instance();
    return config && config->hideAds;
}

/// The first network of `sequence`, then `failOver`, whose adapter holds an ad, is shown. Entries
/// without an adapter count as networks without an ad.
template <class Contract, class E>
void show_first_ready(const std::vector<E>& sequence, E failOver) {
    // The return makes sure that one call shows at most one ad. With the sequence A, B and
    // fail-over C, where A has no ad and B has one, B is shown and C is not asked.
    for (E entry : sequence) {
        auto adapter = NetworkInitialization::GetAdNetwork<Contract>(entry);
        if (adapter && adapter->isAdLoaded()) {
            adapter->ShowAd();
            return;
        }
    }
    // Asked even when it is also in the sequence.
    auto adapter = NetworkInitialization::GetAdNetwork<Contract>(failOver);
    if (adapter && adapter->isAdLoaded()) adapter->ShowAd();
}

}  // namespace

// Runs `fn` before returning, so callers may capture locals by reference. True means that a
// service was there, not that the operation went through: Guard may still have refused it.
bool PelmoraAdsMediation::WithInstance(const std::function<void(PelmoraAdsMediation&)>& fn) {
    if (PelmoraAdsMediation* service = Instance.get()) {
        fn(*service);
        return true;
    }
    engine::log().error("ads", "PelmoraAdsMediation.Instance is empty: no ad service object has started");
    return false;
}

void PelmoraAdsMediation::awake() {
    if (!Instance) {
        Instance = ref_as<PelmoraAdsMediation>();
        world().dont_destroy_on_load(game_object());
    } else {
        world().destroy(game_object());
    }
    // Without a configuration the object still serves as Instance, so calls reach it and are
    // refused by their own checks.
    const AdSequence* config = AdSequence::Instance();
    if (!config) {
        engine::log().error("ads", noConfiguration);
        return;
    }
    // The duplicate runs this too before it goes; its Initialize then finds the registry filled.
    if (config->Init == Base::NetworkType::InitializiationType::Auto) {
        // Must come before Initialize, which may replace this default with the stored answer and
        // then hands the result to the adapters. In the other order the stored answer would be
        // overwritten. With any other Init setting, the game has to call Initialize itself.
        DefaultConsent();
        Initialize();
    }
}

// The rewarded events are static and outlive this object, so its handlers have to be taken out by
// id. An id of 0 means that none was added, as on a service that never initialised.
void PelmoraAdsMediation::on_destroy() {
    if (loadedHandler_) Base::RewardedBase::OnAdLoaded.remove(loadedHandler_);
    if (completedHandler_) Base::RewardedBase::OnAdCompleted.remove(completedHandler_);
    loadedHandler_ = completedHandler_ = 0;
}

// May be called again. Once isInitialized is set, the stored answer is not applied a second time,
// so a consent choice made since then stays in the configuration.
void PelmoraAdsMediation::Initialize() {
    const AdSequence* config = AdSequence::Instance();
    if (!config) {
        engine::log().error("ads", noConfiguration);
        return;
    }
    // Leaves isInitialized false, which is why the other operations test for hidden ads before
    // they test that flag.
    if (config->hideAds) {
        Logs::ShowLog("Hide Ads are true. So, not initialization Pelmora.", LogType::Info);
        return;
    }
    // Adapters keep the consent they are initialised with, so an earlier answer goes first.
    if (!isInitialized) ApplyStoredConsent();
    // A filled registry ends the call here. Going on would add another scene listener, and each
    // scene load would then run LoadAds once more.
    if (!InitPelmora()) return;
    // The listener is kept by the scene system and can fire after this component is gone, so it
    // holds a Ref and checks it at each load instead of capturing `this`.
    engine::Ref<PelmoraAdsMediation> self = ref_as<PelmoraAdsMediation>();
    world().scenes().add_loaded_listener([self](const std::string& scene) {
        if (PelmoraAdsMediation* service = self.get()) service->OnSceneLoaded(scene);
    });
}

bool PelmoraAdsMediation::InitPelmora() {
    // The steps are nested as callbacks: the registry first, then the adapters, then the event
    // handlers and the flag.
    const bool filled = PelmoraAdsData::InitializeAdNetworks([this] {
        InitializeAds([this] {
            engine::Ref<PelmoraAdsMediation> self = ref_as<PelmoraAdsMediation>();
            // Passes the networks' shared event on to this service's own OnRewardedAdLoaded list,
            // where game code adds its handlers. The id is kept for on_destroy.
            loadedHandler_ = Base::RewardedBase::OnAdLoaded.add([self] {
                if (PelmoraAdsMediation* service = self.get()) service->OnAdLoaded();
            });
            completedHandler_ = Base::RewardedBase::OnAdCompleted.add([self] {
                if (PelmoraAdsMediation* service = self.get()) service->OnAdCompleted();
            });
            // Set last, so show calls are refused until the adapters and handlers are in place.
            isInitialized = true;
        });
    });
    if (!filled) return false;
    Logs::ShowLog("Pelmora Initialized", LogType::Info);
    return true;
}

// Goes through every record of the configuration and hands each network it names to InitializeAd,
// along with the list for its format. LoadAds later reads the interstitial and rewarded lists. A
// network named in several records is passed once per mention.
void PelmoraAdsMediation::InitializeAds(const std::function<void()>& onComplete) {
    const AdSequence* config = AdSequence::Instance();
    if (!config) return;
    for (const Base::NetworkType::SceneSequence& record : config->sequence) {
        // The consent of this moment: adapters keep what they receive here.
        const auto consent = config->consent;
        for (auto entry : record.interstitial.sequence)
            NetworkInitialization::InitializeAd(entry, initializedInterstitialAds, NetworkInitialization::interstitialID, consent);
        // The fail-over needs an adapter as well, because show_first_ready turns to it when
        // nothing in the sequence is ready.
        NetworkInitialization::InitializeAd(record.interstitial.failOver, initializedInterstitialAds, NetworkInitialization::interstitialID,
                                            consent);
        for (auto entry : record.rewarded.sequence)
            NetworkInitialization::InitializeAd(entry, initializedRewardedAds, NetworkInitialization::rewardedVideoID, consent);
        NetworkInitialization::InitializeAd(record.rewarded.failOver, initializedRewardedAds, NetworkInitialization::rewardedVideoID,
                                            consent);
        for (auto entry : record.banner.sequence)
            NetworkInitialization::InitializeAd(entry, initializedBannerAds, NetworkInitialization::bannerID, consent);
        NetworkInitialization::InitializeAd(record.banner.failOver, initializedBannerAds, NetworkInitialization::bannerID, consent);
        // Native ads have a single network and no fail-over, and a record with them switched off
        // asks for no adapter.
        if (record.nativeAd._enable)
            NetworkInitialization::InitializeAd(record.nativeAd.sequence, initializedNativeAds, NetworkInitialization::nativeID, consent);
    }
    Logs::ShowLog("InitializeAds Initialized", LogType::Info);
    if (onComplete) onComplete();
}

// The scene name is ignored, since the networks to load are the same for every scene.
void PelmoraAdsMediation::OnSceneLoaded(const std::string&) {
    TakeIconOffScreen(nullptr);  // the icons of the scene that went
    LoadAds();
}

void PelmoraAdsMediation::LoadAds() {
    // Tested before isInitialized: with ads hidden, Initialize returns early and the flag stays
    // false, so the other order would log an error at each scene load.
    if (ads_hidden()) return;
    if (!isInitialized) {
        engine::log().error("ads", notInitialized);
        return;
    }
    // Only interstitial and rewarded ads are preloaded here; banners and native ads load when they
    // are shown. Numbers without an adapter are skipped.
    for (std::int32_t number : initializedInterstitialAds)
        if (auto adapter = NetworkInitialization::GetAdNetwork<Base::InterstitialBase>(number)) adapter->LoadAd();
    for (std::int32_t number : initializedRewardedAds)
        if (auto adapter = NetworkInitialization::GetAdNetwork<Base::RewardedBase>(number)) adapter->LoadAd();
}

SO::AdSequence* PelmoraAdsMediation::Guard(int id) {
    if (ads_hidden()) return nullptr;
    AdSequence* config = AdSequence::Instance();
    if (!isInitialized || !config) {
        engine::log().error("ads", notInitialized);
        return nullptr;
    }
    // The size is made signed before 1 is taken off, so an empty list gives the bound -1 and
    // refuses every id; unsigned arithmetic would wrap to a huge bound. With 3 records, ids 0 to 2
    // pass while -1 and 3 are refused.
    if (id < 0 || id > static_cast<long long>(config->sequence.size()) - 1) {
        Logs::ShowLog("Scene Id is out of range", LogType::Error);
        return nullptr;
    }
    return config;
}

template <class Adapter, class Settings>
void PelmoraAdsMediation::ShowFirstReady(int id, Settings settings_of) {
    AdSequence* config = Guard(id);
    if (!config) return;
    // Recorded once the checks have passed, even if no network then has an ad to show.
    sceneId = id;
    const auto& settings = settings_of(engine::at(config->sequence, id, "Ad Sequence record"));
    show_first_ready<Adapter>(settings.sequence, settings.failOver);
}

void PelmoraAdsMediation::ShowInterstitialAd(int id) {
    ShowFirstReady<Base::InterstitialBase>(
        id, [](const Base::NetworkType::SceneSequence& r) -> const auto& { return r.interstitial; });
}

// Returns nothing about the outcome; the reward is reported through OnRewardedAdCompleted.
void PelmoraAdsMediation::ShowRewardedAd(int id) {
    ShowFirstReady<Base::RewardedBase>(
        id, [](const Base::NetworkType::SceneSequence& r) -> const auto& { return r.rewarded; });
}

void PelmoraAdsMediation::ShowBanner(int id) {
    AdSequence* config = Guard(id);
    if (!config) return;
    sceneId = id;
    const auto& banner = engine::at(config->sequence, id, "Ad Sequence record").banner;
    // The fail-over stands in only for an empty sequence. With A, B configured and no adapter for
    // A, neither B nor the fail-over is tried.
    const bool fallback = banner.sequence.empty();
    // Only the first entry is ever shown; there is no readiness test for banners.
    auto adapter = NetworkInitialization::GetAdNetwork<Base::BannerBase>(fallback ? banner.failOver : banner.sequence.front());
    // Without an adapter, the banner already up and the state that tracks it stay as they are.
    if (adapter) {
        // A banner stays up across scenes: one from another network would otherwise stay beside this one.
        if (bannerUp && bannerAdNetwork && bannerAdNetwork != adapter) bannerAdNetwork->HideAd();
        // Replaced only after the comparison above, because this pointer is the only way to reach
        // the previous banner and hide it.
        bannerAdNetwork = adapter;
        bannerUp = true;
        adapter->LoadAd(banner.BannerSize, banner.bannerPosition);
    }
    if (fallback) isShowingBanner = true;
}

// Keeps the adapter but clears bannerUp, so a later ShowBanner on another network does not hide
// this one a second time.
void PelmoraAdsMediation::HideBanner() {
    if (ads_hidden()) return;
    if (bannerAdNetwork) bannerAdNetwork->HideAd();
    bannerUp = false;
}

void PelmoraAdsMediation::ShowNativeAd(int id, engine::Ref<engine::GameObject> registerObject, engine::Ref<engine::RawImage> adIcon,
                                       engine::Ref<engine::RawImage> adChoices, engine::Ref<engine::Text> adHeadline,
                                       engine::Ref<engine::Text> adCallToAction) {
    AdSequence* config = Guard(id);
    if (!config) return;
    const auto& native = engine::at(config->sequence, id, "Ad Sequence record").nativeAd;
    // A record without native ads leaves sceneId and the remembered adapter untouched.
    if (!native._enable) return;
    sceneId = id;
    if (auto adapter = NetworkInitialization::GetAdNetwork<Base::NativeBase>(native.sequence)) {
        // Remembered because HideNativeAd gets no id and has to reach the adapter that was last
        // asked to load.
        nativeAdNetwork = adapter;
        adapter->LoadAd(std::move(registerObject), std::move(adIcon), std::move(adChoices), std::move(adHeadline),
                        std::move(adCallToAction));
    }
}

void PelmoraAdsMediation::HideNativeAd() {
    if (ads_hidden()) return;
    if (nativeAdNetwork) nativeAdNetwork->HideAd();
}

// Shows the house ad from the configuration rather than a network's: sets picture and size, enters
// the icon on the ad screen, and makes sure its object has a button that opens the link.
void PelmoraAdsMediation::ShowIconAd(engine::Ref<engine::GameObject> _icon, int id) {
    AdSequence* config = Guard(id);
    if (!config) return;
    sceneId = id;
    const auto& icon = engine::at(config->sequence, id, "Ad Sequence record").iconAd;
    // With the icon switched off or no picture configured, the object is hidden and its ad-screen
    // entry ended, so nothing from an earlier show lingers.
    if (!icon._enable || config->_icon.empty()) {
        _icon->set_active(false);
        TakeIconOffScreen(_icon.get());
        return;
    }
    const engine::Sprite picture = config->_icon;
    const engine::Vector2 size{icon._size[0], icon._size[1]};
    _icon->set_active(true);
    engine::Ref<engine::Image> image = _icon->get_component<engine::Image>();
    image->sprite = picture;
    image->set_size(size);
    PutIconOnScreen(_icon, config->_url);
    engine::Ref<engine::Button> button = _icon->get_component<engine::Button>();
    if (!button) button = _icon->add_component<engine::Button>();
    if (!iconClick_) {
        engine::World* w = &world();
        // Reads the link at click time; the icon's button lives in this world, so w outlives it.
        iconClick_ = std::make_shared<std::function<void()>>([w] {
            if (const AdSequence* c = AdSequence::Instance()) w->application().open_url(c->_url);
        });
    }
    // Drops buttons whose objects are gone, so the list does not grow with each scene that brings
    // its own icon.
    std::erase_if(iconButtons_, [](const engine::Ref<engine::Button>& b) { return !b; });
    for (const auto& known : iconButtons_)
        if (known == button) return;  // one click, one link, however often the icon is shown
    // The listener holds its own shared pointer to the action, so a click still works if this
    // service object goes before the button does.
    button->on_click.add_listener([action = iconClick_] { (*action)(); });
    iconButtons_.push_back(button);
}

// Leaves the click listener on the button and the button in iconButtons_, which is how the next
// show knows not to add a second one.
void PelmoraAdsMediation::HideIconAd(engine::Ref<engine::GameObject> _icon) {
    if (ads_hidden()) return;
    _icon->set_active(false);
    TakeIconOffScreen(_icon.get());
}

void PelmoraAdsMediation::PutIconOnScreen(const engine::Ref<engine::GameObject>& icon, const std::string& link) {
    // Ends an earlier entry for the same icon first, so showing it twice leaves one entry and not
    // two.
    TakeIconOffScreen(icon.get());
    sdk::Shown what = sdk::shown_ad("pelmora", sdk::ShownFormat::icon, "house icon");
    what.objects = {icon->path()};
    what.link = link;
    iconsOnScreen_.emplace_back(icon, sdk::put_on_screen(std::move(what), {}));
}

void PelmoraAdsMediation::TakeIconOffScreen(const engine::GameObject* icon) {
    // Also the icons whose objects are gone, and with no object given only those.
    std::erase_if(iconsOnScreen_, [icon](const auto& shown) {
        // Keeps an icon that is alive and not the one given. With null, a live icon never matches
        // and stays, while an entry whose object is gone always falls through to end().
        if (shown.first && shown.first.get() != icon) return false;
        shown.second->end();
        return true;
    });
}

// Changes the configuration only. Adapters read it during InitializeAds, so the answer has to be
// in place before Initialize to reach them. Without a configuration, nothing happens.
void PelmoraAdsMediation::GrantConsent() {
    AdSequence* config = AdSequence::Instance();
    if (!config) return;
    config->consent = Base::NetworkType::Consent::Granted;
    Logs::ShowLog("Consent Granted", LogType::Info);
}

void PelmoraAdsMediation::RevokeConsent() {
    AdSequence* config = AdSequence::Instance();
    if (!config) return;
    config->consent = Base::NetworkType::Consent::Revoked;
    Logs::ShowLog("Consent Revoked", LogType::Info);
}

void PelmoraAdsMediation::DefaultConsent() {
    AdSequence* config = AdSequence::Instance();
    if (!config) return;
    config->consent = Base::NetworkType::Consent::Default;
    Logs::ShowLog("Consent Default", LogType::Info);
}

// Granted and Revoked go through the public methods and are logged like a direct answer. Default
// does not call DefaultConsent, so whatever the configuration holds stays.
void PelmoraAdsMediation::ApplyStoredConsent() {
    if (!StoredConsent) return;
    switch (StoredConsent(world())) {
        case Base::NetworkType::Consent::Granted: GrantConsent(); break;
        case Base::NetworkType::Consent::Revoked: RevokeConsent(); break;
        case Base::NetworkType::Consent::Default: break;
    }
}

// Tested first, so an empty list is not invoked when the game has added no handler.
void PelmoraAdsMediation::OnAdLoaded() {
    if (OnRewardedAdLoaded) OnRewardedAdLoaded.invoke();
}

void PelmoraAdsMediation::OnAdCompleted() {
    if (OnRewardedAdCompleted) OnRewardedAdCompleted.invoke();
}

// The strings are the registered names, separate from the C++ identifiers: renaming a member does
// not change them. ShowNativeAd and ShowIconAd are not registered.
void PelmoraAdsMediation::reflect(engine::TypeInfo<PelmoraAdsMediation>& t) {
    t.field("initializedInterstitialAds", &PelmoraAdsMediation::initializedInterstitialAds)
        .field("initializedRewardedAds", &PelmoraAdsMediation::initializedRewardedAds)
        .field("initializedBannerAds", &PelmoraAdsMediation::initializedBannerAds)
        .field("initializedNativeAds", &PelmoraAdsMediation::initializedNativeAds)
        .field("sceneId", &PelmoraAdsMediation::sceneId)
        .field("isInitialized", &PelmoraAdsMediation::isInitialized)
        .field("isShowingBanner", &PelmoraAdsMediation::isShowingBanner)
        .method("Initialize", &PelmoraAdsMediation::Initialize)
        .method("GrantConsent", &PelmoraAdsMediation::GrantConsent)
        .method("RevokeConsent", &PelmoraAdsMediation::RevokeConsent)
        .method("LoadAds", &PelmoraAdsMediation::LoadAds)
        .method("ShowInterstitialAd", &PelmoraAdsMediation::ShowInterstitialAd)
        .method("ShowRewardedAd", &PelmoraAdsMediation::ShowRewardedAd)
        .method("ShowBanner", &PelmoraAdsMediation::ShowBanner)
        .method("HideBanner", &PelmoraAdsMediation::HideBanner)
        .method("HideNativeAd", &PelmoraAdsMediation::HideNativeAd)
        .method("HideIconAd", &PelmoraAdsMediation::HideIconAd);
}

}  // namespace Pelmora
