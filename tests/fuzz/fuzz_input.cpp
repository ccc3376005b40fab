/*
 * Registers types and resource checks once per process through a static initializer, and empties
 * the log on each call.
 */
#include "fuzz_input.h"

#include "app/check.h"
#include "app/register_all.h"
#include "platform/engine/log.h"

namespace fuzz {

void prepare() {
    static const bool ready = [] {
        app::register_all();
        app::register_resource_checks();
        engine::log().set_terminal(false);
        return true;
    }();
    (void)ready;
    engine::log().clear();
}

}  // namespace fuzz
