/*
 * Decides reachability from the kernel's tables. It reads the IPv4 and IPv6 route tables under the
 * proc root for default routes that are up and not reject routes. For each such interface it
 * checks operstate under the sys root and classifies the link as wireless, cellular or wired from
 * its folder and name. probe() walks the interfaces in set order and returns Wi-Fi at the first
 * running non-cellular one, cellular if only cellular ones run, and not reachable otherwise. The
 * files are read again on every call.
 */
#include "platform/net/LinkStatusProbe.h"

#include "platform/foundation/FileUtil.h"

#include <sstream>
#include <vector>

namespace net {

namespace fs = std::filesystem;

namespace {

constexpr unsigned long kRouteUp = 0x0001;
constexpr unsigned long kRouteReject = 0x0200;

// Splits text into whitespace-separated fields per line and skips blank lines, so table rows can
// be indexed by column.
std::vector<std::vector<std::string>> fieldsByLine(const std::string& text)
{
    std::vector<std::vector<std::string>> lines;
    std::istringstream in(text);
    std::string line;
    while (std::getline(in, line)) {
        std::istringstream words(line);
        std::vector<std::string> fields;
        for (std::string word; words >> word;) fields.push_back(word);
        if (!fields.empty()) lines.push_back(std::move(fields));
    }
    return lines;
}

// Unparsable text reads as 0, which clears every flag, so a malformed row never counts as an up
// route.
unsigned long hexValue(const std::string& text)
{
    try {
        return std::stoul(text, nullptr, 16);
    } catch (const std::exception&) {
        return 0;
    }
}

bool isAllZero(const std::string& hex)
{
    // Default destinations and masks are written as runs of zeros such as "00000000"; an empty
    // field does not count as all zero.
    return !hex.empty() && hex.find_first_not_of('0') == std::string::npos;
}

} // namespace

LinkStatusProbe::LinkStatusProbe(fs::path procNet, fs::path sysClassNet)
    : m_procNet(std::move(procNet)), m_sysClassNet(std::move(sysClassNet))
{
}

std::set<std::string> LinkStatusProbe::defaultRouteInterfaces() const
{
    std::set<std::string> interfaces;
    // IPv4: Iface Destination Gateway Flags RefCnt Use Metric Mask ...
    for (const auto& f : fieldsByLine(foundation::readFile(m_procNet / "route").value_or(""))) {
        // Skips short rows and the header row, whose first field is Iface.
        if (f.size() < 8 || f[0] == "Iface") continue;
        unsigned long flags = hexValue(f[3]);
        // A default route has destination 0 and mask 0; for example, flags "0003" has the up bit
        // set and the reject bit clear, so the row counts.
        if (isAllZero(f[1]) && isAllZero(f[7]) && (flags & kRouteUp) && !(flags & kRouteReject))
            interfaces.insert(f[0]);
    }
    // IPv6: destination, prefix length, source, source prefix, next hop, metric, refs, use, flags, device.
    for (const auto& f : fieldsByLine(foundation::readFile(m_procNet / "ipv6_route").value_or(""))) {
        // The IPv6 table has no header row, so only the field count filters rows here.
        if (f.size() < 10) continue;
        unsigned long flags = hexValue(f[8]);
        // The prefix length is hex, so "00" together with an all-zero destination means ::/0, the
        // IPv6 default route.
        if (isAllZero(f[0]) && hexValue(f[1]) == 0 && (flags & kRouteUp) && !(flags & kRouteReject))
            interfaces.insert(f[9]);
    }
    // Loopback never leads off the device, even when a default route names it.
    interfaces.erase("lo");
    return interfaces;
}

bool LinkStatusProbe::isRunning(const std::string& interface) const
{
    auto state = foundation::readFile(m_sysClassNet / interface / "operstate");
    if (!state) return true; // no link folder to ask: trust the route
    // Only the first line counts, which drops any trailing newline.
    std::string word = state->substr(0, state->find('\n'));
    // Tunnels and point-to-point links report "unknown" while they carry traffic.
    return word == "up" || word == "unknown";
}

LinkStatusProbe::LinkKind LinkStatusProbe::kindOf(const std::string& interface) const
{
    std::error_code ec;
    fs::path folder = m_sysClassNet / interface;
    // Either entry in the link folder marks a wireless device; exists() reports false when it
    // fails, so errors read as absent.
    if (fs::exists(folder / "wireless", ec) || fs::exists(folder / "phy80211", ec)) return LinkKind::Wireless;
    auto uevent = foundation::readFile(folder / "uevent").value_or("");
    // Cellular is recognised by the uevent device type or by a "wwan" or "rmnet" name prefix;
    // anything else is wired.
    if (uevent.find("DEVTYPE=wwan") != std::string::npos || interface.rfind("wwan", 0) == 0 ||
        interface.rfind("rmnet", 0) == 0)
        return LinkKind::Cellular;
    return LinkKind::Wired;
}

ReachabilityStatus LinkStatusProbe::probe() const
{
    bool cellular = false;
    for (const auto& interface : defaultRouteInterfaces()) {
        if (!isRunning(interface)) continue;
        // A running non-cellular link wins at once, so a device with both Wi-Fi and a modem
        // reports Wi-Fi.
        if (kindOf(interface) != LinkKind::Cellular) return ReachabilityStatus::ReachableViaWiFi;
        cellular = true;
    }
    return cellular ? ReachabilityStatus::ReachableViaWWAN : ReachabilityStatus::NotReachable;
}

} // namespace net
