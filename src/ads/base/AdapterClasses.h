#pragma once
// The class-name registry: the fully qualified names of the ten adapter classes, each mapped to
// a creator of a new, not yet initialised adapter. Adapters register themselves through
// Pelmora::Adpater::register_adapters(); tests may register stand-ins under the same names.

#include <array>
#include <functional>
#include <memory>
#include <string>
#include <string_view>

#include "ads/base/AdNetworkAdapter.h"

namespace Pelmora::Base {

class AdapterClasses {
public:
    using Creator = std::function<std::shared_ptr<AdNetworkAdapter>()>;

    /// The only names the registry accepts.
    static constexpr std::array<std::string_view, 10> names = {
        "Pelmora.Adpater.Admob.AdmobInterstitial",
        "Pelmora.Adpater.Admob.AdmobRewarded",
        "Pelmora.Adpater.Admob.AdmobBanner",
        "Pelmora.Adpater.Admob.AdmobNativeAd",
        "Pelmora.Adpater.AudienceNetwork.AudienceNetworkInterstitial",
        "Pelmora.Adpater.AudienceNetwork.AudienceNetworkRewarded",
        "Pelmora.Adpater.AudienceNetwork.AudienceNetworkBanner",
        "Pelmora.Adpater.OrvixAds.OrvixInterstitial",
        "Pelmora.Adpater.OrvixAds.OrvixRewarded",
        "Pelmora.Adpater.OrvixAds.OrvixBanner",
    };

    AdapterClasses() = delete;
    /// Registers (or replaces) the creator for one of `names`; any other name is refused with a
    /// logged error and false.
    static bool add(std::string_view name, Creator creator);
    /// Convenience: registers `new T` under `name`.
    template <class T>
    static bool add(std::string_view name) {
        return add(name, [] { return std::static_pointer_cast<AdNetworkAdapter>(std::make_shared<T>()); });
    }
    [[nodiscard]] static bool contains(std::string_view name);
    /// A new adapter of that class, or null when the name is unknown.
    [[nodiscard]] static std::shared_ptr<AdNetworkAdapter> create(std::string_view name);
    /// Forgets every creator (tests).
    static void clear();
};

}  // namespace Pelmora::Base
