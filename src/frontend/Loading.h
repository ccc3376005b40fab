#pragma once
// Loading: the component of every loading panel. Each activation of its panel loads the scene of
// build index scen_index in the background, replacing the current scene as soon as it has loaded,
// while the bar fills over waitTime seconds. The bar is timed, not tied to the load's progress.
//
// An index outside the build list, or a scene that fails to load, is logged as an error and the
// panel then stays as it is.

#include <memory>

#include "platform/engine/reflection.h"
#include "platform/engine/routine.h"
#include "platform/engine/scenes.h"
#include "platform/engine/ui.h"

namespace frontend {

class Loading : public engine::Component {
public:
    engine::Ref<engine::Image> fill_bar;
    engine::Ref<engine::Text> prctage_txt;
    int scen_index = 0;
    /// The load in progress; empty before the first activation.
    std::shared_ptr<engine::AsyncLoad> operation;
    float waitTime = 5;

    void on_enable() override;
    engine::Routine load_scen();

    static void reflect(engine::TypeInfo<Loading>& t);
};

}  // namespace frontend
