#pragma once

#include <httplib.h>

namespace contentserver {

// Ends the connection a request came in on without sending anything, as a crashed or overloaded
// server would. The HTTP library does not hand its handlers the socket, so the socket is found by
// the two port numbers of the request among the process's open descriptors.
class ConnectionCloser {
public:
    // True when the connection was found and shut down.
    static bool closeWithoutAnswer(const httplib::Request& request);
    // Ends every connection a server on this loopback port has accepted, so that a stopping
    // server need not wait for idle kept-alive connections to time out.
    static void closeAllConnections(int localPort);
};

} // namespace contentserver
