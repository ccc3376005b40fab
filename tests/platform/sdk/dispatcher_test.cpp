#include "platform/sdk/dispatcher.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <mutex>
#include <thread>
#include <vector>

namespace {

using namespace std::chrono_literals;

struct Trace {
    std::mutex mutex;
    std::vector<int> order;
    void add(int n) {
        std::lock_guard lock(mutex);
        order.push_back(n);
    }
};

TEST(Dispatcher, RunsByDueTimeThenSchedulingOrderOffTheCallingThread) {
    sdk::Dispatcher d;
    Trace trace;
    std::atomic<bool> on_caller{false};
    const auto caller = std::this_thread::get_id();
    d.schedule(0.3, [&] { trace.add(3); });
    d.schedule(0, [&] {
        trace.add(1);
        if (std::this_thread::get_id() == caller) on_caller = true;
    });
    d.schedule(0, [&] { trace.add(2); });
    ASSERT_TRUE(d.drain(5s));
    EXPECT_EQ(trace.order, (std::vector<int>{1, 2, 3}));
    EXPECT_FALSE(on_caller);
}

TEST(Dispatcher, DrainWaitsForTasksScheduledByTasksAndSurvivesAThrow) {
    sdk::Dispatcher d;
    Trace trace;
    d.schedule(0, [&] { throw std::runtime_error("boom"); });
    d.schedule(0, [&] {
        trace.add(1);
        d.schedule(0.02, [&] { trace.add(2); });
    });
    ASSERT_TRUE(d.drain(5s));
    EXPECT_EQ(trace.order, (std::vector<int>{1, 2}));
    EXPECT_EQ(d.executed(), 3u);
}

TEST(Dispatcher, StopDropsPendingTasksAndALaterScheduleStartsAgain) {
    sdk::Dispatcher d;
    Trace trace;
    d.schedule(30, [&] { trace.add(1); });
    d.stop();   // must not wait the 30 s
    d.schedule(0, [&] { trace.add(2); });
    ASSERT_TRUE(d.drain(5s));
    EXPECT_EQ(trace.order, (std::vector<int>{2}));
}

TEST(Dispatcher, DrainTimesOutOnATaskThatIsNotDue) {
    sdk::Dispatcher d;
    d.schedule(30, [] {});
    EXPECT_FALSE(d.drain(20ms));
}

}  // namespace
