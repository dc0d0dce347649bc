/*
 * Maps reachability statuses to and from the words wifi, cellular, offline and unknown; the two
 * functions invert each other for every enumerator.
 */
#include "platform/net/ReachabilityStatus.h"

namespace net {

std::optional<ReachabilityStatus> reachabilityStatusFromText(std::string_view text)
{
    if (text == "wifi") return ReachabilityStatus::ReachableViaWiFi;
    if (text == "cellular") return ReachabilityStatus::ReachableViaWWAN;
    if (text == "offline") return ReachabilityStatus::NotReachable;
    if (text == "unknown") return ReachabilityStatus::Unknown;
    return std::nullopt;
}

const char* reachabilityStatusText(ReachabilityStatus status)
{
    switch (status) {
    case ReachabilityStatus::ReachableViaWiFi: return "wifi";
    case ReachabilityStatus::ReachableViaWWAN: return "cellular";
    case ReachabilityStatus::NotReachable: return "offline";
    case ReachabilityStatus::Unknown: return "unknown";
    }
    // Reached only for a value outside the enumerators, such as one made by casting an integer.
    return "unknown";
}

} // namespace net
