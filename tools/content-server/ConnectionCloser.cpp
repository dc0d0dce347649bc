#include "tools/content-server/ConnectionCloser.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>

#include <filesystem>
#include <string>
#include <system_error>

namespace contentserver {

namespace {

int portOf(const sockaddr_storage& address)
{
    if (address.ss_family == AF_INET)
        return ntohs(reinterpret_cast<const sockaddr_in&>(address).sin_port);
    if (address.ss_family == AF_INET6)
        return ntohs(reinterpret_cast<const sockaddr_in6&>(address).sin6_port);
    return -1;
}

// Whether the descriptor is the server's side of a connection on `localPort`, coming from
// `remotePort` when that is not negative.
bool isConnection(int fd, int localPort, int remotePort)
{
    sockaddr_storage local {};
    sockaddr_storage peer {};
    socklen_t localLength = sizeof local;
    socklen_t peerLength = sizeof peer;
    if (getsockname(fd, reinterpret_cast<sockaddr*>(&local), &localLength) != 0)
        return false;
    if (getpeername(fd, reinterpret_cast<sockaddr*>(&peer), &peerLength) != 0)
        return false;
    // Both ends live in this process when a test talks to its own server, so both ports must match
    // the server's side of the connection, not the client's mirror image of it.
    return portOf(local) == localPort && (remotePort < 0 || portOf(peer) == remotePort);
}

// Shuts down the connections found, the first one only when `all` is false; how many it found.
// Shut down rather than closed: the library still owns the descriptors and closes them itself.
int shutDownConnections(int localPort, int remotePort, bool all)
{
    int found = 0;
    std::error_code error;
    std::filesystem::directory_iterator end;
    for (std::filesystem::directory_iterator it("/proc/self/fd", error); !error && it != end; it.increment(error)) {
        int fd = -1;
        try {
            fd = std::stoi(it->path().filename().string());
        } catch (const std::exception&) {
            continue;
        }
        if (isConnection(fd, localPort, remotePort)) {
            ::shutdown(fd, SHUT_RDWR);
            if (++found == 1 && !all)
                break;
        }
    }
    return found;
}

} // namespace

bool ConnectionCloser::closeWithoutAnswer(const httplib::Request& request)
{
    return shutDownConnections(request.local_port, request.remote_port, false) > 0;
}

void ConnectionCloser::closeAllConnections(int localPort)
{
    shutDownConnections(localPort, -1, true);
}

} // namespace contentserver
