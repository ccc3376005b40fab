// Strict reading of the configuration file: the first fault refuses the whole file with one
// message naming the field, so a typo never silently becomes a default.

#include <cmath>
#include <initializer_list>
#include <limits>
#include <string>
#include <utility>

#include "ads/so/AdSequence.h"
#include "platform/engine/strict_json.h"

namespace Pelmora::SO {

namespace {

using nlohmann::json;
namespace NT = Base::NetworkType;
using Data = PelmoraAdsData;

// Pairs of a file spelling and its enum value. Passing such a list by value copies only a view;
// the pairs themselves live as long as the namespace-scope lists below.
template <class E>
using Members = std::initializer_list<std::pair<const char*, E>>;

// Describes a value's JSON type for the end of an error message, as in "expected a boolean, got a
// text". Signed and unsigned integers read the same; binary and discarded values end in the
// default.
std::string kind_of(const json& j) {
    switch (j.type()) {
        case json::value_t::null: return "null";
        case json::value_t::boolean: return "a boolean";
        case json::value_t::string: return "a text";
        case json::value_t::array: return "an array";
        case json::value_t::object: return "an object";
        case json::value_t::number_float: return "a number";
        case json::value_t::number_integer:
        case json::value_t::number_unsigned: return "an integer";
        default: return "an unusable value";
    }
}

// Checks and converts JSON values, throwing through fail at the first fault. The methods take the
// value's dotted path purely for that message, so the caller has to build a path that matches the
// value it passes. The only state is the source name, so one Reader serves the whole file.
class Reader {
public:
    explicit Reader(std::string_view source) : source_(source) {}

    // Being noreturn lets enumeration end in a call to it without returning a value. With the
    // source "Ad Sequence" a bad flag reads: Ad Sequence: field 'hideAds': expected a boolean, got
    // a text.
    [[noreturn]] void fail(const std::string& path, const std::string& what) const {
        throw AdSequenceError(source_ + ": field '" + path + "': " + what);
    }

    /// An object with exactly `keys`.
    void expect_object(const json& j, const std::string& path, std::initializer_list<const char*> keys) const {
        // This check has to run before the fields are read, because operator[] on a const json
        // requires the key to exist. The top level has an empty path and is named in words
        // instead.
        if (!j.is_object()) fail(path.empty() ? "(top level)" : path, "expected an object, got " + kind_of(j));
        // Unknown keys are looked for before missing ones, so a misspelt "hideAd" is reported as
        // itself and not as a missing hideAds.
        for (const auto& [key, value] : j.items()) {
            bool known = false;
            for (const char* k : keys) known = known || key == k;
            if (!known) fail(join(path, key), "unknown field");
        }
        for (const char* k : keys)
            if (!j.contains(k)) fail(join(path, k), "missing");
    }

    // An empty path with "adIds" gives "adIds", and "adIds" with "admobIds" gives
    // "adIds.admobIds", so top-level names get no leading dot.
    static std::string join(const std::string& path, const std::string& key) { return path.empty() ? key : path + "." + key; }

    bool boolean(const json& j, const std::string& path) const {
        if (!j.is_boolean()) fail(path, "expected a boolean, got " + kind_of(j));
        return j.get<bool>();
    }

    std::string text(const json& j, const std::string& path) const {
        if (!j.is_string()) fail(path, "expected a text, got " + kind_of(j));
        return j.get<std::string>();
    }

    float number(const json& j, const std::string& path) const {
        // Integers pass as well, so a width may be written 64 or 64.0.
        if (!j.is_number()) fail(path, "expected a number, got " + kind_of(j));
        const double v = j.get<double>();
        // Converting a double beyond float's range is undefined, so 1e39 is refused here, float
        // ending near 3.4e38. Writing the test as a negated <= also catches NaN, which fails that
        // comparison.
        if (!(std::abs(v) <= std::numeric_limits<float>::max())) fail(path, "the number " + j.dump() + " does not fit");
        return static_cast<float>(v);
    }

    engine::Sprite picture(const json& j, const std::string& path) const {
        // Null gives an empty sprite; anything else has to be a text.
        if (j.is_null()) return {};
        return engine::Sprite{text(j, path)};
    }

    /// A member by name or by number.
    template <class E>
    E enumeration(const json& j, const std::string& path, const char* type, Members<E> members) const {
        // Names match exactly, case included, so "full" is no LogLevel. A text holding digits is
        // compared as a name, not as a number.
        if (j.is_string()) {
            for (const auto& [name, value] : members)
                if (j.get<std::string>() == name) return value;
        } else if (j.is_number_integer()) {
            // Signed and unsigned integers both come here; 1.0 is a float to the JSON library and
            // is refused in the branch below.
            for (const auto& [name, value] : members)
                if (j.get<long long>() == static_cast<long long>(value)) return value;
        } else {
            fail(path, std::string("expected a member name or number of ") + type + ", got " + kind_of(j));
        }
        // Reached by a text or integer that matched no member. The message lists each allowed name
        // with its number, so the file can be corrected without looking up the enum.
        std::string list;
        for (const auto& [name, value] : members)
            list += (list.empty() ? "" : ", ") + std::string(name) + " " + std::to_string(static_cast<int>(value));
        fail(path, j.dump() + " is not a member of " + type + " (" + list + ")");
    }

    template <class E>
    std::vector<E> enumerations(const json& j, const std::string& path, const char* type, Members<E> members) const {
        if (!j.is_array()) fail(path, "expected an array, got " + kind_of(j));
        std::vector<E> out;
        // Order and duplicates are kept, and an empty array gives an empty vector. The index goes
        // into the path, so the third entry of the first record's interstitial list is named
        // sequence[0].interstitial.sequence[2].
        for (std::size_t i = 0; i < j.size(); ++i) out.push_back(enumeration(j[i], path + "[" + std::to_string(i) + "]", type, members));
        return out;
    }

private:
    // A copy, so the Reader does not depend on the caller's view staying valid.
    std::string source_;
};

// The tables from here on decide what the file may say: an enum value without a row is refused by
// name and by number alike, so a new member needs a row. PelmoraAds has one for interstitials
// only.
const Members<Data::InterstitialAdType> interstitialTypes = {
    {"Admob", Data::InterstitialAdType::Admob},
    {"Orvix", Data::InterstitialAdType::Orvix},
    {"AudienceNetwork", Data::InterstitialAdType::AudienceNetwork},
    {"PelmoraAds", Data::InterstitialAdType::PelmoraAds},
};
const Members<Data::RewardedAdType> rewardedTypes = {
    {"Admob", Data::RewardedAdType::Admob},
    {"Orvix", Data::RewardedAdType::Orvix},
    {"AudienceNetwork", Data::RewardedAdType::AudienceNetwork},
};
const Members<Data::BannerAdType> bannerTypes = {
    {"Admob", Data::BannerAdType::Admob},
    {"Orvix", Data::BannerAdType::Orvix},
    {"AudienceNetwork", Data::BannerAdType::AudienceNetwork},
};
const Members<Data::NativeAdType> nativeTypes = {{"Admob", Data::NativeAdType::Admob}};
const Members<NT::SceneName> sceneNames = {
    {"MainMenu", NT::SceneName::MainMenu},
    {"LevelSelection", NT::SceneName::LevelSelection},
    {"PlayerSelection", NT::SceneName::PlayerSelection},
    {"Gameplay", NT::SceneName::Gameplay},
    {"Store", NT::SceneName::Store},
    {"Paused", NT::SceneName::Paused},
    {"LevelComplete", NT::SceneName::LevelComplete},
    {"LevelFail", NT::SceneName::LevelFail},
    {"MidScene1", NT::SceneName::MidScene1},
    {"MidScene2", NT::SceneName::MidScene2},
    {"MidScene3", NT::SceneName::MidScene3},
};
const Members<NT::Consent> consents = {
    {"Granted", NT::Consent::Granted}, {"Revoked", NT::Consent::Revoked}, {"Default", NT::Consent::Default}};
const Members<NT::BannerPosition> positions = {
    {"Top_Center", NT::BannerPosition::Top_Center},     {"Top_Right", NT::BannerPosition::Top_Right},
    {"Top_Left", NT::BannerPosition::Top_Left},         {"Bottom_Center", NT::BannerPosition::Bottom_Center},
    {"Bottom_Right", NT::BannerPosition::Bottom_Right}, {"Bottom_Left", NT::BannerPosition::Bottom_Left},
};
const Members<NT::BannerSize> sizes = {{"Banner", NT::BannerSize::Banner}, {"SmartBanner", NT::BannerSize::SmartBanner}};
const Members<NT::Platforms> platforms = {{"Google", NT::Platforms::Google}, {"Apple", NT::Platforms::Apple}};
const Members<NT::LogLevel> logLevels = {{"None", NT::LogLevel::None}, {"Full", NT::LogLevel::Full}};
const Members<NT::InitializiationType> initTypes = {{"Auto", NT::InitializiationType::Auto}, {"OnDemad", NT::InitializiationType::OnDemad}};

// Builds one screen's settings from a record. Nested objects pass expect_object before their
// fields are indexed, and their paths extend the record's, as in sequence[0].banner.Enable. A
// fault throws out of the half-filled record, which is then discarded.
NT::SceneSequence read_record(const Reader& r, const json& j, const std::string& path) {
    r.expect_object(j, path, {"sceneName", "interstitial", "rewarded", "banner", "nativeAd", "iconAd"});
    NT::SceneSequence s;
    s.sceneName = r.enumeration(j["sceneName"], path + ".sceneName", "SceneName", sceneNames);

    const std::string ip = path + ".interstitial";
    r.expect_object(j["interstitial"], ip, {"sequence", "failOver"});
    s.interstitial.sequence = r.enumerations(j["interstitial"]["sequence"], ip + ".sequence", "InterstitialAdType", interstitialTypes);
    // Required even when the sequence is empty. The table has no row for "none" and null is
    // refused, so a record cannot go without a fail-over.
    s.interstitial.failOver = r.enumeration(j["interstitial"]["failOver"], ip + ".failOver", "InterstitialAdType", interstitialTypes);

    const std::string rp = path + ".rewarded";
    r.expect_object(j["rewarded"], rp, {"sequence", "failOver"});
    s.rewarded.sequence = r.enumerations(j["rewarded"]["sequence"], rp + ".sequence", "RewardedAdType", rewardedTypes);
    s.rewarded.failOver = r.enumeration(j["rewarded"]["failOver"], rp + ".failOver", "RewardedAdType", rewardedTypes);

    const std::string bp = path + ".banner";
    const json& b = j["banner"];
    r.expect_object(b, bp, {"Enable", "BannerSize", "bannerPosition", "sequence", "failOver"});
    // The other banner fields are required and checked even when this is false.
    s.banner.Enable = r.boolean(b["Enable"], bp + ".Enable");
    s.banner.BannerSize = r.enumeration(b["BannerSize"], bp + ".BannerSize", "BannerSize", sizes);
    s.banner.bannerPosition = r.enumeration(b["bannerPosition"], bp + ".bannerPosition", "BannerPosition", positions);
    s.banner.sequence = r.enumerations(b["sequence"], bp + ".sequence", "BannerAdType", bannerTypes);
    s.banner.failOver = r.enumeration(b["failOver"], bp + ".failOver", "BannerAdType", bannerTypes);

    const std::string np = path + ".nativeAd";
    r.expect_object(j["nativeAd"], np, {"_enable", "sequence"});
    s.nativeAd._enable = r.boolean(j["nativeAd"]["_enable"], np + "._enable");
    // A single member here, not an array as in the other formats' sequence.
    s.nativeAd.sequence = r.enumeration(j["nativeAd"]["sequence"], np + ".sequence", "NativeAdType", nativeTypes);

    const std::string cp = path + ".iconAd";
    const json& c = j["iconAd"];
    r.expect_object(c, cp, {"_enable", "_size"});
    s.iconAd._enable = r.boolean(c["_enable"], cp + "._enable");
    // The length is settled first because indexing a const json array past its end is not checked.
    // Both [320] and [320, 50, 1] are refused, with a message that ends in "got an array".
    if (!c["_size"].is_array() || c["_size"].size() != 2)
        r.fail(cp + "._size", "expected an array of 2 numbers (width, height), got " + kind_of(c["_size"]));
    s.iconAd._size[0] = r.number(c["_size"][0], cp + "._size[0]");
    s.iconAd._size[1] = r.number(c["_size"][1], cp + "._size[1]");
    return s;
}

// Reads the id texts of three networks. All fields must be present, so a network that is not used
// still needs its entries. Only their type is checked, not their content.
PelmoraAdsData::AdIds read_ids(const Reader& r, const json& j, const std::string& path) {
    r.expect_object(j, path, {"admobIds", "audienceNetworkIds", "orvixAdsIds"});
    PelmoraAdsData::AdIds ids;
    const std::string ap = path + ".admobIds";
    const json& a = j["admobIds"];
    r.expect_object(a, ap, {"Interstitial", "Banner", "RewardedVideo", "Native"});
    ids.admobIds.Interstitial = r.text(a["Interstitial"], ap + ".Interstitial");
    ids.admobIds.Banner = r.text(a["Banner"], ap + ".Banner");
    ids.admobIds.RewardedVideo = r.text(a["RewardedVideo"], ap + ".RewardedVideo");
    ids.admobIds.Native = r.text(a["Native"], ap + ".Native");

    const std::string np = path + ".audienceNetworkIds";
    const json& n = j["audienceNetworkIds"];
    r.expect_object(n, np, {"Interstitial", "Banner", "RewardedVideo"});
    ids.audienceNetworkIds.Interstitial = r.text(n["Interstitial"], np + ".Interstitial");
    ids.audienceNetworkIds.Banner = r.text(n["Banner"], np + ".Banner");
    ids.audienceNetworkIds.RewardedVideo = r.text(n["RewardedVideo"], np + ".RewardedVideo");

    const std::string op = path + ".orvixAdsIds";
    const json& o = j["orvixAdsIds"];
    // The only group here with an app id beside its placement ids.
    r.expect_object(o, op, {"AppId", "InterstitialPlacementID", "BannerPlacementID", "RewardedPlacementID"});
    ids.orvixAdsIds.AppId = r.text(o["AppId"], op + ".AppId");
    ids.orvixAdsIds.InterstitialPlacementID = r.text(o["InterstitialPlacementID"], op + ".InterstitialPlacementID");
    ids.orvixAdsIds.BannerPlacementID = r.text(o["BannerPlacementID"], op + ".BannerPlacementID");
    ids.orvixAdsIds.RewardedPlacementID = r.text(o["RewardedPlacementID"], op + ".RewardedPlacementID");
    return ids;
}

}  // namespace

// The object is filled locally and returned only once all fields have been read, so a throw never
// leaves the caller a partial configuration.
std::shared_ptr<AdSequence> AdSequence::FromJson(const json& j, std::string_view source) {
    const Reader r(source);
    // The whole top-level key set is checked first, so a missing _url is reported even when
    // consent holds a bad value. After that the first fault in the reading order below wins, not
    // the first in the file.
    r.expect_object(j, "",
                    {"consent", "hideAds", "Init", "logType", "GameName", "PackageName", "platform", "sequence", "adIds", "_icon",
                     "_interstitial", "_url"});
    auto config = std::make_shared<AdSequence>();
    config->consent = r.enumeration(j["consent"], "consent", "Consent", consents);
    config->hideAds = r.boolean(j["hideAds"], "hideAds");
    config->Init = r.enumeration(j["Init"], "Init", "InitializiationType", initTypes);
    config->logType = r.enumeration(j["logType"], "logType", "LogLevel", logLevels);
    config->GameName = r.text(j["GameName"], "GameName");
    config->PackageName = r.text(j["PackageName"], "PackageName");
    config->platform = r.enumeration(j["platform"], "platform", "Platforms", platforms);
    const json& records = j["sequence"];
    if (!records.is_array()) r.fail("sequence", "expected an array, got " + kind_of(records));
    // File order is kept, and validateIconAd relies on it by reading record 0. An empty array is
    // accepted and gives a configuration without records.
    for (std::size_t i = 0; i < records.size(); ++i)
        config->sequence.push_back(read_record(r, records[i], "sequence[" + std::to_string(i) + "]"));
    config->adIds = read_ids(r, j["adIds"], "adIds");
    config->_icon = r.picture(j["_icon"], "_icon");
    config->_interstitial = r.picture(j["_interstitial"], "_interstitial");
    config->_url = r.text(j["_url"], "_url");
    return config;
}

std::shared_ptr<AdSequence> AdSequence::Parse(std::string_view text, std::string_view source) {
    json j;
    try {
        j = engine::strict_json::parse(text, source);
    } catch (const engine::StrictJsonError& e) {
        // Changes only the exception type and keeps the message, so callers of Parse see
        // AdSequenceError for syntax and field faults alike.
        throw AdSequenceError(e.what());
    }
    return FromJson(j, source);
}

}  // namespace Pelmora::SO
