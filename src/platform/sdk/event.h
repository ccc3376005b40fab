#pragma once
// A list of handlers that one side subscribes on the main loop and the simulation thread raises.

#include <functional>
#include <mutex>
#include <utility>
#include <vector>

namespace sdk {

template <class... Args>
class Event {
public:
    using Handler = std::function<void(Args...)>;

    Event() = default;
    Event(const Event&) = delete;
    Event& operator=(const Event&) = delete;

    /// Adds a handler (an empty one is ignored); returns its id for unsubscribe.
    int subscribe(Handler handler) {
        std::lock_guard lock(mutex_);
        const int id = next_id_++;
        if (handler) handlers_.emplace_back(id, std::move(handler));
        return id;
    }
    /// Removes the handler of that id; unknown ids are ignored.
    void unsubscribe(int id) {
        std::lock_guard lock(mutex_);
        std::erase_if(handlers_, [id](const auto& entry) { return entry.first == id; });
    }
    /// Replaces every handler by `handler` (empty: none).
    void set(Handler handler) {
        std::lock_guard lock(mutex_);
        handlers_.clear();
        if (handler) handlers_.emplace_back(next_id_++, std::move(handler));
    }
    void clear() {
        std::lock_guard lock(mutex_);
        handlers_.clear();
    }
    [[nodiscard]] bool empty() const {
        std::lock_guard lock(mutex_);
        return handlers_.empty();
    }
    /// Calls every handler in subscription order, outside the lock so a handler may change the list.
    void raise(Args... args) const {
        std::vector<std::pair<int, Handler>> copy;
        {
            std::lock_guard lock(mutex_);
            copy = handlers_;
        }
        for (auto& entry : copy) entry.second(args...);
    }

private:
    mutable std::mutex mutex_;
    std::vector<std::pair<int, Handler>> handlers_;
    int next_id_ = 1;
};

}  // namespace sdk
