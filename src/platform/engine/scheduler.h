#pragma once
// Delayed calls and routines, on scaled game time.

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/engine/ref.h"
#include "platform/engine/routine.h"

namespace engine {

class Component;
class GameObject;
class World;

class Scheduler {
public:
    explicit Scheduler(World& world) : world_(world) {}

    /// Calls `method` (registered on the component's type) at `time() + delay`, and then every
    /// `repeat` seconds when repeat > 0. The method is checked when it fires.
    void invoke(Component& owner, std::string_view method, float delay, float repeat = 0);
    void cancel_invoke(const Component& owner, std::string_view method = {});
    [[nodiscard]] bool is_invoking(const Component& owner, std::string_view method = {}) const;
    /// Destroys `object` at `time() + delay`.
    void destroy_later(GameObject& object, float delay);

    /// Starts a routine for `owner`; its first segment runs now.
    void start(Component& owner, Routine routine, std::string_view name);
    void stop(const Component& owner, std::string_view name);
    void stop_all(const Component& owner);
    /// Stops every routine of every component on this object (deactivation, destroy).
    void stop_object(const GameObject& object);
    /// Removes everything of a destroyed component.
    void forget(const Component& owner);
    [[nodiscard]] std::size_t routine_count() const { return routines_.size(); }

    /// Frame step 5: delayed calls that came due, then routines that came due.
    void run_due();

private:
    struct Call {
        std::weak_ptr<Component> owner;
        const Component* key;
        std::string method;
        double due;
        float repeat;
        std::uint64_t order;
        bool cancelled = false;
    };
    struct Destroy {
        Ref<GameObject> object;
        double due;
    };
    struct Run {
        std::weak_ptr<Component> owner;
        const Component* key;
        const GameObject* object;
        std::string name;
        Routine routine;
        double resume_at = 0;       // for second waits
        long long armed_frame = 0;  // the frame in which the current wait began
        bool stopped = false;
    };
    /// Resumes a routine (and its nested children); false when it has finished or failed.
    bool advance(Run& run);
    bool advance_routine(Run& run, Routine& routine);
    void arm(Run& run, Routine::promise_type& p);
    bool ready(const Run& run, const Routine& routine) const;

    World& world_;
    std::vector<Call> calls_;
    std::vector<Call> firing_;  // the batch of calls being fired now
    std::vector<Destroy> destroys_;
    std::vector<std::unique_ptr<Run>> routines_;
    std::uint64_t next_order_ = 0;
};

}  // namespace engine
