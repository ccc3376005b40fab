/*
 * Puts the simulated networks and the ad package's static state into a known condition before each
 * adapter test and clears them again afterwards. Simulator calls arrive through the event sink and
 * collect in sunk_, under a mutex because the simulators are threaded. A test triggers an adapter,
 * lets settle() or round() carry the results over to the main loop, then reads calls(), lines() or
 * the two event counters.
 */
#include "adapter_fixture.h"

#include "ads/base/RewardedBase.h"
#include "platform/engine/log.h"
#include "platform/engine/main_thread_queue.h"
#include "platform/sdk/profiles.h"
#include "platform/sdk/simulation.h"

namespace adaptertest {

using Pelmora::Base::RewardedBase;

void AdapterTest::SetUp() {
    sdk::reset();
    sdk::set_time_scale(0);
    sdk::set_event_sink([this](const std::string& network, const nlohmann::json& details) {
        std::lock_guard lock(mutex_);
        auto e = details;
        e["network"] = network;
        sunk_.push_back(std::move(e));
    });
    config = std::make_shared<Pelmora::SO::AdSequence>();
    config->logType = NT::LogLevel::Full;
    config->adIds.orvixAdsIds.AppId = "1234567";
    Pelmora::SO::AdSequence::SetInstance(config);
    // These events are static and outlast a test, so old handlers are removed before new ones
    // capture this fixture.
    RewardedBase::OnAdLoaded.clear();
    RewardedBase::OnAdCompleted.clear();
    RewardedBase::OnAdLoaded.add([this] { ++loaded_events; });
    RewardedBase::OnAdCompleted.add([this] { ++completed_events; });
    engine::log().clear();
}

void AdapterTest::TearDown() {
    sdk::shutdown();
    engine::main_thread_queue().run_pending();  // work for adapters already gone is dropped
    sdk::set_event_sink({});
    RewardedBase::OnAdLoaded.clear();
    RewardedBase::OnAdCompleted.clear();
    Pelmora::SO::AdSequence::SetInstance(nullptr);
}

void AdapterTest::round() {
    ASSERT_TRUE(sdk::drain());
    engine::main_thread_queue().run_pending();
}

// The queue is checked between delivery and running, so the loop ends as soon as a drain leaves no
// work. A chain that keeps scheduling more stops after `rounds` passes without a failure.
void AdapterTest::settle(int rounds) {
    for (int i = 0; i < rounds; ++i) {
        ASSERT_TRUE(sdk::drain());
        if (engine::main_thread_queue().empty()) return;
        engine::main_thread_queue().run_pending();
    }
}

std::vector<std::string> AdapterTest::lines() {
    std::vector<std::string> out;
    for (const auto& l : engine::log().lines())
        if (l.category == "ads") out.push_back(l.text);
    return out;
}

std::vector<nlohmann::json> AdapterTest::calls(const std::string& network, const std::string& op, bool event) {
    std::lock_guard lock(mutex_);
    std::vector<nlohmann::json> out;
    // An entry that lacks the chosen key reads as "" and so does not match a named call.
    for (const auto& e : sunk_)
        if (e["network"] == network && e.value(event ? "event" : "op", "") == op) out.push_back(e);
    return out;
}

void AdapterTest::profile(const char* network, const char* format, void (*change)(sdk::Profile&)) {
    // This is a copy, so the change takes effect only through set_profile below.
    auto p = sdk::profile(network, format);
    change(p);
    sdk::set_profile(network, format, p);
}

}  // namespace adaptertest
