#pragma once

#include "platform/net/ReachabilityStatus.h"

#include <filesystem>
#include <set>
#include <string>

namespace net {

// Works out the device's network status from the kernel's routing tables and link folders:
// no default route over a running interface means not reachable; a default route over a
// wireless interface, or over any other wired one, counts as Wi-Fi; over a mobile-broadband
// (wwan) interface it counts as cellular. The roots can point at a fake tree in tests.
class LinkStatusProbe {
public:
    explicit LinkStatusProbe(std::filesystem::path procNet = "/proc/net",
                             std::filesystem::path sysClassNet = "/sys/class/net");

    ReachabilityStatus probe() const;
    // Interfaces that carry an IPv4 or IPv6 default route that is up and not a reject route.
    std::set<std::string> defaultRouteInterfaces() const;

private:
    enum class LinkKind { Wired, Wireless, Cellular };
    bool isRunning(const std::string& interface) const;
    LinkKind kindOf(const std::string& interface) const;

    std::filesystem::path m_procNet;
    std::filesystem::path m_sysClassNet;
};

} // namespace net
