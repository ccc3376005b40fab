#pragma once
// Scheduling one simulated callback: it runs on the simulation thread after the delay, is
// written to the event sink when it runs, and is dropped when its ad was destroyed meanwhile.

#include <memory>
#include <string>
#include <string_view>
#include <utility>

#include <nlohmann/json.hpp>

#include "platform/sdk/screen.h"
#include "platform/sdk/simulation.h"

namespace sdk {

/// `State` has `bool usable() const` (thread-safe). The state is kept alive by the pending task.
template <class State, class Fn>
void deliver_later(const std::shared_ptr<State>& state, double seconds, std::string_view network, nlohmann::json details, Fn fn) {
    after(seconds, [state, network = std::string(network), details = std::move(details), fn = std::move(fn)]() mutable {
        if (!state->usable()) return;
        emit(network, details);
        fn(*state);
    });
}

/// The delivery that ends a show: like deliver_later, but only when `show` is still on screen
/// (a viewer's action may have ended it first), which it then takes off.
template <class State, class Fn>
void end_show_later(const std::shared_ptr<State>& state, const std::shared_ptr<ShowHandle>& show, double seconds, std::string_view network,
                    nlohmann::json details, Fn fn) {
    after(seconds, [state, show, network = std::string(network), details = std::move(details), fn = std::move(fn)]() mutable {
        if (!show->end() || !state->usable()) return;
        emit(network, details);
        fn(*state);
    });
}

}  // namespace sdk
