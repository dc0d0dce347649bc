/*
 * Opens a nonblocking route-netlink socket subscribed to the link, address and route groups, plus
 * an eventfd used as a stop signal. A thread polls both descriptors. Each wakeup on the socket
 * drains every queued message and then calls the callback once. A write to the eventfd makes the
 * thread return, so the destructor can join it. If either descriptor cannot be created, no thread
 * is started.
 */
#include "platform/net/NetlinkWatcher.h"

#include "platform/foundation/Log.h"

#include <cerrno>
#include <cstring>
#include <linux/netlink.h>
#include <linux/rtnetlink.h>
#include <poll.h>
#include <sys/eventfd.h>
#include <sys/socket.h>
#include <unistd.h>

namespace net {

NetlinkWatcher::NetlinkWatcher(std::function<void()> onChange) : m_onChange(std::move(onChange))
{
    m_socket = ::socket(AF_NETLINK, SOCK_RAW | SOCK_CLOEXEC | SOCK_NONBLOCK, NETLINK_ROUTE);
    if (m_socket >= 0) {
        sockaddr_nl address{};
        address.nl_family = AF_NETLINK;
        address.nl_groups = RTMGRP_LINK | RTMGRP_IPV4_IFADDR | RTMGRP_IPV6_IFADDR | RTMGRP_IPV4_ROUTE |
                            RTMGRP_IPV6_ROUTE;
        // Without a bind the socket receives no group messages, so a failed bind is treated like a
        // failed open.
        if (::bind(m_socket, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0) {
            ::close(m_socket);
            m_socket = -1;
        }
    }
    if (m_socket < 0) {
        foundation::Log::format("reachability: cannot watch the network links (%s)", std::strerror(errno));
        return;
    }
    m_stopEvent = ::eventfd(0, EFD_CLOEXEC | EFD_NONBLOCK);
    if (m_stopEvent < 0) {
        ::close(m_socket);
        m_socket = -1;
        return;
    }
    // The thread starts last, once both descriptors are valid, because run() polls them from its
    // first iteration.
    m_thread = std::thread([this] { run(); });
}

NetlinkWatcher::~NetlinkWatcher()
{
    if (m_thread.joinable()) {
        // Any nonzero count written to the eventfd makes it readable, which wakes the poll in
        // run().
        std::uint64_t one = 1;
        [[maybe_unused]] auto written = ::write(m_stopEvent, &one, sizeof one);
        m_thread.join();
    }
    // The descriptors are closed only after the join, so the thread never polls a closed
    // descriptor.
    if (m_socket >= 0) ::close(m_socket);
    if (m_stopEvent >= 0) ::close(m_stopEvent);
}

// Reads every queued message; true when any arrived or the kernel dropped some (which also
// means the state may have changed).
bool NetlinkWatcher::drain()
{
    bool changed = false;
    // Message contents are discarded; only the fact that messages arrived matters, because the
    // callback re-reads the state itself.
    alignas(nlmsghdr) char buffer[8192];
    for (;;) {
        ssize_t n = ::recv(m_socket, buffer, sizeof buffer, 0);
        if (n > 0) {
            changed = true;
            continue;
        }
        if (n < 0 && errno == EINTR) continue;
        if (n < 0 && errno == ENOBUFS) {
            changed = true;
            continue;
        }
        // EAGAIN on the empty nonblocking socket, a zero return or any other error ends the drain.
        return changed;
    }
}

void NetlinkWatcher::run()
{
    for (;;) {
        pollfd fds[2] = {{m_socket, POLLIN, 0}, {m_stopEvent, POLLIN, 0}};
        int ready = ::poll(fds, 2, -1);
        if (ready < 0) {
            if (errno == EINTR) continue;
            return;
        }
        // The stop event is checked before the socket, so a stop request wins over pending
        // messages.
        if (fds[1].revents) return;
        if (fds[0].revents & POLLNVAL) return;
        // POLLERR is an overrun (ENOBUFS): messages were lost, so the state is re-read as well.
        if (drain()) m_onChange();
    }
}

} // namespace net
