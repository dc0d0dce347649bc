#pragma once

#include <functional>
#include <thread>

namespace net {

// Listens on a NETLINK_ROUTE socket for changes of links, addresses and routes, and calls
// `onChange` on its own thread once per burst of kernel messages. Where the socket cannot be
// opened (a sandbox without netlink) it stays idle and isWatching() is false.
class NetlinkWatcher {
public:
    explicit NetlinkWatcher(std::function<void()> onChange);
    ~NetlinkWatcher();
    NetlinkWatcher(const NetlinkWatcher&) = delete;
    NetlinkWatcher& operator=(const NetlinkWatcher&) = delete;

    bool isWatching() const { return m_socket >= 0; }

private:
    void run();
    bool drain();

    const std::function<void()> m_onChange;
    int m_socket = -1;
    int m_stopEvent = -1;
    std::thread m_thread;
};

} // namespace net
