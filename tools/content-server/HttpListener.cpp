#include "tools/content-server/HttpListener.h"

#include <sys/socket.h>

namespace contentserver {

namespace {

constexpr std::size_t kWorkerThreads = 16;
constexpr int kAcceptQueue = 128;
constexpr std::size_t kKeepAliveRequests = 1000;
constexpr time_t kKeepAliveSeconds = 1;

} // namespace

HttpListener::HttpListener()
{
    new_task_queue = [] { return new httplib::ThreadPool(kWorkerThreads); };
    // Connections stay open for the next request, as a reader asks for page after page; an idle
    // one holds up stop() until its short keep-alive time ends.
    set_keep_alive_max_count(kKeepAliveRequests);
    set_keep_alive_timeout(kKeepAliveSeconds);
    // The library's default also sets SO_REUSEPORT, which would let a second server share a port
    // that is taken and split the requests between the two; address reuse alone is what we want.
    set_socket_options([](socket_t sock) {
        int yes = 1;
        setsockopt(sock, SOL_SOCKET, SO_REUSEADDR, &yes, sizeof yes);
    });
    // Without it a small compressed answer waits for the client's delayed acknowledgement
    // (about 40 ms a request); accepted sockets inherit the option from the listening one.
    set_tcp_nodelay(true);
}

int HttpListener::bindLoopback(int port)
{
    int bound = port == 0 ? bind_to_any_port("127.0.0.1") : (bind_to_port("127.0.0.1", port) ? port : -1);
    if (bound > 0)
        ::listen(svr_sock_, kAcceptQueue);
    return bound;
}

} // namespace contentserver
