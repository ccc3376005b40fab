/*
 * Runs an event's handlers: scene bindings first, each resolved by name from object to component
 * to method, then the plain listeners. A binding that cannot be resolved is logged and skipped,
 * and the rest go on.
 */
#include "platform/engine/event_list.h"

#include <exception>
#include <string>

#include "platform/engine/game_object.h"
#include "platform/engine/log.h"
#include "platform/engine/reflection.h"
#include "platform/engine/world.h"

namespace engine {

void EventList::invoke() const {
    // Handlers may edit this list (or destroy its owner), so run from copies.
    const std::vector<Binding> calls = bindings;
    const std::vector<std::function<void()>> listeners = listeners_;

    for (const Binding& b : calls) {
        // Resolved just before its own call, so changes made by earlier handlers are seen.
        GameObject* target = b.target.get();
        if (!target) {
            log().error("ui", "binding " + b.type + "." + b.method + ": the target object is missing or destroyed");
            continue;
        }
        Component* component = target->find_component(b.type);
        if (!component) {
            log().error("ui", "binding " + b.type + "." + b.method + ": object '" + target->path() + "' has no " + b.type);
            continue;
        }
        // Looked up on the component's actual type, which may derive from b.type. Only the first
        // matching component is asked.
        const MethodInfo* method = component->type().method(b.method);
        if (!method) {
            log().error("ui", "binding " + b.type + "." + b.method + ": " + std::string(component->type_name()) + " on '" + target->path() +
                                  "' has no method '" + b.method + "'");
            continue;
        }
        target->world().guarded(component, "button " + b.method, [&] { method->call(*component, b.argument); });
    }

    // Listeners have no component to pass to guarded, so they are caught here, including
    // exceptions not derived from std::exception.
    for (const auto& listener : listeners) {
        try {
            listener();
        } catch (const std::exception& e) {
            log().error("ui", std::string("event listener failed: ") + e.what());
        } catch (...) {
            log().error("ui", "event listener failed with an unknown exception");
        }
    }
}

}  // namespace engine
