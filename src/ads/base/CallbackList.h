#pragma once
// A list of handlers without arguments or result (an event). Main loop only.

#include <functional>
#include <utility>
#include <vector>

namespace Pelmora::Base {

class CallbackList {
public:
    using Handler = std::function<void()>;

    /// Adds a handler; the id removes it again.
    int add(Handler handler);
    void remove(int id);
    void clear() { handlers_.clear(); }
    [[nodiscard]] bool empty() const { return handlers_.empty(); }
    explicit operator bool() const { return !empty(); }
    [[nodiscard]] std::size_t size() const { return handlers_.size(); }
    /// Runs every handler in the order added; handlers may add or remove handlers meanwhile.
    void invoke() const;

private:
    std::vector<std::pair<int, Handler>> handlers_;
    int next_id_ = 1;
};

}  // namespace Pelmora::Base
