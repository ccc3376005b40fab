/*
 * Gives the simulated networks one shared dispatcher for delayed tasks and one replaceable sink
 * for their records. Delays pass through the time factor on their way to the dispatcher, while
 * emit hands its entry straight to the sink on the caller's thread. reset ties both to the
 * networks' own state and must stop the dispatcher first.
 */
#include "platform/sdk/simulation.h"

#include <atomic>
#include <mutex>

#include "platform/engine/main_thread_queue.h"
#include "platform/sdk/admob/mobile_ads.h"
#include "platform/sdk/audiencenetwork/audience_network_ads.h"
#include "platform/sdk/dispatcher.h"
#include "platform/sdk/orvix/advertisement.h"
#include "platform/sdk/profiles.h"
#include "platform/sdk/screen.h"

namespace sdk {

namespace {

std::atomic<double> scale{1.0};

struct Sink {
    std::mutex mutex;
    EventSink sink;
};

Sink& sink() {
    static Sink s;
    return s;
}

Dispatcher& dispatcher() {
    // Deliveries post to the main-thread queue and write to the sink; touching both first makes
    // them outlive the thread when statics are torn down at exit.
    (void)engine::main_thread_queue();
    (void)sink();
    static Dispatcher d;
    return d;
}

}  // namespace

void set_time_scale(double factor) { scale = factor < 0 ? 0 : factor; }

double time_scale() { return scale; }

void use_game_clock(bool on) { dispatcher().use_advanced_clock(on); }

void advance_game_clock(double seconds) { dispatcher().advance(seconds); }

// The factor is applied when the task is scheduled: 2 seconds at factor 0.5 are passed on as 1,
// and a later set_time_scale doesn't change that.
void after(double seconds, std::function<void()> task) { dispatcher().schedule(seconds * scale, std::move(task)); }

bool drain(std::chrono::milliseconds timeout) { return dispatcher().drain(timeout); }

void shutdown() { dispatcher().stop(); }

void reset() {
    // Comes first so that no pending delivery runs into the state being reset below.
    shutdown();
    reset_profiles();
    set_seed(1);
    set_time_scale(1);
    use_game_clock(false);
    admob::MobileAds::reset();
    audiencenetwork::AudienceNetworkAds::reset();
    orvix::Advertisement::reset();
    clear_screen();
}

void set_event_sink(EventSink s) {
    auto& target = sink();
    std::lock_guard lock(target.mutex);
    target.sink = std::move(s);
}

void emit(std::string_view network, const nlohmann::json& details) {
    EventSink copy;
    {
        auto& target = sink();
        std::lock_guard lock(target.mutex);
        copy = target.sink;
    }
    // Called on a copy outside the lock, so a sink may itself call emit or set_event_sink without
    // deadlock.
    if (copy) copy(std::string(network), details);
}

}  // namespace sdk
