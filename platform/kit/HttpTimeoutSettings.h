#pragma once

#include "platform/foundation/SettingKey.h"
#include "platform/net/HttpClient.h"

namespace kit {

// The HTTP limits the settings ask for, as the options every client of the process is made
// with. A value that is not a number >= 0 keeps the built-in default.
class HttpTimeoutSettings {
public:
    // Seconds to connect, bytes per second below which a transfer counts as stalled, seconds it
    // may stall, and seconds a whole request may take.
    static constexpr foundation::SettingKey kHttpConnectTimeout{"httpConnectTimeout", "10"};
    static constexpr foundation::SettingKey kHttpLowSpeedLimit{"httpLowSpeedLimit", "1"};
    static constexpr foundation::SettingKey kHttpLowSpeedTime{"httpLowSpeedTime", "15"};
    static constexpr foundation::SettingKey kHttpTotalTimeout{"httpTotalTimeout", "60"};

    static net::HttpTimeouts current();
};

} // namespace kit
