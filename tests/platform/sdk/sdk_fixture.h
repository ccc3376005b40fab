#pragma once
// A fresh simulation per test: no delays, everything the networks do captured from the sink,
// and a trace of callbacks with the thread they ran on.

#include <gtest/gtest.h>

#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include <nlohmann/json.hpp>

#include "platform/sdk/simulation.h"

class SdkTest : public ::testing::Test {
protected:
    void SetUp() override {
        sdk::reset();
        sdk::set_time_scale(0);
        sdk::set_event_sink([this](const std::string& network, const nlohmann::json& details) {
            std::lock_guard lock(mutex_);
            auto e = details;
            e["network"] = network;
            sunk_.push_back(e);
        });
    }
    void TearDown() override {
        sdk::set_event_sink({});
        sdk::shutdown();
    }

    /// Waits for the deliveries; the test fails if they do not end.
    void settle() { ASSERT_TRUE(sdk::drain()); }

    /// A callback that notes `name` and whether it ran off the main thread.
    auto note(const std::string& name) {
        return [this, name](auto&&...) {
            std::lock_guard lock(mutex_);
            trace_.push_back(name);
            if (std::this_thread::get_id() == main_) off_thread_ = false;
        };
    }
    std::vector<std::string> trace() {
        std::lock_guard lock(mutex_);
        return trace_;
    }
    std::vector<nlohmann::json> sunk() {
        std::lock_guard lock(mutex_);
        return sunk_;
    }
    /// Sink entries with that "op".
    std::vector<nlohmann::json> ops(const std::string& op) {
        std::vector<nlohmann::json> out;
        for (auto& e : sunk())
            if (e.value("op", "") == op) out.push_back(e);
        return out;
    }
    [[nodiscard]] bool all_off_main_thread() {
        std::lock_guard lock(mutex_);
        return off_thread_;
    }

private:
    std::mutex mutex_;
    std::vector<std::string> trace_;
    std::vector<nlohmann::json> sunk_;
    std::thread::id main_ = std::this_thread::get_id();
    bool off_thread_ = true;
};
