/*
 * Keeps the monitor's data in a shared State. The watcher callback and the tasks posted to the
 * main run loop reach it only through weak pointers, so a task that runs after the monitor is gone
 * does nothing. The watcher thread never evaluates the status; it only posts a change check. That
 * check, on the main thread, compares a fresh evaluation with the last reported status.
 * startMonitoring creates the watcher once and posts one unconditional report.
 */
#include "platform/net/ReachabilityMonitor.h"

#include "platform/foundation/Environment.h"
#include "platform/foundation/RunLoop.h"
#include "platform/net/NetlinkWatcher.h"
#include "platform/net/URL.h"

namespace net {

// Main-thread state. The netlink thread and posted tasks hold it only weakly.
struct ReachabilityMonitor::State {
    LinkStatusProbe probe;
    foundation::RunLoop* runLoop = nullptr;
    Handler handler;
    std::optional<Status> forced;
    std::optional<Status> configured;
    bool serverIsLoopback = false;
    Status lastReported = Status::Unknown;
    bool monitoring = false;

    // Follows the precedence: forced, then configured, then a loopback server, then a live probe
    // of the kernel tables.
    Status evaluate() const
    {
        if (forced) return *forced;
        if (configured) return *configured;
        if (serverIsLoopback) return Status::ReachableViaWiFi;
        return probe.probe();
    }

    void report(const Handler& to)
    {
        // lastReported is updated even when there is no callback, so status() reflects every
        // report.
        lastReported = evaluate();
        if (to) to(lastReported);
    }

    void reportIfChanged()
    {
        // A check that runs while monitoring is stopped is dropped, and an unchanged status
        // produces no callback.
        if (!monitoring || evaluate() == lastReported) return;
        Handler current = handler; // the callback may install another one
        report(current);
    }

    static void postChangeCheck(const std::weak_ptr<State>& weak, foundation::RunLoop& runLoop)
    {
        runLoop.post([weak] {
            if (auto state = weak.lock()) state->reportIfChanged();
        });
    }
};

ReachabilityMonitor& ReachabilityMonitor::shared()
{
    return *foundation::Environment::current().service<ReachabilityMonitor>();
}

ReachabilityMonitor::ReachabilityMonitor(LinkStatusProbe probe) : m_state(std::make_shared<State>())
{
    m_state->probe = std::move(probe);
    m_state->runLoop = &foundation::RunLoop::main();
}

ReachabilityMonitor::~ReachabilityMonitor()
{
    // Joining the watcher's thread first ensures that no further change check is posted once the
    // monitor is gone.
    m_watcher.reset();
}

void ReachabilityMonitor::setStatusChangeHandler(Handler handler)
{
    m_state->handler = std::move(handler);
}

void ReachabilityMonitor::startMonitoring()
{
    m_state->monitoring = true;
    if (!m_watcher) {
        std::weak_ptr<State> weak = m_state;
        foundation::RunLoop* runLoop = m_state->runLoop;
        // The callback runs on the watcher thread, so it captures the run loop pointer and only a
        // weak State, which does not extend State's lifetime.
        m_watcher = std::make_unique<NetlinkWatcher>([weak, runLoop] { State::postChangeCheck(weak, *runLoop); });
    }
    std::weak_ptr<State> weak = m_state;
    // The handler is captured now, so the report goes to the callback installed at this call even
    // if another one is set before the task runs; if none was installed, the callback current at
    // run time is used.
    m_state->runLoop->post([weak, handler = m_state->handler] {
        if (auto state = weak.lock()) state->report(handler ? handler : state->handler);
    });
}

void ReachabilityMonitor::stopMonitoring()
{
    m_state->monitoring = false;
}

bool ReachabilityMonitor::isMonitoring() const
{
    return m_state->monitoring;
}

ReachabilityStatus ReachabilityMonitor::status() const
{
    return m_state->lastReported;
}

ReachabilityStatus ReachabilityMonitor::currentStatus() const
{
    return m_state->evaluate();
}

void ReachabilityMonitor::setConfiguredStatus(std::optional<Status> status)
{
    m_state->configured = status;
}

void ReachabilityMonitor::setServerURL(const std::string& url)
{
    auto server = URL::fromString(url);
    // A URL that does not parse turns the loopback shortcut off.
    m_state->serverIsLoopback = server && server->isLoopback();
}

void ReachabilityMonitor::forceStatus(std::optional<Status> status)
{
    m_state->forced = status;
    // The change is reported only if monitoring is on and the new evaluation differs from the last
    // report.
    State::postChangeCheck(m_state, *m_state->runLoop);
}

std::optional<ReachabilityStatus> ReachabilityMonitor::forcedStatus() const
{
    return m_state->forced;
}

} // namespace net
