/*
 * Runs delayed method calls, timed destroys and coroutine routines against the world's clock.
 * Requests wait in vectors until run_due, the per-frame step, handles due destroys, then due
 * calls, then routines; only a routine's first segment runs earlier, inside start. Code fired from
 * here can call back into the scheduler, so calls being fired and stopped routines are flagged
 * rather than erased on the spot. Each call or routine holds a weak handle that tells whether its
 * owner lives, and a raw address for matching.
 */
#include "platform/engine/scheduler.h"

#include <algorithm>

#include "platform/engine/component.h"
#include "platform/engine/game_object.h"
#include "platform/engine/log.h"
#include "platform/engine/reflection.h"
#include "platform/engine/world.h"

namespace engine {

void Scheduler::invoke(Component& owner, std::string_view method, float delay, float repeat) {
    // The order number makes calls due at the same moment fire in the order they were requested.
    calls_.push_back({owner.weak_from_this(), &owner, std::string(method),
                      world_.time().precise_time() + static_cast<double>(std::max(delay, 0.0f)), repeat, next_order_++});
}

void Scheduler::cancel_invoke(const Component& owner, std::string_view method) {
    auto matches = [&](const Call& c) { return c.key == &owner && (method.empty() || c.method == method); };
    std::erase_if(calls_, matches);
    // run_due may be walking firing_ by index with a reference into it, so entries are flagged,
    // not erased.
    for (auto& c : firing_)
        if (matches(c)) c.cancelled = true;
}

// Sees waiting calls only: a one-shot call has left calls_ before its method runs, while a
// repeating one is already queued again by then.
bool Scheduler::is_invoking(const Component& owner, std::string_view method) const {
    return std::any_of(calls_.begin(), calls_.end(),
                       [&](const Call& c) { return c.key == &owner && (method.empty() || c.method == method); });
}

void Scheduler::destroy_later(GameObject& object, float delay) {
    destroys_.push_back({object.ref(), world_.time().precise_time() + static_cast<double>(delay)});
}

// Entries are matched by raw address, so one left behind could be taken for that of a later
// component at the same address.
void Scheduler::forget(const Component& owner) {
    cancel_invoke(owner);
    for (auto& r : routines_)
        if (r->key == &owner) r->stopped = true;
}

void Scheduler::start(Component& owner, Routine routine, std::string_view name) {
    if (!routine.valid()) return;
    auto run = std::make_unique<Run>();
    run->owner = owner.weak_from_this();
    run->key = &owner;
    run->object = &owner.game_object();
    run->name = std::string(name);
    run->routine = std::move(routine);
    Run& r = *run;
    // Listed before its first segment runs, so that segment can stop its own routine. r stays
    // valid if the segment starts others, as the vector moves only pointers.
    routines_.push_back(std::move(run));
    // Stays false when advance throws, so a failed routine ends like a finished one.
    bool pending = false;
    world_.guarded(
        &owner, "routine", [&] { pending = advance(r); }, r.name);
    if (!pending) r.stopped = true;
}

void Scheduler::stop(const Component& owner, std::string_view name) {
    for (auto& r : routines_)
        if (r->key == &owner && r->name == name) r->stopped = true;
}

void Scheduler::stop_all(const Component& owner) {
    for (auto& r : routines_)
        if (r->key == &owner) r->stopped = true;
}

void Scheduler::stop_object(const GameObject& object) {
    for (auto& r : routines_)
        if (r->object == &object) r->stopped = true;
}

void Scheduler::arm(Run& run, Routine::promise_type& p) {
    run.armed_frame = world_.time().frame_count();
    if (p.wait == Routine::Wait::seconds) run.resume_at = world_.time().precise_time() + static_cast<double>(p.seconds);
}

// Follows the children down to the innermost routine, the one whose wait was armed. Armed in frame
// 10, it can be ready from frame 11 on.
bool Scheduler::ready(const Run& run, const Routine& routine) const {
    auto& p = routine.handle().promise();
    if (p.child) return ready(run, *p.child);
    // Every wait lasts at least until the next frame, so a routine cannot spin within one frame.
    if (world_.time().frame_count() <= run.armed_frame) return false;
    switch (p.wait) {
        case Routine::Wait::seconds: return world_.time().reached(run.resume_at);
        case Routine::Wait::until: return !p.condition || p.condition();
        case Routine::Wait::frame:
        case Routine::Wait::none: return true;
    }
    return true;
}

bool Scheduler::advance(Run& run) { return advance_routine(run, run.routine); }

bool Scheduler::advance_routine(Run& run, Routine& routine) {
    for (;;) {
        auto& p = routine.handle().promise();
        if (p.child) {
            // A child still waiting keeps its parent suspended; a finished one is dropped and the
            // parent resumes in this same call.
            if (advance_routine(run, *p.child)) return true;
            p.child.reset();
        }
        p.wait = Routine::Wait::none;
        p.condition = nullptr;
        routine.handle().resume();
        if (p.error) {
            // Passes up through the enclosing routines without resuming them, so a failing child
            // ends the whole run.
            auto error = std::exchange(p.error, nullptr);
            std::rethrow_exception(error);
        }
        if (routine.handle().done()) return false;
        if (p.child) continue;  // a nested routine runs its first segment at once
        arm(run, p);
        return true;
    }
}

void Scheduler::run_due() {
    const Time& clock = world_.time();

    // Delayed destroys.
    for (std::size_t i = 0; i < destroys_.size();) {
        // Indexing still works if destroy queues further entries; after an erase, i already points
        // at the next one.
        if (clock.reached(destroys_[i].due)) {
            if (GameObject* o = destroys_[i].object.get()) world_.destroy(*o);
            destroys_.erase(destroys_.begin() + static_cast<long>(i));
        } else {
            ++i;
        }
    }

    // Delayed calls that came due, in due-time order; calls made while firing wait a frame.
    firing_.clear();
    std::erase_if(calls_, [&](Call& c) {
        if (!clock.reached(c.due)) return false;
        firing_.push_back(std::move(c));
        return true;
    });
    std::sort(firing_.begin(), firing_.end(),
              [](const Call& a, const Call& b) { return a.due != b.due ? a.due < b.due : a.order < b.order; });
    for (std::size_t i = 0; i < firing_.size(); ++i) {
        const Call& call = firing_[i];
        auto owner = call.owner.lock();
        if (!owner || owner->destroyed()) continue;
        // A call cancelled by an earlier call of this batch must not fire.
        if (firing_[i].cancelled) continue;
        const MethodInfo* m = owner->type().method(call.method);
        if (!m || m->arg != ArgKind::none) {
            log().error("engine", "delayed call '" + call.method + "' is not a registered method without argument of " +
                                      std::string(owner->type_name()) + " on '" + owner->game_object().path() + "'");
            continue;
        }
        if (call.repeat > 0) {
            // Counted from the due time, not the clock, so lateness does not add up: due at 2.0
            // with repeat 0.5 and fired at 2.1, it is next due at 2.5. Queued before the method
            // runs, so the method can cancel its own repeats.
            Call again = call;
            again.due += call.repeat;
            again.order = next_order_++;
            calls_.push_back(std::move(again));
        }
        world_.guarded(owner.get(), call.method, [&] { m->call(*owner, Value{}); });
    }

    firing_.clear();

    // Routines that came due. Routines started meanwhile are appended and are not resumed now.
    // Destroyed components are only removed at the end of the frame, so a live weak handle means
    // the owner stays valid for this loop without taking a reference.
    const std::size_t n = routines_.size();
    for (std::size_t i = 0; i < n; ++i) {
        Run& run = *routines_[i];
        if (run.stopped) continue;
        // The raw key may be dereferenced only once the weak handle shows that the owner still
        // exists.
        if (run.owner.expired() || run.key->destroyed()) {
            run.stopped = true;
            continue;
        }
        bool is_ready = false;
        world_.guarded(
            run.key, "routine", [&] { is_ready = ready(run, run.routine); }, run.name);
        if (!is_ready) continue;
        bool pending = false;
        world_.guarded(
            run.key, "routine", [&] { pending = advance(run); }, run.name);
        if (!pending) run.stopped = true;
    }
    // Erasing only after the loop keeps its indexes valid and never destroys a routine in the
    // middle of its own segment.
    std::erase_if(routines_, [](const std::unique_ptr<Run>& r) { return r->stopped; });
}

}  // namespace engine
