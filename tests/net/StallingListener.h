#pragma once

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <string>

namespace testnet {

// A server that takes connections and never answers: a socket listening on 127.0.0.1 whose
// connections the kernel completes while nobody ever reads or writes them.
class StallingListener {
public:
    StallingListener()
    {
        m_fd = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
        sockaddr_in address{};
        address.sin_family = AF_INET;
        address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        socklen_t length = sizeof address;
        if (m_fd < 0 || ::bind(m_fd, reinterpret_cast<sockaddr*>(&address), length) != 0 ||
            ::listen(m_fd, kBacklog) != 0 || ::getsockname(m_fd, reinterpret_cast<sockaddr*>(&address), &length) != 0)
            return;
        m_port = ntohs(address.sin_port);
    }
    ~StallingListener()
    {
        if (m_fd >= 0) ::close(m_fd);
    }
    StallingListener(const StallingListener&) = delete;
    StallingListener& operator=(const StallingListener&) = delete;

    int port() const { return m_port; }
    std::string url(const std::string& path) const { return "http://127.0.0.1:" + std::to_string(m_port) + path; }

private:
    static constexpr int kBacklog = 64;
    int m_fd = -1;
    int m_port = 0;
};

} // namespace testnet
