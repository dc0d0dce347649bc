/*
 * Keeps three kinds of main-thread work behind one mutex: posted tasks in a deque, delayed calls
 * with a due time, and shared timers. runPending drains posted tasks and then has runDue fire due
 * items in due-time order, running the tasks each one posts before the next. runOnce waits on the
 * condition variable up to the nearest deadline, and run, runUntil and advance loop over these.
 * Tasks and timer callbacks are called with the lock released, so they may post, schedule or
 * remove timers. The clock can be swapped for a manual one, which advance steps from deadline to
 * deadline.
 */
#include "platform/foundation/RunLoop.h"

#include "platform/foundation/Log.h"
#include "platform/foundation/Timer.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdlib>

namespace foundation {

namespace {

// Static initialisation runs on the process's main thread, before main().
const std::thread::id kMainThreadId = std::this_thread::get_id();

// A due item: a delayed call or a timer, ordered by due time, then by scheduling order.
struct DueItem {
    double due;
    std::uint64_t seq;
    std::function<void()> task;
    std::shared_ptr<Timer> timer;
};

} // namespace

RunLoop::RunLoop() : m_clock(std::make_unique<SteadyClock>()) {}

RunLoop& RunLoop::main()
{
    // Never destroyed: background threads may still post while the process exits.
    static RunLoop* loop = new RunLoop();
    return *loop;
}

bool RunLoop::isMainThread()
{
    return std::this_thread::get_id() == kMainThreadId;
}

void assertMainThread(const char* where)
{
    if (!RunLoop::isMainThread()) {
        // Logs the caller's name, then aborts the process.
        Log::format("%s must run on the main thread", where);
        std::abort();
    }
}

void RunLoop::post(Task task)
{
    std::function<void()> wakeHandler;
    {
        std::lock_guard lock(m_mutex);
        m_tasks.push_back(std::move(task));
        wakeHandler = m_wakeHandler;
    }
    // The wake handler is copied under the lock and called outside it, so a handler that posts
    // does not block on m_mutex.
    m_cv.notify_all();
    if (wakeHandler) wakeHandler();
}

void RunLoop::postDelayed(double delay, Task task)
{
    {
        std::lock_guard lock(m_mutex);
        // A negative delay counts as 0, so the call is due at once.
        m_delayed.push_back({m_clock->now() + std::max(delay, 0.0), m_seq++, std::move(task)});
    }
    wake();
}

void RunLoop::addTimer(const std::shared_ptr<Timer>& timer)
{
    {
        std::lock_guard lock(m_mutex);
        m_timers.push_back(timer);
    }
    wake();
}

void RunLoop::removeTimer(const Timer* timer)
{
    std::shared_ptr<Timer> removed; // released outside the lock
    // Declared after removed, the lock is released first, so a Timer whose last owner was this
    // list is destroyed outside it.
    std::lock_guard lock(m_mutex);
    auto it = std::find_if(m_timers.begin(), m_timers.end(), [&](auto& t) { return t.get() == timer; });
    if (it != m_timers.end()) {
        removed = std::move(*it);
        m_timers.erase(it);
    }
}

void RunLoop::wake()
{
    std::function<void()> wakeHandler;
    {
        std::lock_guard lock(m_mutex);
        wakeHandler = m_wakeHandler;
    }
    m_cv.notify_all();
    if (wakeHandler) wakeHandler();
}

ManualClock& RunLoop::useManualClock()
{
    auto clock = std::make_unique<ManualClock>();
    ManualClock& ref = *clock;
    std::lock_guard lock(m_mutex);
    m_clock = std::move(clock);
    // The reference stays valid until useManualClock or useSteadyClock replaces the clock again.
    return ref;
}

void RunLoop::useSteadyClock()
{
    std::lock_guard lock(m_mutex);
    m_clock = std::make_unique<SteadyClock>();
}

bool RunLoop::timerRunsInMode(const Timer& timer) const
{
    // For example, a Default timer is skipped while the mode is Tracking, but a Common one fires.
    return timer.mode() == RunLoopMode::Common || timer.mode() == m_mode;
}

bool RunLoop::runQueuedTasks()
{
    std::deque<Task> batch;
    {
        std::lock_guard lock(m_mutex);
        // Taking the whole queue at once means tasks posted while the batch runs wait for the next
        // call, so a task that reposts itself cannot keep this loop going.
        batch.swap(m_tasks);
    }
    for (auto& task : batch) task();
    return !batch.empty();
}

bool RunLoop::runDue()
{
    bool ranAny = false;
    // Items scheduled while running that are already due run in the same pass, in order.
    for (;;) {
        std::vector<DueItem> due;
        {
            std::lock_guard lock(m_mutex);
            double now = m_clock->now();
            // Calls not yet due move to the front. The due tail, still in scheduling order, is
            // taken out of the list so each delayed call runs once.
            auto split = std::stable_partition(m_delayed.begin(), m_delayed.end(),
                                               [now](const Delayed& d) { return d.due > now; });
            for (auto it = split; it != m_delayed.end(); ++it) due.push_back({it->due, it->seq, std::move(it->task), {}});
            m_delayed.erase(split, m_delayed.end());
            std::uint64_t order = 0;
            for (auto& timer : m_timers) {
                if (timer->isValid() && timer->fireDate() <= now && timerRunsInMode(*timer))
                    due.push_back({timer->fireDate(), order++, {}, timer});
            }
        }
        if (due.empty()) return ranAny;
        // Stable sort by due time: items with equal times keep the order they were collected in,
        // with delayed calls before timers.
        std::stable_sort(due.begin(), due.end(), [](const DueItem& a, const DueItem& b) { return a.due < b.due; });
        for (auto& item : due) {
            if (item.timer) {
                item.timer->fire();
                // A repeating timer that fell far behind (a long drag in tracking mode) skips the
                // firings it missed rather than firing in a burst.
                double now = m_clock->now();
                if (item.timer->isValid() && item.timer->repeats() && item.timer->fireDate() <= now) {
                    // For example, interval 1, fire date 10 and now 13.5 give missed = floor(3.5)
                    // + 1 = 4, so the next fire date is 14, the first one after now.
                    double missed = std::floor((now - item.timer->fireDate()) / item.timer->interval()) + 1;
                    item.timer->setFireDate(item.timer->fireDate() + missed * item.timer->interval());
                }
            } else {
                item.task();
            }
            // Tasks posted by this item run before the next due item.
            runQueuedTasks();
        }
        ranAny = true;
    }
}

bool RunLoop::runPending()
{
    bool ran = runQueuedTasks();
    // runDue sits on the left of ||, so it is called even when queued tasks already ran.
    ran = runDue() || ran;
    return ran;
}

double RunLoop::nextDeadline() const
{
    std::lock_guard lock(m_mutex);
    double next = -1;
    auto consider = [&next](double t) {
        if (next < 0 || t < next) next = t;
    };
    for (auto& d : m_delayed) consider(d.due);
    for (auto& t : m_timers)
        if (t->isValid() && timerRunsInMode(*t)) consider(t->fireDate());
    return next;
}

bool RunLoop::hasQueuedTasks() const
{
    std::lock_guard lock(m_mutex);
    return !m_tasks.empty();
}

std::size_t RunLoop::delayedCallCount() const
{
    std::lock_guard lock(m_mutex);
    return m_delayed.size();
}

bool RunLoop::runOnce(double maxWait)
{
    // Pending work returns at once, without waiting.
    if (runPending()) return true;
    {
        std::unique_lock lock(m_mutex);
        double wait = std::max(maxWait, 0.0);
        // With a manual clock, deadlines do not shorten the wait, because manual time stands still
        // while waiting; only a post or stop ends it early.
        if (!m_clock->isManual()) {
            // nextDeadline takes m_mutex itself, so the lock is dropped around the call.
            lock.unlock();
            double next = nextDeadline();
            lock.lock();
            // For example, maxWait 1.0 and a timer due in 0.25 s give a 0.25 s wait, and a
            // deadline already past gives 0.
            if (next >= 0) wait = std::min(wait, std::max(next - m_clock->now(), 0.0));
        }
        m_cv.wait_for(lock, std::chrono::duration<double>(wait), [this] { return !m_tasks.empty() || m_stopped; });
    }
    return runPending();
}

void RunLoop::run()
{
    {
        std::lock_guard lock(m_mutex);
        m_stopped = false;
    }
    for (;;) {
        {
            std::lock_guard lock(m_mutex);
            if (m_stopped) break;
        }
        // Each wait is capped at 1 s; stop() ends it sooner through the m_stopped predicate.
        runOnce(1.0);
    }
}

void RunLoop::stop()
{
    {
        std::lock_guard lock(m_mutex);
        m_stopped = true;
    }
    wake();
}

bool RunLoop::runUntil(const std::function<bool()>& done, double timeout)
{
    // The timeout is real time from std::chrono::steady_clock, even when the loop runs on a manual
    // clock.
    auto deadline = std::chrono::steady_clock::now() + std::chrono::duration<double>(timeout);
    for (;;) {
        runPending();
        if (done()) return true;
        auto left = std::chrono::duration<double>(deadline - std::chrono::steady_clock::now()).count();
        if (left <= 0) return false;
        // Waits of at most 10 ms keep done checked often.
        runOnce(std::min(left, 0.01));
    }
}

void RunLoop::advance(double seconds)
{
    // Does nothing unless the clock is manual.
    auto* manual = dynamic_cast<ManualClock*>(m_clock.get());
    if (!manual) return;
    double target = manual->now() + std::max(seconds, 0.0);
    runPending();
    for (;;) {
        double next = nextDeadline();
        if (next < 0 || next > target) break;
        // Time moves to each deadline in turn and never backward, so each item runs with now at
        // its due time. For example, advance(5) from 0 with a delayed call at 3 runs it with time
        // at 3, then ends with time at 5.
        manual->setNow(std::max(next, manual->now()));
        runPending();
    }
    manual->setNow(target);
    runPending();
}

void RunLoop::setWakeHandler(std::function<void()> handler)
{
    std::lock_guard lock(m_mutex);
    m_wakeHandler = std::move(handler);
}

void RunLoop::reset()
{
    std::deque<Task> tasks;
    std::vector<Delayed> delayed;
    std::vector<std::shared_ptr<Timer>> timers;
    {
        std::lock_guard lock(m_mutex);
        tasks.swap(m_tasks);
        delayed.swap(m_delayed);
        timers.swap(m_timers);
        m_mode = RunLoopMode::Default;
        m_stopped = false;
    }
    // Timers are invalidated after being taken out and outside the lock, so an owner still holding
    // one sees it as no longer valid.
    for (auto& t : timers) t->invalidate();
}

} // namespace foundation
