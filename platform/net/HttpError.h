#pragma once

#include <string>

namespace net {

// Why a fetch failed. `statusCode` is the server's status when an answer arrived (0 otherwise).
struct HttpError {
    enum class Kind {
        InvalidURL,   // the text does not form an http(s) URL
        Transport,    // connection, resolution, TLS, dropped connection, ...
        Status,       // status outside 200-299
        ContentType,  // the answer's content type is not an acceptable one
        Parse,        // the body is not JSON (or not a JSON object or array)
        TooLarge,     // the body passed the client's size limit
        Timeout,      // no connection, no answer or too slow a body within the client's timeouts
    };

    Kind kind = Kind::Transport;
    int statusCode = 0;
    std::string url;
    std::string message;

    static const char* kindName(Kind kind);
    // "status: 404 Not Found (http://...)": for logs and for tests' failure messages.
    std::string description() const;
};

} // namespace net
