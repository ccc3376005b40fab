/*
 * Adds the four component classes to the engine's type registry under their plain class names,
 * without the Pelmora namespace.
 */
#include "ads/register_types.h"

#include "ads/IconAd.h"
#include "ads/NativeAd.h"
#include "ads/PelmoraAdsMediation.h"
#include "ads/Test.h"
#include "platform/engine/reflection.h"

namespace Pelmora {

void register_types() {
    auto& types = engine::types();
    types.add<PelmoraAdsMediation>("PelmoraAdsMediation");
    types.add<IconAd>("IconAd");
    types.add<NativeAd>("NativeAd");
    types.add<Test>("Test");
}

}  // namespace Pelmora
