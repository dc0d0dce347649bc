#pragma once

#include "platform/net/LinkStatusProbe.h"
#include "platform/net/ReachabilityStatus.h"

#include <functional>
#include <memory>
#include <optional>
#include <string>

namespace foundation {
class RunLoop;
}

namespace net {

class NetlinkWatcher;

// Watches whether the content server can be reached and reports it to one status callback,
// always asynchronously, on the main thread:
// - every startMonitoring() (a restart included) reports the current status once, to the
//   callback that was installed when it was called;
// - while monitoring, every change of the status is reported to the current callback.
// The status is, in order of precedence: the run-time switch forceStatus(); the status the
// app's configuration names (setConfiguredStatus); Wi-Fi when the content server
// (setServerURL) is on a loopback address, whatever the links say; else what the kernel's
// links and routes say (LinkStatusProbe), watched through netlink. The configuration is handed
// in by whoever reads it; the monitor reads no settings.
// Everything but construction runs on the main thread.
class ReachabilityMonitor {
public:
    using Status = ReachabilityStatus;
    using Handler = std::function<void(Status)>;

    static ReachabilityMonitor& shared();

    explicit ReachabilityMonitor(LinkStatusProbe probe = LinkStatusProbe());
    ~ReachabilityMonitor();
    ReachabilityMonitor(const ReachabilityMonitor&) = delete;
    ReachabilityMonitor& operator=(const ReachabilityMonitor&) = delete;

    void setStatusChangeHandler(Handler handler);
    void startMonitoring();
    void stopMonitoring();
    bool isMonitoring() const;

    // The status last reported (Unknown before the first report).
    Status status() const;
    // The status as it is right now.
    Status currentStatus() const;

    // The status the configuration names in place of the links (nothing: the links decide).
    void setConfiguredStatus(std::optional<Status> status);
    // The content server the app talks to.
    void setServerURL(const std::string& url);

    // Pins the status (nothing: back to the configuration and the links). A change is reported.
    void forceStatus(std::optional<Status> status);
    std::optional<Status> forcedStatus() const;

private:
    struct State;
    std::shared_ptr<State> m_state;
    std::unique_ptr<NetlinkWatcher> m_watcher;
};

} // namespace net
