/*
 * Supplies the numbered demo content of a native ad and turns scene-object registrations into
 * simulated impressions and clicks. The four public register methods pass a role name to one
 * shared routine, which records the registration and, on the first one only, puts the ad on screen
 * and schedules its events. Those events are raised on the loader's state, not on the ad, so they
 * need a loader that is still alive.
 */
#include "platform/sdk/admob/unified_native_ad.h"

#include "platform/engine/game_object.h"
#include "platform/sdk/admob/native_loader_state.h"
#include "platform/sdk/delivery.h"
#include "platform/sdk/profiles.h"

namespace sdk::admob {

UnifiedNativeAd::UnifiedNativeAd(std::weak_ptr<Loader> loader, std::string unit_id, int number)
    : loader_(std::move(loader)), unit_(std::move(unit_id)), number_(number) {}

engine::Texture UnifiedNativeAd::get_icon_texture() const { return {"admob/native_icon_" + std::to_string(number_)}; }

engine::Texture UnifiedNativeAd::get_ad_choices_logo_texture() const { return {"admob/ad_choices"}; }

std::string UnifiedNativeAd::get_headline_text() const { return "Test Ad " + std::to_string(number_) + ": Rail Tycoon"; }

std::string UnifiedNativeAd::get_call_to_action_text() const { return "Install"; }

bool UnifiedNativeAd::register_icon_image_game_object(const engine::GameObject& object) { return register_object("icon", object); }

bool UnifiedNativeAd::register_ad_choices_logo_game_object(const engine::GameObject& object) {
    return register_object("ad_choices", object);
}

bool UnifiedNativeAd::register_headline_text_game_object(const engine::GameObject& object) { return register_object("headline", object); }

bool UnifiedNativeAd::register_call_to_action_game_object(const engine::GameObject& object) {
    return register_object("call_to_action", object);
}

// The result is true on every path, including when the loader has gone and no event will follow.
bool UnifiedNativeAd::register_object(const char* role, const engine::GameObject& object) {
    emit(admob_network,
         {{"op", "register"}, {"format", "native"}, {"unit", unit_}, {"ad", number_}, {"role", role}, {"object", object.name}});
    bool first = false;
    {
        // Testing and setting the flag under one lock lets exactly one registration count as the
        // first, even with concurrent callers. Later ones add their object to the show already on
        // screen.
        std::lock_guard lock(mutex_);
        first = !seen_;
        seen_ = true;
        if (on_screen_) on_screen_->add_object(object.path());
    }
    auto loader = loader_.lock();
    if (!first || !loader) return true;
    nlohmann::json details = {{"event", "impression"}, {"format", "native"}, {"unit", unit_}, {"ad", number_}};
    auto clicked = details;
    clicked["event"] = "clicked";
    auto click = [clicked](const std::shared_ptr<Loader>& l) {
        deliver_later(l, 0, admob_network, clicked, [](Loader& s) { s.clicked_event.raise(); });
    };
    {
        // The loader's newest ad takes the place of the one before.
        auto what = shown_ad(admob_network, ShownFormat::native, unit_);
        what.objects.push_back(object.path());
        // The screen callback holds the loader weakly, so an ad left on screen does not keep its
        // loader alive.
        std::weak_ptr<Loader> weak = loader;
        auto handle = put_on_screen(std::move(what), {{ViewerAction::click, [weak, click](const auto&) {
                                                           if (auto l = weak.lock()) click(l);
                                                       }}});
        std::lock_guard lock(loader->mutex);
        if (loader->on_screen) loader->on_screen->end();
        loader->on_screen = handle;
        // Lock order is the loader's mutex, then the ad's own; the block above releases the ad's
        // mutex before this point, and new code must not take them in reverse.
        std::lock_guard own(mutex_);
        on_screen_ = handle;
    }
    deliver_later(loader, 0, admob_network, details, [](Loader& s) { s.impression_event.raise(); });
    if (profile(admob_network, "native").click) click(loader);
    return true;
}

}  // namespace sdk::admob
