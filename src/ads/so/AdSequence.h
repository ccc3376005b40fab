#pragma once
// The ad configuration: per-screen sequences, ids, consent, logging level and house-ad content.
// One object per process, loaded on first use from the resource "Ad Sequence"
// (assets/resources/Ad Sequence.json). Main loop only.

#include <filesystem>
#include <memory>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json.hpp>

#include "ads/so/NetworkType.h"
#include "ads/so/PelmoraAdsData.h"
#include "platform/engine/assets.h"
#include "platform/engine/ref.h"

namespace engine {
class GameObject;
class World;
}  // namespace engine

namespace Pelmora::SO {

/// A configuration file that cannot be used; the message names the file and the field.
class AdSequenceError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

class AdSequence {
public:
    static constexpr const char* databaseName = "Ad Sequence";
    static constexpr const char* docUrl = "https://pelmora.example/docs/ads";

    Base::NetworkType::Consent consent = Base::NetworkType::Consent::Default;
    /// When true the whole package does nothing.
    bool hideAds = false;
    Base::NetworkType::InitializiationType Init = Base::NetworkType::InitializiationType::Auto;
    Base::NetworkType::LogLevel logType = Base::NetworkType::LogLevel::None;
    std::string GameName;
    std::string PackageName;
    Base::NetworkType::Platforms platform = Base::NetworkType::Platforms::Google;
    std::vector<Base::NetworkType::SceneSequence> sequence;
    PelmoraAdsData::AdIds adIds;
    /// The icon ad's picture; empty for none.
    engine::Sprite _icon;
    engine::Sprite _interstitial;
    /// The link a click on the icon ad opens.
    std::string _url;

    /// The one configuration. Loads databaseName on first use; when that fails the error is
    /// logged once and the result stays null (the package then stays uninitialised).
    [[nodiscard]] static AdSequence* Instance();
    /// Replaces the held configuration (tests, tools); null forgets it so the next use loads again.
    static void SetInstance(std::shared_ptr<AdSequence> config);

    /// Strict reading: every field present, no unknown field, enumeration values by member name
    /// or number. Throws AdSequenceError naming `source` and the field.
    [[nodiscard]] static std::shared_ptr<AdSequence> FromJson(const nlohmann::json& j, std::string_view source = databaseName);
    /// Parses text first; malformed JSON is refused the same way.
    [[nodiscard]] static std::shared_ptr<AdSequence> Parse(std::string_view text, std::string_view source = databaseName);
    [[nodiscard]] static std::shared_ptr<AdSequence> LoadFile(const std::filesystem::path& file);
    /// assets/resources/Ad Sequence.json below the engine's default asset root.
    [[nodiscard]] static std::filesystem::path ResourceFile();

    // Configuration-editor operations; the running game does not call them.
    void OpenUrl(engine::World& world, const std::string& url);
    /// A copy of the template "Prefabs/Interstitial" under Parent; empty (with a logged error)
    /// when the template is missing.
    engine::Ref<engine::GameObject> CreateInterstitial(engine::World& world, engine::GameObject* Parent);
    [[nodiscard]] bool ValidateAdmob() const;
    [[nodiscard]] bool ValidateAudienceNetwork() const;
    [[nodiscard]] bool ValidateOrvixAds() const;
    [[nodiscard]] bool ValidatePelmora() const;
    /// True when some record names the network in its interstitial sequence or fail-over.
    [[nodiscard]] bool validateSequence(PelmoraAdsData::InterstitialAdType interstitialAdType) const;
    /// The icon switch of record 0; false without records.
    [[nodiscard]] bool validateIconAd() const;
    void GoToDoc(engine::World& world);
};

}  // namespace Pelmora::SO
