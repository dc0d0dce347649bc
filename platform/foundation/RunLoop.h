#pragma once

#include "platform/foundation/Clock.h"
#include "platform/foundation/RunLoopMode.h"

#include <condition_variable>
#include <cstdint>
#include <deque>
#include <functional>
#include <memory>
#include <mutex>
#include <thread>
#include <vector>

namespace foundation {

class Timer;

// The main thread's run loop: a task queue (safe to post to from any thread), delayed
// calls, timers with modes, all on one clock. The main thread is the thread that starts
// the process, fixed before the program's entry runs; isMainThread() compares with it.
class RunLoop {
public:
    using Task = std::function<void()>;

    static RunLoop& main();
    static bool isMainThread();

    // Posts a task; thread-safe. Tasks run in the order they were posted.
    void post(Task task);
    // Runs the task after `delay` seconds of the run loop's clock (a main-queue delayed call).
    void postDelayed(double delay, Task task);

    void addTimer(const std::shared_ptr<Timer>& timer);
    void removeTimer(const Timer* timer);

    // The mode the loop is running in; a scroll view switches to Tracking while it tracks a drag.
    RunLoopMode currentMode() const { return m_mode; }
    void setCurrentMode(RunLoopMode mode) { m_mode = mode; }

    const Clock& clock() const { return *m_clock; }
    double now() const { return m_clock->now(); }
    // Replaces the clock with a manual one starting at 0 (tests); returns it.
    ManualClock& useManualClock();
    void useSteadyClock();

    // Runs queued tasks and everything due now. Returns true when anything ran.
    bool runPending();
    // Waits up to `maxWait` seconds (real time) for work, then runs what is due.
    // With a manual clock only posted tasks end the wait.
    bool runOnce(double maxWait);
    // Runs until stop() is called.
    void run();
    void stop();
    // Runs until `done` is true or `timeout` seconds of real time passed. For tests that wait on I/O.
    bool runUntil(const std::function<bool()>& done, double timeout);

    // Manual clock only: moves time forward by `seconds`, running every timer and delayed
    // call that falls due on the way, in time order (re-armed timers included), and the
    // tasks they post.
    void advance(double seconds);

    // The earliest pending deadline in clock time, or a negative value when there is none.
    double nextDeadline() const;
    // Pending work: queued tasks, delayed calls and valid timers.
    bool hasQueuedTasks() const;
    std::size_t delayedCallCount() const;

    // Called (from any thread) whenever a task is posted, so a window host blocked in its
    // own event wait can wake up.
    void setWakeHandler(std::function<void()> handler);

    // Drops every queued task, delayed call and timer (between tests).
    void reset();

private:
    RunLoop();
    struct Delayed {
        double due;
        std::uint64_t seq;
        Task task;
    };
    bool runQueuedTasks();
    bool runDue();
    bool timerRunsInMode(const Timer& timer) const;
    void wake();

    std::unique_ptr<Clock> m_clock;
    RunLoopMode m_mode = RunLoopMode::Default;
    mutable std::mutex m_mutex;
    std::condition_variable m_cv;
    std::deque<Task> m_tasks;
    std::vector<Delayed> m_delayed;
    std::vector<std::shared_ptr<Timer>> m_timers;
    std::uint64_t m_seq = 0;
    bool m_stopped = false;
    std::function<void()> m_wakeHandler;
};

// Debug builds check that UI and store code runs on the main thread.
#ifndef NDEBUG
#define LK_ASSERT_MAIN_THREAD() ::foundation::assertMainThread(__func__)
#else
#define LK_ASSERT_MAIN_THREAD() ((void)0)
#endif
void assertMainThread(const char* where);

} // namespace foundation
