#include "frontend/register_loading.h"

#include "ads/PelmoraAdsMediation.h"
#include "frontend/Loading.h"
#include "frontend/cut_Scene.h"
#include "frontend/start_ads.h"
#include "platform/engine/reflection.h"

namespace frontend {

void register_loading() {
    auto& t = engine::types();
    t.add<Loading>("Loading");
    t.add<cut_Scene>("cut_Scene");
    t.add<start_ads>("start_ads");
    // The consent prompt's stored answer reaches the ad networks before they are initialised.
    Pelmora::PelmoraAdsMediation::StoredConsent = [](engine::World& world) { return cut_Scene::stored_consent(world); };
}

}  // namespace frontend
