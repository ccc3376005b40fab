#pragma once
// Routines: C++20 coroutines that the engine resumes on its main loop.
//
//   engine::Routine stationEntryExit::starttime() {
//       co_await engine::wait_seconds(2);      // scaled seconds: stands still at time scale 0
//       co_await engine::next_frame();         // resumes in the next frame
//       co_await other_routine();              // runs a nested routine to its end
//   }
//
// A routine is started through Component::start_routine, which runs its first segment at once.
// It stops when its object is deactivated or destroyed.

#include <coroutine>
#include <exception>
#include <functional>
#include <memory>
#include <utility>

namespace engine {

class Routine {
public:
    enum class Wait { none, seconds, frame, until };

    struct promise_type {
        Wait wait = Wait::none;
        float seconds = 0;
        std::function<bool()> condition;
        std::unique_ptr<Routine> child;  // a nested routine being awaited
        std::exception_ptr error;

        Routine get_return_object() { return Routine(std::coroutine_handle<promise_type>::from_promise(*this)); }
        std::suspend_always initial_suspend() noexcept { return {}; }
        std::suspend_always final_suspend() noexcept { return {}; }
        void return_void() noexcept {}
        void unhandled_exception() noexcept { error = std::current_exception(); }
    };
    using Handle = std::coroutine_handle<promise_type>;

    Routine() = default;
    explicit Routine(Handle h) : handle_(h) {}
    Routine(Routine&& o) noexcept : handle_(std::exchange(o.handle_, {})) {}
    Routine& operator=(Routine&& o) noexcept {
        if (this != &o) {
            reset();
            handle_ = std::exchange(o.handle_, {});
        }
        return *this;
    }
    ~Routine() { reset(); }

    [[nodiscard]] bool valid() const noexcept { return static_cast<bool>(handle_); }
    [[nodiscard]] bool done() const noexcept { return !handle_ || handle_.done(); }
    [[nodiscard]] Handle handle() const noexcept { return handle_; }

    /// Lets a routine await another routine: the child runs its first segment at once and the
    /// parent resumes when the child has finished.
    bool await_ready() const noexcept { return done(); }
    void await_suspend(Handle parent) noexcept;
    void await_resume() const noexcept {}

private:
    void reset() noexcept {
        if (handle_) handle_.destroy();
        handle_ = {};
    }
    Handle handle_;
};

struct WaitSeconds {
    float seconds;
    bool await_ready() const noexcept { return false; }
    void await_suspend(Routine::Handle h) const noexcept {
        h.promise().wait = Routine::Wait::seconds;
        h.promise().seconds = seconds;
    }
    void await_resume() const noexcept {}
};

struct NextFrame {
    bool await_ready() const noexcept { return false; }
    void await_suspend(Routine::Handle h) const noexcept { h.promise().wait = Routine::Wait::frame; }
    void await_resume() const noexcept {}
};

struct WaitUntil {
    std::function<bool()> condition;
    bool await_ready() const { return condition(); }
    void await_suspend(Routine::Handle h) {
        h.promise().wait = Routine::Wait::until;
        h.promise().condition = std::move(condition);
    }
    void await_resume() const noexcept {}
};

/// Waits `seconds` of scaled game time.
[[nodiscard]] inline WaitSeconds wait_seconds(float seconds) { return {seconds}; }
/// Waits until the next frame's routine phase.
[[nodiscard]] inline NextFrame next_frame() { return {}; }
/// Waits until `condition` holds, checked once a frame.
[[nodiscard]] inline WaitUntil wait_until(std::function<bool()> condition) { return {std::move(condition)}; }

inline void Routine::await_suspend(Handle parent) noexcept {
    parent.promise().wait = Wait::none;
    parent.promise().child = std::make_unique<Routine>(std::move(*this));
}

}  // namespace engine
