#pragma once

#include "platform/net/HttpClient.h"

namespace kit {

// The HTTP limits the settings ask for, as the options every client of the process is made
// with. A value that is not a number >= 0 keeps the built-in default.
class HttpTimeoutSettings {
public:
    static net::HttpTimeouts current();
};

} // namespace kit
