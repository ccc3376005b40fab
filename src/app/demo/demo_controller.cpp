/*
 * Runs a small scene from a button press to a timed end. start sets the time scale to 0,
 * start_pressed sets it to 1 and schedules finish, and finish sets it back to 0. Meanwhile movers
 * push their objects forward and zones report trigger entries to the controller, which counts
 * them.
 */
#include "app/demo/demo_controller.h"

#include "platform/engine/log.h"
#include "platform/engine/physics.h"
#include "platform/engine/world.h"

namespace app::demo {

void DemoController::start() {
    world().time().set_time_scale(0);
    engine::log().debug("game", "demo: waiting on the start panel");
}

void DemoController::start_pressed() {
    panel->set_active(true);
    status->text = "Running";
    world().time().set_time_scale(1);
    // The string is the name under which reflect lists the method, so renaming one means renaming
    // the other.
    invoke("finish", run_seconds);
    engine::log().debug("game", "demo: start pressed");
}

void DemoController::finish() {
    status->text = "Done";
    world().time().set_time_scale(0);
    engine::log().debug("game", "demo: done after " + std::to_string(passes) + " zone passes");
}

void DemoController::add_pass() { ++passes; }

void DemoController::reflect(engine::TypeInfo<DemoController>& t) {
    t.field("panel", &DemoController::panel)
        .field("status", &DemoController::status)
        .field("run_seconds", &DemoController::run_seconds)
        .field("passes", &DemoController::passes)
        .method("start_pressed", &DemoController::start_pressed)
        .method("finish", &DemoController::finish)
        .method("add_pass", &DemoController::add_pass);
}

// Multiplying by the frame's seconds makes the distance independent of the frame rate: at speed 5,
// a frame of 0.02 s moves the object 0.1 m.
void DemoMover::update() { transform().translate(engine::Vector3::forward() * (speed * delta_time())); }

void DemoMover::reflect(engine::TypeInfo<DemoMover>& t) { t.field("speed", &DemoMover::speed); }

void DemoZone::on_trigger_enter(engine::Collider& other) {
    // This counts entries, not distinct bodies: nothing here remembers who has been through
    // before.
    controller->add_pass();
    engine::log().debug("game", "demo: '" + other.game_object().name + "' entered zone '" + game_object().name + "'");
}

void DemoZone::reflect(engine::TypeInfo<DemoZone>& t) { t.field("controller", &DemoZone::controller); }

void register_types() {
    engine::types().add<DemoController>("DemoController");
    engine::types().add<DemoMover>("DemoMover");
    engine::types().add<DemoZone>("DemoZone");
}

}  // namespace app::demo
