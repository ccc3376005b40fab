#include "frontend/register_loading.h"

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
}

}  // namespace frontend
