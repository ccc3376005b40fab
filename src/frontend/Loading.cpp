#include "frontend/Loading.h"

#include <cmath>
#include <string>

#include "platform/engine/log.h"
#include "platform/engine/world.h"

namespace frontend {

void Loading::on_enable() {
    fill_bar->set_fill_amount(0);
    // A paused level may have left time stopped, and the bar runs on game time.
    world().time().set_time_scale(1);
    start_routine("load_scen");
}

engine::Routine Loading::load_scen() {
    auto& scenes = world().scenes();
    const auto scene_count = scenes.build_list().size();
    if (scen_index < 0 || static_cast<std::size_t>(scen_index) >= scene_count) {
        engine::log().error("game", "Loading: scen_index " + std::to_string(scen_index) + " names no scene of the build (" +
                                        std::to_string(scene_count) + " scenes); the panel stays");
        co_return;
    }
    operation = scenes.load_async(scen_index);
    operation->allow_scene_activation = true;
    while (!operation->is_done()) {
        if (!operation->error().empty()) {
            // The engine has logged why; polling on would spin for the rest of the run.
            engine::log().error("game",
                                "Loading: the scene with build index " + std::to_string(scen_index) + " did not load; the panel stays");
            co_return;
        }
        if (fill_bar->fill_amount() != 1.0f) {
            float gain = (1.0f / waitTime) * delta_time();
            // A waitTime of 0 over a frame of no time is 0 x infinity: nothing has passed yet.
            if (std::isnan(gain)) gain = 0;
            fill_bar->set_fill_amount(fill_bar->fill_amount() + gain);
            prctage_txt->text = "LOADING " + std::to_string(static_cast<int>(fill_bar->fill_amount() * 100)) + " %";
        } else {
            operation->allow_scene_activation = true;
        }
        co_await engine::next_frame();
    }
}

void Loading::reflect(engine::TypeInfo<Loading>& t) {
    t.field("fill_bar", &Loading::fill_bar)
        .field("prctage_txt", &Loading::prctage_txt)
        .field("scen_index", &Loading::scen_index)
        .field("waitTime", &Loading::waitTime)
        .routine("load_scen", &Loading::load_scen);
}

}  // namespace frontend
