#pragma once
// A list of method calls bound in scene data (a button's click list and the like): target object,
// component type, method name and an optional argument. Code may add plain listeners too.

#include <functional>
#include <string>
#include <vector>

#include "platform/engine/ref.h"
#include "platform/engine/value.h"

namespace engine {

class GameObject;

struct Binding {
    Ref<GameObject> target;
    std::string type;    // registered component type name
    std::string method;  // registered method name on that type
    Value argument;      // empty for a method without argument
};

class EventList {
public:
    std::vector<Binding> bindings;

    void add_listener(std::function<void()> listener) { listeners_.push_back(std::move(listener)); }
    void clear_listeners() { listeners_.clear(); }
    /// Calls every binding, then every listener. Each call runs in its own catch: a failing
    /// handler is logged with its target and method, and the rest still run.
    void invoke() const;
    [[nodiscard]] bool empty() const { return bindings.empty() && listeners_.empty(); }

private:
    std::vector<std::function<void()>> listeners_;
};

}  // namespace engine
