#include "actors/wallkingPerson.h"

#include "platform/engine/errors.h"
#include "platform/engine/world.h"
#include "platform/math/vector.h"

namespace actors {

namespace {
constexpr float step_delay = 0.1f;
constexpr float arrived = 1e-10f;  // squared distance
}  // namespace

void wallkingPerson::on_enable() {
    temp = engine::at(waypoint, 0, "waypoint");
    transform().set_position(temp->transform().position());
    transform().set_rotation(temp->transform().rotation());
}

void wallkingPerson::on_disable() {
    if (game_object().active_in_hierarchy()) return;  // only disabled: the walk goes on
    steps_due_.clear();
    walking_ = false;
}

void wallkingPerson::update() {
    // A frame without game time (start panel, pause) schedules nothing: its steps would stand still
    // with the clock, pile up for as long as it stays stopped, and all run in the same frame once
    // it goes again, throwing the pedestrian far along its loop.
    if (delta_time() <= 0) return;
    steps_due_.push_back(world().time().precise_time() + static_cast<double>(step_delay));
    if (!walking_) start_routine(walk(), "walk");
}

engine::Routine wallkingPerson::walk() {
    walking_ = true;
    while (!steps_due_.empty()) {
        co_await engine::next_frame();
        while (!steps_due_.empty() && world().time().reached(steps_due_.front())) {
            steps_due_.pop_front();
            // Each step fails alone, as a routine of its own would.
            world().guarded(
                this, "routine", [this] { step(); }, "step");
        }
    }
    walking_ = false;
}

engine::Routine wallkingPerson::walk_step() {
    co_await engine::wait_seconds(step_delay);
    step();
}

void wallkingPerson::step() {
    auto& t = transform();
    const engine::Vector3 goal = temp->transform().position();
    t.set_position(engine::move_towards(t.position(), goal, speed * delta_time()));
    if ((t.position() - goal).sqr_magnitude() < arrived) {
        t.set_rotation(temp->transform().rotation());
        ++count;
        if (count >= static_cast<int>(waypoint.size())) count = 0;
        if (auto& next = engine::at(waypoint, count, "waypoint")) temp = next;
    }
}

void wallkingPerson::reflect(engine::TypeInfo<wallkingPerson>& t) {
    t.field("waypoint", &wallkingPerson::waypoint)
        .field("speed", &wallkingPerson::speed)
        .field("count", &wallkingPerson::count)
        .field("temp", &wallkingPerson::temp)
        .routine("step", &wallkingPerson::walk_step);
}

}  // namespace actors
