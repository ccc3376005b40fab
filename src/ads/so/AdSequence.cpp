/*
 * Holds the process's one ad configuration and offers the configuration editor its checks and
 * actions. Instance loads lazily: ResourceFile gives the path, LoadFile reads the text, and Parse
 * turns it into an object or throws. Instance catches the failure, logs it and returns null until
 * SetInstance changes the held state. The editor checks read either the adapter class registry or
 * the loaded records.
 */
#include "ads/so/AdSequence.h"

#include <algorithm>

#include "ads/base/Validator.h"
#include "platform/engine/application.h"
#include "platform/engine/log.h"
#include "platform/engine/strict_json.h"
#include "platform/engine/world.h"

namespace Pelmora::SO {

namespace {

struct Held {
    std::shared_ptr<AdSequence> config;
    // A failed load is not retried: one clear error, then the package stays uninitialised.
    bool attempted = false;
};

// Built on the first call, so it exists even when start-up code elsewhere asks for the
// configuration.
Held& held() {
    static Held h;
    return h;
}

}  // namespace

AdSequence* AdSequence::Instance() {
    Held& h = held();
    if (!h.config && !h.attempted) {
        // Set before the load, so it stays set when LoadFile throws and later calls skip the file.
        h.attempted = true;
        try {
            h.config = LoadFile(ResourceFile());
        } catch (const AdSequenceError& e) {
            engine::log().error("ads", e.what());
        } catch (const std::exception& e) {
            // These messages need not name the file, so its path is put in front.
            engine::log().error("ads", ResourceFile().string() + ": " + e.what());
        }
    }
    return h.config.get();
}

void AdSequence::SetInstance(std::shared_ptr<AdSequence> config) {
    Held& h = held();
    // Has to be computed before the move below empties config. Null gives false, which lets the
    // next Instance load again. Pointers handed out earlier die with the old object unless someone
    // else shares it.
    h.attempted = config != nullptr;
    h.config = std::move(config);
}

std::filesystem::path AdSequence::ResourceFile() {
    return engine::AssetDatabase::default_root() / "resources" / (std::string(databaseName) + ".json");
}

std::shared_ptr<AdSequence> AdSequence::LoadFile(const std::filesystem::path& file) {
    std::string text;
    try {
        text = engine::strict_json::read_text(file);
    } catch (const engine::StrictJsonError& e) {
        // Read faults become AdSequenceError too, so callers have one type to handle for read,
        // syntax and field faults.
        throw AdSequenceError(std::string(databaseName) + ": " + e.what());
    }
    return Parse(text, file.string());
}

void AdSequence::OpenUrl(engine::World& world, const std::string& url) { world.application().open_url(url); }

engine::Ref<engine::GameObject> AdSequence::CreateInterstitial(engine::World& world, engine::GameObject* Parent) {
    // The resource path "Prefabs/Interstitial" is the prefab "Interstitial" of the asset folder.
    auto prefab = world.assets().prefab("Interstitial");
    if (!prefab) {
        engine::log().error("ads", "The house-ad template Prefabs/Interstitial is missing");
        return {};
    }
    return world.instantiate(prefab, {}, {}, Parent);
}

// Looks up only the interstitial adapter's class name as the sign that the network is there;
// nothing is created. The three checks below work alike.
bool AdSequence::ValidateAdmob() const {
    return Base::Validator::validateScript(PelmoraAdsData::adapterNamespace(PelmoraAdsData::_namespaceAdaptersAdmob),
                                           PelmoraAdsData::_admobInterstitialClassName);
}

bool AdSequence::ValidateAudienceNetwork() const {
    return Base::Validator::validateScript(PelmoraAdsData::adapterNamespace(PelmoraAdsData::_namespaceAdaptersAudienceNetwork),
                                           PelmoraAdsData::_audienceNetworkInterstitialClassName);
}

bool AdSequence::ValidateOrvixAds() const {
    return Base::Validator::validateScript(PelmoraAdsData::adapterNamespace(PelmoraAdsData::_namespaceAdaptersOrvixAds),
                                           PelmoraAdsData::_orvixInterstitialClassName);
}

bool AdSequence::ValidatePelmora() const {
    return Base::Validator::validateScript(PelmoraAdsData::adapterNamespace(PelmoraAdsData::_namespaceAdaptersPelmoraAds),
                                           PelmoraAdsData::_pelmoraAdsInterstitialClassName);
}

bool AdSequence::validateSequence(PelmoraAdsData::InterstitialAdType interstitialAdType) const {
    return std::any_of(sequence.begin(), sequence.end(), [&](const Base::NetworkType::SceneSequence& record) {
        const auto& s = record.interstitial.sequence;
        // A network named only as fail-over counts too, even when the sequence is empty.
        return std::find(s.begin(), s.end(), interstitialAdType) != s.end() || record.interstitial.failOver == interstitialAdType;
    });
}

// The emptiness test has to come first, because front() on an empty vector is undefined.
bool AdSequence::validateIconAd() const { return !sequence.empty() && sequence.front().iconAd._enable; }

void AdSequence::GoToDoc(engine::World& world) { OpenUrl(world, docUrl); }

}  // namespace Pelmora::SO
