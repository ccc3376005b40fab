/*
 * Plays an ad network's client in memory: calls on Advertisement change one shared client, emit a
 * record of the operation and schedule the answers heard later. Each call takes its own reference
 * to the current client and hands it to what it schedules, so after a reset old answers do not
 * reach the new client. A placement goes from load through a delayed ready to show, which uses
 * that readiness up. The banner has its own load, show and hide, and answers through the options
 * passed in instead of the listeners.
 */
#include "platform/sdk/orvix/advertisement.h"

#include <algorithm>
#include <cctype>
#include <mutex>
#include <set>
#include <vector>

#include "platform/sdk/delivery.h"
#include "platform/sdk/profiles.h"

namespace sdk::orvix {

namespace {

struct Client {
    // Takes the mutex, which is not recursive, so it must not be called by code that already holds
    // it.
    [[nodiscard]] bool usable() const {
        std::lock_guard lock(mutex);
        return !retired;
    }
    mutable std::mutex mutex;
    bool retired = false;  // replaced by a reset; its late deliveries are dropped
    bool initialized = false;
    std::string game_id;
    int initializations = 0;
    int meta_data_sent = 0;
    MetaData last_meta_data{""};
    std::vector<std::weak_ptr<Listener>> listeners;
    // Placements whose ready was delivered and that have not been shown since. Loading one twice
    // before a show still leaves one entry, good for one show.
    std::set<std::string> ready;
    BannerPosition banner_position = BannerPosition::bottom_center;
    std::string banner_loaded;  // placement of the loaded banner, empty when none
    bool banner_visible = false;
    std::shared_ptr<BannerOptions> banner_shown;
    std::shared_ptr<ShowHandle> banner_on_screen;
};

std::mutex client_mutex;
std::shared_ptr<Client> current = std::make_shared<Client>();

// Returns a counted reference, so a caller can finish its work on an old client after a reset has
// replaced it.
std::shared_ptr<Client> client() {
    std::lock_guard lock(client_mutex);
    return current;
}

// Searches a lower-case copy, so "Level_Reward" gives rewarded and "Main" gives interstitial. The
// character goes in as unsigned char because tolower is undefined for negative values, which a
// plain char may hold.
std::string format_of(const std::string& placement) {
    std::string lower = placement;
    std::transform(lower.begin(), lower.end(), lower.begin(), [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return lower.find("reward") != std::string::npos ? "rewarded" : "interstitial";
}

BannerSpot spot(BannerPosition position) {
    using E = BannerSpot::Edge;
    using A = BannerSpot::Align;
    BannerSpot s;
    switch (position) {
        case BannerPosition::top_left:
            s.edge = E::top;
            s.align = A::left;
            break;
        case BannerPosition::top_center:
            s.edge = E::top;
            s.align = A::center;
            break;
        case BannerPosition::top_right:
            s.edge = E::top;
            s.align = A::right;
            break;
        case BannerPosition::bottom_left:
            s.edge = E::bottom;
            s.align = A::left;
            break;
        case BannerPosition::bottom_center:
            s.edge = E::bottom;
            s.align = A::center;
            break;
        case BannerPosition::bottom_right:
            s.edge = E::bottom;
            s.align = A::right;
            break;
        case BannerPosition::center:
            s.edge = E::middle;
            s.align = A::center;
            break;
    }
    return s;
}

nlohmann::json entry(const char* kind, const char* name, const std::string& placement) { return {{kind, name}, {"placement", placement}}; }

/// Calls `fn` on every listener still kept by its owner.
template <class Fn>
void tell_listeners(Client& c, Fn fn) {
    // Strong references are collected under the lock and used after it, so a listener cannot be
    // destroyed in the middle of its call, and it may call back into Advertisement, which takes
    // the same mutex.
    std::vector<std::shared_ptr<Listener>> alive;
    {
        std::lock_guard lock(c.mutex);
        std::erase_if(c.listeners, [](const auto& weak) { return weak.expired(); });
        for (auto& weak : c.listeners)
            if (auto l = weak.lock()) alive.push_back(std::move(l));
    }
    for (auto& l : alive) fn(*l);
}

}  // namespace

bool Advertisement::is_initialized() {
    auto c = client();
    std::lock_guard lock(c->mutex);
    return c->initialized;
}

void Advertisement::initialize(const std::string& game_id) {
    auto c = client();
    {
        std::lock_guard lock(c->mutex);
        c->initialized = true;
        c->game_id = game_id;
        ++c->initializations;
    }
    emit(orvix_network, {{"op", "initialize"}, {"game_id", game_id}});
}

void Advertisement::set_meta_data(const MetaData& meta_data) {
    auto c = client();
    {
        std::lock_guard lock(c->mutex);
        ++c->meta_data_sent;
        c->last_meta_data = meta_data;
    }
    emit(orvix_network, {{"op", "set_meta_data"}, {"category", meta_data.category()}, {"values", meta_data.values()}});
}

void Advertisement::add_listener(const std::shared_ptr<Listener>& listener) {
    auto c = client();
    {
        std::lock_guard lock(c->mutex);
        // Stored as a weak reference, without a check for duplicates: a listener added twice hears
        // everything twice.
        c->listeners.push_back(listener);
    }
    emit(orvix_network, {{"op", "add_listener"}});
}

void Advertisement::load(const std::string& placement) {
    auto c = client();
    emit(orvix_network, entry("op", "load", placement));
    const auto format = format_of(placement);
    const Profile p = profile(orvix_network, format);
    // The client's mutex must not be held here, as is_initialized takes it. This exit comes before
    // draw_fill, so a refused load uses up no random number.
    if (!is_initialized()) {
        auto details = entry("event", "error", placement);
        details["error"] = "not initialized";
        deliver_later(c, 0, orvix_network, details,
                      [](Client& cl) { tell_listeners(cl, [](Listener& l) { l.on_error("not initialized"); }); });
        return;
    }
    // The outcome is drawn at the time of the request and only its delivery waits, so the order of
    // the load calls decides which draw each one gets, whatever the delays.
    if (draw_fill(orvix_network, format)) {
        deliver_later(c, p.delay, orvix_network, entry("event", "ready", placement), [placement](Client& cl) {
            {
                std::lock_guard lock(cl.mutex);
                // Marked before the listeners are told, so one that calls is_ready or show inside
                // on_ready finds the placement ready.
                cl.ready.insert(placement);
            }
            tell_listeners(cl, [&](Listener& l) { l.on_ready(placement); });
        });
    } else {
        auto details = entry("event", "error", placement);
        details["error"] = p.error;
        deliver_later(c, p.delay, orvix_network, details,
                      [error = p.error](Client& cl) { tell_listeners(cl, [&](Listener& l) { l.on_error(error); }); });
    }
}

bool Advertisement::is_ready(const std::string& placement) {
    auto c = client();
    std::lock_guard lock(c->mutex);
    return c->ready.count(placement) > 0;
}

void Advertisement::show(const std::string& placement) {
    auto c = client();
    auto op = entry("op", "show", placement);
    const auto format = format_of(placement);
    const Profile p = profile(orvix_network, format);
    {
        std::lock_guard lock(c->mutex);
        // Erasing both tests and uses up the ad: of two shows after one load, the first erases 1
        // entry and goes on, the second erases 0 and is ignored, even when they come from two
        // threads.
        if (c->ready.erase(placement) == 0) op["ignored"] = "not ready";
    }
    // Interstitials ignore the profile's viewer, so skip, close_early and fail take effect on
    // rewarded videos only.
    const Viewer viewer = format == "rewarded" ? p.viewer : Viewer::finish;
    if (!op.contains("ignored")) op["viewer"] = to_string(viewer);
    emit(orvix_network, op);
    if (op.contains("ignored")) return;
    using Show = std::shared_ptr<ShowHandle>;
    // Timed, failed and viewer-chosen ends all go through here. A null handle means that nothing
    // was put on screen, so only the delivery is scheduled.
    auto finish = [c, placement](const Show& show, double at, ShowResult result) {
        auto details = entry("event", "finish", placement);
        details["result"] = static_cast<int>(result);
        auto tell = [placement, result](Client& cl) { tell_listeners(cl, [&](Listener& l) { l.on_finish(placement, result); }); };
        if (show)
            end_show_later(c, show, at, orvix_network, details, tell);
        else
            deliver_later(c, at, orvix_network, details, tell);
    };
    // A failed show is not put on screen: listeners hear on_finish with failed, and no on_start
    // before it.
    if (viewer == Viewer::fail) {
        finish(nullptr, 0, ShowResult::failed);
        return;
    }
    const bool rewarded = format == "rewarded";
    // Closing an interstitial is its end; closing a video before its end skips the rest.
    const ShowResult closed = rewarded ? ShowResult::skipped : ShowResult::finished;
    ViewerActions actions{{ViewerAction::close, [finish, closed](const Show& h) { finish(h, 0, closed); }},
                          {ViewerAction::skip, [finish](const Show& h) { finish(h, 0, ShowResult::skipped); }},
                          {ViewerAction::click, [](const Show&) {}}};
    if (rewarded) actions[ViewerAction::watch_to_end] = [finish](const Show& h) { finish(h, 0, ShowResult::finished); };
    auto show = put_on_screen(shown_ad(orvix_network, rewarded ? ShownFormat::rewarded : ShownFormat::interstitial, placement, p.duration),
                              actions);
    // Scheduled ahead of the timed finish below, so that the start is first in line even with a
    // duration of 0.
    deliver_later(c, 0, orvix_network, entry("event", "start", placement),
                  [placement](Client& cl) { tell_listeners(cl, [&](Listener& l) { l.on_start(placement); }); });
    // With a duration of 1 second, finish ends the show at 1 and skip or close_early at 0.5; fail
    // has already returned above.
    if (viewer == Viewer::finish)
        finish(show, p.duration, ShowResult::finished);
    else
        finish(show, p.duration / 2, ShowResult::skipped);  // closing early skips the rest of the video
}

void Advertisement::Banner::set_position(BannerPosition position) {
    auto c = client();
    {
        std::lock_guard lock(c->mutex);
        // Read by the next show; a banner already on screen stays where it is.
        c->banner_position = position;
    }
    emit(orvix_network, {{"op", "banner_set_position"}, {"position", to_string(position)}});
}

void Advertisement::Banner::load(const std::string& placement, const std::shared_ptr<BannerLoadOptions>& options) {
    auto c = client();
    emit(orvix_network, entry("op", "banner_load", placement));
    const Profile p = profile(orvix_network, "banner");
    // A load that does not fill leaves banner_loaded alone, so an earlier banner can still be
    // shown.
    if (draw_fill(orvix_network, "banner")) {
        deliver_later(c, p.delay, orvix_network, entry("event", "banner_loaded", placement), [placement, options](Client& cl) {
            {
                std::lock_guard lock(cl.mutex);
                // There is one slot: a newly loaded placement replaces the earlier one, which then
                // needs another load before it can be shown.
                cl.banner_loaded = placement;
            }
            if (options) options->load_callback.raise();
        });
    } else {
        auto details = entry("event", "banner_error", placement);
        details["error"] = p.error;
        deliver_later(c, p.delay, orvix_network, details, [options, error = p.error](Client&) {
            if (options) options->error_callback.raise(error);
        });
    }
}

void Advertisement::Banner::show(const std::string& placement, const std::shared_ptr<BannerOptions>& options) {
    auto c = client();
    auto op = entry("op", "banner_show", placement);
    {
        std::lock_guard lock(c->mutex);
        // Unlike a full-screen ad, the loaded banner is not used up by a show, so it can be hidden
        // and shown again without another load.
        if (c->banner_loaded != placement) {
            op["ignored"] = "not loaded";
        } else {
            c->banner_visible = true;
            c->banner_shown = options;
            op["position"] = to_string(c->banner_position);
            // Ends the banner that is still up before its handle is replaced; afterwards hide
            // could no longer reach it.
            if (c->banner_on_screen) c->banner_on_screen->end();
            auto what = shown_ad(orvix_network, ShownFormat::banner, placement);
            what.banner = spot(c->banner_position);
            c->banner_on_screen = put_on_screen(
                std::move(what), {{ViewerAction::click, [c, placement, options](const auto&) {
                                       deliver_later(c, 0, orvix_network, entry("event", "banner_clicked", placement), [options](Client&) {
                                           if (options) options->click_callback.raise();
                                       });
                                   }}});
        }
    }
    emit(orvix_network, op);
    if (op.contains("ignored")) return;
    deliver_later(c, 0, orvix_network, entry("event", "banner_shown", placement), [options](Client&) {
        if (options) options->show_callback.raise();
    });
    // A profile with click set adds one click to each show, scheduled after the shown callback.
    if (profile(orvix_network, "banner").click)
        deliver_later(c, 0, orvix_network, entry("event", "banner_clicked", placement), [options](Client&) {
            if (options) options->click_callback.raise();
        });
}

void Advertisement::Banner::hide(bool destroy) {
    auto c = client();
    std::shared_ptr<BannerOptions> shown;
    {
        std::lock_guard lock(c->mutex);
        // Only a visible banner passes its options on, so a second hide in a row raises no hide
        // callback.
        if (c->banner_visible) shown = c->banner_shown;
        c->banner_visible = false;
        if (c->banner_on_screen) c->banner_on_screen->end();
        c->banner_on_screen.reset();
        // Destroying also forgets the load, so show is ignored until another load has been
        // delivered; a plain hide keeps it.
        if (destroy) {
            c->banner_loaded.clear();
            c->banner_shown.reset();
        }
    }
    emit(orvix_network, {{"op", "banner_hide"}, {"destroy", destroy}});
    if (shown) deliver_later(c, 0, orvix_network, {{"event", "banner_hidden"}}, [shown](Client&) { shown->hide_callback.raise(); });
}

bool Advertisement::Banner::is_visible() {
    auto c = client();
    std::lock_guard lock(c->mutex);
    return c->banner_visible;
}

BannerPosition Advertisement::Banner::position() {
    auto c = client();
    std::lock_guard lock(c->mutex);
    return c->banner_position;
}

int Advertisement::initialize_count() {
    auto c = client();
    std::lock_guard lock(c->mutex);
    return c->initializations;
}

int Advertisement::meta_data_count() {
    auto c = client();
    std::lock_guard lock(c->mutex);
    return c->meta_data_sent;
}

MetaData Advertisement::last_meta_data() {
    auto c = client();
    std::lock_guard lock(c->mutex);
    return c->last_meta_data;
}

// Counts, listeners, ready placements and banner state stay behind with the old client. It is
// marked retired after client_mutex is released, so the two mutexes are not held together.
void Advertisement::reset() {
    auto fresh = std::make_shared<Client>();
    std::shared_ptr<Client> old;
    {
        std::lock_guard lock(client_mutex);
        old = std::exchange(current, fresh);
    }
    std::lock_guard lock(old->mutex);
    old->retired = true;
}

std::string_view to_string(BannerPosition position) {
    switch (position) {
        case BannerPosition::top_left: return "top_left";
        case BannerPosition::top_center: return "top_center";
        case BannerPosition::top_right: return "top_right";
        case BannerPosition::bottom_left: return "bottom_left";
        case BannerPosition::bottom_center: return "bottom_center";
        case BannerPosition::bottom_right: return "bottom_right";
        case BannerPosition::center: return "center";
    }
    return "center";
}

}  // namespace sdk::orvix
