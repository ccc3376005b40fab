/*
 * Forwards a component's timing, routine and by-name calls to the world's scheduler and clock and
 * to the component's registered type. Whatever goes through world() needs an attached component:
 * without an owner, game_object() throws NullReferenceError before the scheduler or clock is
 * reached.
 */
#include "platform/engine/component.h"

#include "platform/engine/log.h"
#include "platform/engine/reflection.h"
#include "platform/engine/scheduler.h"
#include "platform/engine/world.h"

namespace engine {

std::string_view Component::type_name() const { return type_ ? std::string_view(type_->name) : std::string_view("Component"); }

// An unattached component or one on a staged object only stores the flag. The owner is tested
// first because world() would throw without one.
void Component::set_enabled(bool on) {
    if (enabled_ == on) return;
    enabled_ = on;
    if (owner_ && owner_->in_world_) world().refresh(*this);
}

void Component::invoke(std::string_view method, float delay) { world().scheduler().invoke(*this, method, delay); }
void Component::invoke_repeating(std::string_view method, float delay, float rate) {
    world().scheduler().invoke(*this, method, delay, rate);
}
void Component::cancel_invoke(std::string_view method) { world().scheduler().cancel_invoke(*this, method); }
bool Component::is_invoking(std::string_view method) const { return world().scheduler().is_invoking(*this, method); }

void Component::start_routine(std::string_view name) {
    // A component whose type_ is not set takes the same error path as an unknown routine name.
    const RoutineInfo* info = type_ ? type_->routine(name) : nullptr;
    if (!info) {
        log().error("engine", "routine '" + std::string(name) + "' is not registered on " + std::string(type_name()));
        return;
    }
    if (!game_object().active_in_hierarchy()) {
        log().error("engine", "routine '" + std::string(name) + "' could not be started because the object '" + game_object().path() +
                                  "' is inactive");
        return;
    }
    // The routine object is made only after the activity check, so a refused start creates
    // nothing.
    world().scheduler().start(*this, info->make(*this), name);
}

// The caller has already made the routine here, so on an inactive object it is logged and then
// destroyed with the parameter.
void Component::start_routine(Routine routine, std::string_view name) {
    if (!game_object().active_in_hierarchy()) {
        log().error("engine", "routine '" + std::string(name) + "' could not be started because the object '" + game_object().path() +
                                  "' is inactive");
        return;
    }
    world().scheduler().start(*this, std::move(routine), name);
}

void Component::stop_routine(std::string_view name) { world().scheduler().stop(*this, name); }
void Component::stop_all_routines() { world().scheduler().stop_all(*this); }

bool Component::call(std::string_view method) { return call(method, Value{}); }

// False means only that the lookup found no such method. There is no catch here, unlike the
// guarded path in GameObject::send_message.
bool Component::call(std::string_view method, const Value& argument) {
    const MethodInfo* m = type_ ? type_->method(method) : nullptr;
    if (!m) return false;
    m->call(*this, argument);
    return true;
}

float Component::delta_time() const { return world().time().delta_time(); }
float Component::time() const { return world().time().time(); }

}  // namespace engine
