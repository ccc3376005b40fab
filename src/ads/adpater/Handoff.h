#pragma once
// Network SDKs call back on their own threads; an adapter's handlers touch game state, so every
// callback is handed to the main loop. Work for an adapter that is gone by then is dropped.

#include <functional>
#include <memory>
#include <utility>

#include "platform/engine/main_thread_queue.h"

namespace Pelmora::Adpater {

class Handoff {
public:
    Handoff() = default;
    Handoff(const Handoff&) = delete;
    Handoff& operator=(const Handoff&) = delete;

    /// A callback to give the SDK: each call, on any thread, posts `handler(args...)` to the main
    /// loop. The callback never touches the adapter itself.
    template <class... Args, class Handler>
    [[nodiscard]] std::function<void(Args...)> bind(Handler handler) const {
        return [alive = std::weak_ptr<const int>(alive_), handler = std::move(handler)](Args... args) {
            engine::main_thread_queue().post([alive, handler, ... args = std::move(args)]() {
                if (alive.lock()) handler(args...);
            });
        };
    }

    /// Posts `work` to the main loop now.
    void post(std::function<void()> work) const { bind<>(std::move(work))(); }

private:
    std::shared_ptr<const int> alive_ = std::make_shared<const int>(0);
};

}  // namespace Pelmora::Adpater
