#include "platform/foundation/Timer.h"

#include "platform/foundation/RunLoop.h"

#include <algorithm>

namespace foundation {

namespace {
// A repeating timer needs a positive interval, or it would fire forever at one instant.
constexpr double kMinimumInterval = 0.0001;
} // namespace

Timer::Timer(double interval, bool repeats, Callback callback, RunLoopMode mode)
    : m_interval(std::max(interval, repeats ? kMinimumInterval : 0.0)), m_repeats(repeats),
      m_callback(std::move(callback)), m_mode(mode)
{
}

std::shared_ptr<Timer> Timer::scheduled(double interval, bool repeats, Callback callback, RunLoopMode mode)
{
    std::shared_ptr<Timer> timer(new Timer(interval, repeats, std::move(callback), mode));
    timer->m_fireDate = RunLoop::main().now() + timer->m_interval;
    RunLoop::main().addTimer(timer);
    return timer;
}

void Timer::invalidate()
{
    if (!m_valid) return;
    m_valid = false;
    RunLoop::main().removeTimer(this);
    // Dropping the callback releases whatever it kept alive (a repeating timer keeps its target).
    Callback released = std::move(m_callback);
    m_callback = nullptr;
}

void Timer::setFireDate(double t)
{
    m_fireDate = t;
}

void Timer::fire()
{
    if (!m_valid) return;
    auto keepAlive = shared_from_this();
    if (m_repeats) {
        m_fireDate += m_interval;
    } else {
        m_valid = false;
        RunLoop::main().removeTimer(this);
    }
    Callback callback = m_callback;
    if (!m_repeats) m_callback = nullptr;
    if (callback) callback(*this);
}

} // namespace foundation
