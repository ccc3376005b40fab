#include "level/register_types.h"

#include "level/Level_controller.h"
#include "level/gameStarter.h"
#include "platform/engine/reflection.h"

namespace level {

void register_types() {
    auto& t = engine::types();
    t.add<Level_controller>("Level_controller");
    t.add<gameStarter>("gameStarter");
}

}  // namespace level
