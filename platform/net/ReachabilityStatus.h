#pragma once

#include <optional>
#include <string_view>

namespace net {

// The network status values the app's request layer switches on.
enum class ReachabilityStatus : int {
    Unknown = -1,
    NotReachable = 0,
    ReachableViaWWAN = 1,
    ReachableViaWiFi = 2,
};

// "wifi", "cellular", "offline", "unknown" (the forcing setting's words); nothing for any other text.
std::optional<ReachabilityStatus> reachabilityStatusFromText(std::string_view text);
const char* reachabilityStatusText(ReachabilityStatus status);

} // namespace net
