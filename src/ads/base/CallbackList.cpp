#include "ads/base/CallbackList.h"

#include <algorithm>

namespace Pelmora::Base {

int CallbackList::add(Handler handler) {
    handlers_.emplace_back(next_id_, std::move(handler));
    return next_id_++;
}

void CallbackList::remove(int id) {
    std::erase_if(handlers_, [id](const auto& h) { return h.first == id; });
}

void CallbackList::invoke() const {
    // A copy, so that a handler may subscribe or unsubscribe while the list runs.
    const auto handlers = handlers_;
    for (const auto& [id, handler] : handlers)
        if (handler) handler();
}

}  // namespace Pelmora::Base
