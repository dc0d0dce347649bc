#pragma once

#include <httplib.h>

namespace contentserver {

// The HTTP library's server, bound to the loopback address only, with a longer accept queue than the
// library's default of five, since a reader opening a chapter asks for dozens of pages at once.
class HttpListener : public httplib::Server {
public:
    HttpListener();

    // Binds 127.0.0.1 at the port (0: any free port); the bound port, or -1 when it cannot bind.
    int bindLoopback(int port);
};

} // namespace contentserver
