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
    d.stop();  // must not wait the 30 s
    d.schedule(0, [&] { trace.add(2); });
    ASSERT_TRUE(d.drain(5s));
    EXPECT_EQ(trace.order, (std::vector<int>{2}));
}

TEST(Dispatcher, DrainTimesOutOnATaskThatIsNotDue) {
    sdk::Dispatcher d;
    d.schedule(30, [] {});
    EXPECT_FALSE(d.drain(20ms));
}

TEST(Dispatcher, AdvancedClockRunsNothingBetweenAdvancesNotEvenWhatIsDueAtOnce) {
    sdk::Dispatcher d;
    d.use_advanced_clock(true);
    Trace trace;
    d.schedule(0, [&] { trace.add(1); });
    // The caller's thread goes on with its frame; a delivery must not land in the middle of it.
    std::this_thread::sleep_for(20ms);
    EXPECT_EQ(d.executed(), 0u);
    d.advance(0);
    EXPECT_EQ(trace.order, (std::vector<int>{1}));
    d.schedule(0, [&] { trace.add(2); });
    ASSERT_TRUE(d.drain(5s));
    EXPECT_EQ(trace.order, (std::vector<int>{1, 2}));
}

TEST(Dispatcher, AdvancedClockRunsWhatFallsDueWithinEachAdvanceBeforeItReturns) {
    sdk::Dispatcher d;
    d.use_advanced_clock(true);
    Trace trace;
    d.schedule(0.5, [&] {
        trace.add(1);
        d.schedule(0, [&] { trace.add(2); });     // due at once: still within this advance
        d.schedule(0.25, [&] { trace.add(3); });  // due later on the same clock
    });
    d.schedule(1.0, [&] { trace.add(4); });
    const std::vector<int> none;
    // Wall time does not move the clock, however long the game takes for a frame.
    std::this_thread::sleep_for(20ms);
    d.advance(0.49);
    EXPECT_EQ(trace.order, none);
    d.advance(0.01);
    EXPECT_EQ(trace.order, (std::vector<int>{1, 2}));
    d.advance(0.25);
    EXPECT_EQ(trace.order, (std::vector<int>{1, 2, 3}));
    d.advance(0.25);
    EXPECT_EQ(trace.order, (std::vector<int>{1, 2, 3, 4}));
}

TEST(Dispatcher, AdvancedClockHoldsATaskDueAtOnceUntilTheNextAdvance) {
    // Otherwise it would run while the game's frame is still going, at a different point each run.
    sdk::Dispatcher d;
    d.use_advanced_clock(true);
    Trace trace;
    d.schedule(0, [&] { trace.add(1); });
    std::this_thread::sleep_for(20ms);
    EXPECT_EQ(trace.order, std::vector<int>{});
    d.advance(0);
    EXPECT_EQ(trace.order, (std::vector<int>{1}));
}

}  // namespace
