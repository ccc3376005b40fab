/*
 * Simulates a native-ad loader: the builder gathers the settings, then load_ad() logs the request,
 * decides the outcome at once and queues a delivery that raises the matching event. The state is
 * shared because deliveries and delivered ads refer to it apart from the loader object. Its mutex
 * guards the destroyed flag, the delivery count and the ad on screen.
 */
#include "platform/sdk/admob/ad_loader.h"

#include "platform/sdk/admob/native_loader_state.h"
#include "platform/sdk/delivery.h"
#include "platform/sdk/profiles.h"

namespace sdk::admob {

namespace {
constexpr const char* format = "native";
}

AdLoader::Builder& AdLoader::Builder::for_unified_native_ad() {
    unified_ = true;
    return *this;
}

// The builder keeps its settings, so it can build further loaders, each with its own state and
// events.
AdLoader AdLoader::Builder::build() const { return AdLoader(unit_, unified_); }

AdLoader::AdLoader(std::string unit_id, bool unified) : state_(std::make_shared<UnifiedNativeAd::Loader>(std::move(unit_id), unified)) {
    auto entry = state_->entry("op", "create");
    entry["unified"] = unified;
    emit(admob_network, entry);
}

AdLoader::~AdLoader() {
    if (!state_) return;  // moved from
    std::lock_guard lock(state_->mutex);
    // The flag marks the state for pending deliveries, and an ad still on screen ends together
    // with its loader.
    state_->destroyed = true;
    if (state_->on_screen) state_->on_screen->end();
}

Event<std::shared_ptr<UnifiedNativeAd>>& AdLoader::on_unified_native_ad_loaded() { return state_->loaded_event; }
Event<std::string>& AdLoader::on_ad_failed_to_load() { return state_->failed_event; }
Event<>& AdLoader::on_native_ad_clicked() { return state_->clicked_event; }
Event<>& AdLoader::on_native_ad_impression() { return state_->impression_event; }

void AdLoader::load_ad(const AdRequest& request) {
    using State = UnifiedNativeAd::Loader;
    auto entry = state_->entry("op", "load");
    entry["extras"] = request.extras_json();
    emit(admob_network, entry);
    const Profile p = profile(admob_network, format);
    // Returns before draw_fill(), so such a loader makes no fill draw.
    if (!state_->unified) {
        // A loader built for no ad kind has nothing to deliver.
        auto details = state_->entry("event", "failed_to_load");
        details["error"] = "no ad kind requested";
        deliver_later(state_, p.delay, admob_network, details, [](State& s) { s.failed_event.raise("no ad kind requested"); });
        return;
    }
    if (draw_fill(admob_network, format)) {
        // The state is handed on to the ad as a weak pointer. Ads are numbered from 1 per loader,
        // and the lock is released before handlers run because the mutex is not recursive.
        deliver_later(state_, p.delay, admob_network, state_->entry("event", "native_ad_loaded"), [weak = std::weak_ptr(state_)](State& s) {
            int number = 0;
            {
                std::lock_guard lock(s.mutex);
                number = ++s.delivered;
            }
            s.loaded_event.raise(std::make_shared<UnifiedNativeAd>(weak, s.id, number));
        });
    } else {
        auto details = state_->entry("event", "failed_to_load");
        details["error"] = p.error;
        deliver_later(state_, p.delay, admob_network, details, [error = p.error](State& s) { s.failed_event.raise(error); });
    }
}

}  // namespace sdk::admob
