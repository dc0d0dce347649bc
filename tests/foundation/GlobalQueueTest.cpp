/*
 * Checks the worker-thread queue. A task on the shared queue runs away from the main thread and
 * hands its result back by posting to the main run loop. waitIdle blocks until every queued task
 * has finished, and destroying a queue still runs what it holds.
 */
#include "platform/foundation/GlobalQueue.h"
#include "platform/foundation/RunLoop.h"

#include <gtest/gtest.h>

#include <atomic>
#include <thread>

using foundation::GlobalQueue;
using foundation::RunLoop;

TEST(GlobalQueueTest, WorkRunsOffTheMainThreadAndHandsResultsBack)
{
    std::atomic<bool> ranOffMain{false};
    int result = 0;
    GlobalQueue::shared().async([&] {
        ranOffMain = !RunLoop::isMainThread();
        RunLoop::main().post([&] { result = 42; });
    });
    // Posted work runs only while the main thread turns its loop; runUntil gives up after five
    // seconds.
    ASSERT_TRUE(RunLoop::main().runUntil([&] { return result == 42; }, 5.0));
    EXPECT_TRUE(ranOffMain);
}

TEST(GlobalQueueTest, WaitIdleReturnsAfterEveryTaskFinished)
{
    GlobalQueue queue(3);
    std::atomic<int> done{0};
    for (int i = 0; i < 50; ++i) queue.async([&] { ++done; });
    // Three workers share fifty tasks, so the count reaches 50 here only if waitIdle waited for
    // all of them.
    queue.waitIdle();
    EXPECT_EQ(done.load(), 50);
    EXPECT_TRUE(queue.isIdle());
}

TEST(GlobalQueueTest, DestructionFinishesQueuedWork)
{
    std::atomic<int> done{0};
    {
        GlobalQueue queue(2);
        for (int i = 0; i < 20; ++i) queue.async([&] { ++done; });
    }
    EXPECT_EQ(done.load(), 20);
}
