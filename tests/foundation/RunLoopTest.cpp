/*
 * Drives the main run loop, where time in most tests moves only through advance. Delayed calls and
 * timers run in the order they fall due, and calls posted from inside a callback join the same
 * advance. Modes decide which timers may fire. Posts from other threads queue up and run on the
 * main thread in order. The last test switches to the steady clock to check a real delay.
 */
#include "platform/foundation/RunLoop.h"
#include "platform/foundation/Timer.h"
#include "support/TestEnvironment.h"

#include <gtest/gtest.h>

#include <chrono>
#include <optional>
#include <string>
#include <vector>

using foundation::RunLoop;
using foundation::RunLoopMode;
using foundation::Timer;

// Each test gets a fresh environment and records what ran, in order, in events.
class RunLoopTest : public ::testing::Test {
protected:
    testsupport::TestEnvironment environment;
    RunLoop& loop = RunLoop::main();
    std::vector<std::string> events;
};

TEST_F(RunLoopTest, AdvanceRunsDueWorkInTimeOrderIncludingRearmedTimers)
{
    // The label takes the loop's own time, so each firing shows when it ran: tick@1, tick@2 and
    // tick@3 over three seconds.
    auto timer = Timer::scheduled(1.0, true, [this](Timer&) { events.push_back("tick@" + std::to_string(int(loop.now()))); });
    loop.postDelayed(2.5, [this] { events.push_back("delayed@2.5"); });
    loop.postDelayed(0.5, [this] {
        events.push_back("delayed@0.5");
        // Work scheduled from inside a callback joins the same advance.
        loop.postDelayed(1.0, [this] { events.push_back("nested@1.5"); });
    });
    loop.advance(3.0);
    // The nested call, posted at 0.5 with a 1.0 delay, falls due at 1.5, between the first and
    // second ticks.
    EXPECT_EQ(events, (std::vector<std::string>{"delayed@0.5", "tick@1", "nested@1.5", "tick@2", "delayed@2.5", "tick@3"}));
    timer->invalidate();
}

TEST_F(RunLoopTest, NothingRunsBeforeItsTime)
{
    bool ran = false;
    loop.postDelayed(2.0, [&] { ran = true; });
    // 1.999 seconds is just short of the 2.0 delay; the last millisecond makes the call due.
    loop.advance(1.999);
    EXPECT_FALSE(ran);
    loop.advance(0.001);
    EXPECT_TRUE(ran);
}

TEST_F(RunLoopTest, TrackingModeHoldsDefaultTimersButNotCommonOnes)
{
    int defaultFires = 0, commonFires = 0;
    auto d = Timer::scheduled(1.0, true, [&](Timer&) { ++defaultFires; }, RunLoopMode::Default);
    auto c = Timer::scheduled(1.0, true, [&](Timer&) { ++commonFires; }, RunLoopMode::Common);
    loop.setCurrentMode(RunLoopMode::Tracking);
    // In tracking mode only Common timers fire: three firings for the common timer over three
    // seconds and none for the default one.
    loop.advance(3.0);
    EXPECT_EQ(defaultFires, 0);
    EXPECT_EQ(commonFires, 3);
    // Back in the default mode the held timer fires once for what it missed, not in a burst.
    loop.setCurrentMode(RunLoopMode::Default);
    // A zero advance runs what is already due without moving time.
    loop.advance(0.0);
    EXPECT_EQ(defaultFires, 1);
    loop.advance(1.0);
    EXPECT_EQ(defaultFires, 2);
    d->invalidate();
    c->invalidate();
}

TEST_F(RunLoopTest, OneShotTimerFiresOnceAndReleasesItsCallback)
{
    auto target = std::make_shared<int>(0);
    std::weak_ptr<int> weak = target;
    // The returned timer is not kept. After its single firing the loop must drop the callback, and
    // with it the last owner of target.
    Timer::scheduled(1.0, false, [target](Timer&) { ++*target; });
    target.reset();
    loop.advance(5.0);
    EXPECT_TRUE(weak.expired());
}

TEST_F(RunLoopTest, RepeatingTimerKeepsItsTargetUntilInvalidated)
{
    auto target = std::make_shared<int>(0);
    std::weak_ptr<int> weak = target;
    auto timer = Timer::scheduled(4.0, true, [target](Timer&) { ++*target; }, RunLoopMode::Common);
    target.reset();
    // A four-second period over eight seconds gives two firings; the callback keeps target alive
    // until invalidate releases it.
    loop.advance(8.0);
    ASSERT_FALSE(weak.expired());
    EXPECT_EQ(*weak.lock(), 2);
    timer->invalidate();
    EXPECT_TRUE(weak.expired());
}

TEST_F(RunLoopTest, InvalidatingFromItsOwnCallbackStopsTheTimer)
{
    int fires = 0;
    Timer::scheduled(1.0, true, [&](Timer& t) {
        // Stops itself during its second firing, so the rest of the ten seconds brings no more.
        if (++fires == 2) t.invalidate();
    });
    loop.advance(10.0);
    EXPECT_EQ(fires, 2);
}

TEST_F(RunLoopTest, TasksPostedFromOtherThreadsRunInOrderOnTheMainThread)
{
    std::vector<int> order;
    std::thread worker([&] {
        for (int i = 0; i < 100; ++i)
            loop.post([&order, i] {
                EXPECT_TRUE(RunLoop::isMainThread());
                order.push_back(i);
            });
    });
    worker.join();
    ASSERT_TRUE(loop.runUntil([&] { return order.size() == 100; }, 5.0));
    for (int i = 0; i < 100; ++i) EXPECT_EQ(order[i], i);
}

TEST_F(RunLoopTest, WakeHandlerHearsPostsFromAnyThread)
{
    std::atomic<int> wakes{0};
    // The handler is called on the posting thread, so an outer event loop can learn that work is
    // waiting.
    loop.setWakeHandler([&] { ++wakes; });
    std::thread([&] { loop.post([] {}); }).join();
    loop.setWakeHandler(nullptr);
    EXPECT_GE(wakes.load(), 1);
    // Runs the empty task so the queue is empty for what follows.
    loop.runPending();
}

TEST(RunLoopRealClockTest, DelayedCallRunsAfterRealTime)
{
    constexpr double kDelay = 0.05;
    // Clears the shared loop and switches it to real time, since this test measures a real delay.
    RunLoop::main().reset();
    RunLoop::main().useSteadyClock();
    const auto posted = std::chrono::steady_clock::now();
    std::optional<double> ranAfter;
    RunLoop::main().postDelayed(kDelay, [&] {
        ranAfter = std::chrono::duration<double>(std::chrono::steady_clock::now() - posted).count();
    });
    // runPending runs only the current turn's tasks, so a 50 ms delayed call must still be
    // waiting.
    RunLoop::main().runPending();
    EXPECT_FALSE(ranAfter) << "a delayed call is not a task of the current turn";
    ASSERT_TRUE(RunLoop::main().runUntil([&] { return ranAfter.has_value(); }, 5.0));
    // The run loop keeps its times as doubles; a microsecond covers their rounding.
    EXPECT_GE(*ranAfter, kDelay - 1e-6) << "it must not run before its delay has passed";
}
