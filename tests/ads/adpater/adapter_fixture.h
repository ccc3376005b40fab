#pragma once
// Adapters against the real network simulators: no delays, a Full-logging configuration, every
// simulator call captured from the sink, and helpers that deliver the networks' events and then
// run what the adapters handed to the main loop.

#include <gtest/gtest.h>

#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "ads/so/AdSequence.h"
#include "platform/sdk/profile.h"
#include "support/log_lines.h"

namespace adaptertest {

namespace NT = Pelmora::Base::NetworkType;

class AdapterTest : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;

    /// Delivers every pending network event, then runs the main-loop work they posted; repeats
    /// while that work scheduled more (at most `rounds` times).
    void settle(int rounds = 8);
    /// One delivery pass and one main-loop pass.
    void round();

    /// The package's log lines so far ("ads" category), in order.
    static std::vector<std::string> lines();
    /// Sink entries of one network with that "op" (or "event" when `event` is set).
    std::vector<nlohmann::json> calls(const std::string& network, const std::string& op, bool event = false);
    /// Changes one simulation profile.
    static void profile(const char* network, const char* format, void (*change)(sdk::Profile&));

    support::QuietLog quiet_log;
    std::shared_ptr<Pelmora::SO::AdSequence> config;
    int loaded_events = 0;
    int completed_events = 0;

private:
    std::mutex mutex_;
    std::vector<nlohmann::json> sunk_;
};

}  // namespace adaptertest
