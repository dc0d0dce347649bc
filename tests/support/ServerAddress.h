#pragma once

#include "frame/LKSettingKeys.h"
#include "platform/foundation/Settings.h"
#include "platform/net/ReachabilityMonitor.h"

#include <string>

namespace testsupport {

// Points the app at a test's server as its start-up would: the address the screens build their
// URLs from, and the server the reachability monitor judges (on loopback: reachable by Wi-Fi).
inline void pointAtServer(const std::string& baseURL)
{
    foundation::Settings::shared().set(LKSettingKeys::kServerBaseURL, baseURL);
    net::ReachabilityMonitor::shared().setServerURL(baseURL);
}

} // namespace testsupport
