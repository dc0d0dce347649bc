/*
 * Checks two layers of reachability: LinkStatusProbe, which reads route tables and per-interface
 * link files under a proc root and a sys root, and ReachabilityMonitor, which wraps a probe and
 * reports status to a handler. FakeNetTree builds both roots in a fresh temporary folder and hands
 * them to a probe through probe(). The probe cases are table-driven, each in its own tree. The
 * monitor fixture starts from one up wireless link carrying the IPv4 default route. Its tests
 * check that reports are posted to the main RunLoop and arrive only when runPending() drains it.
 */
#include "platform/foundation/RunLoop.h"
#include "platform/net/LinkStatusProbe.h"
#include "platform/net/ReachabilityMonitor.h"
#include "support/TestEnvironment.h"

#include <gtest/gtest.h>

#include <fstream>
#include <random>

namespace {

namespace fs = std::filesystem;
using Status = net::ReachabilityStatus;

// A fake /proc/net and /sys/class/net in a temporary folder.
class FakeNetTree {
public:
    FakeNetTree()
    {
        std::random_device rd;
        // Two random_device draws joined give the folder a name unlikely to clash with another
        // tree's, since each case builds and deletes its own.
        m_root = fs::temp_directory_path() / ("lumeko-net-" + std::to_string(rd()) + std::to_string(rd()));
        fs::create_directories(m_root / "proc");
        fs::create_directories(m_root / "sys");
        // The IPv4 table starts with a column header line, so route lines appended later sit below
        // it and a reader that skips the first line still sees them.
        write("proc/route", "Iface\tDestination\tGateway \tFlags\tRefCnt\tUse\tMetric\tMask\t\tMTU\tWindow\tIRTT\n");
        // The IPv6 table has no header; an empty file means no IPv6 routes rather than a missing
        // table.
        write("proc/ipv6_route", "");
    }
    ~FakeNetTree()
    {
        // The error_code overload reports failure through ec instead of throwing, so the
        // destructor does not throw even if the folder is already gone.
        std::error_code ec;
        fs::remove_all(m_root, ec);
    }

    // flags: 0003 = up + gateway.
    void addIPv4Route(const std::string& interface, const std::string& destination, const std::string& mask,
                      const std::string& flags = "0003")
    {
        // One tab-separated line in the header's column order: interface, destination, a fixed
        // gateway, flags, zero refcount and use, metric 100, mask, then zero MTU, window and IRTT.
        // Destination and mask are hex text, so kAny for both makes a default route.
        append("proc/route", interface + "\t" + destination + "\t0102A8C0\t" + flags + "\t0\t0\t100\t" + mask +
                                 "\t0\t0\t0\n");
    }
    void addIPv6Default(const std::string& interface, const std::string& flags = "00000003")
    {
        // Destination and source are 32 zero hex digits with prefix length 00, which makes a
        // default route; flags and the interface name are the last two fields.
        std::string zeros(32, '0');
        append("proc/ipv6_route", zeros + " 00 " + zeros + " 00 fe800000000000000000000000000001 00000400 00000001 "
                                  "00000000 " + flags + " " + interface + "\n");
    }
    // A link is a folder named after the interface holding operstate (the text plus a newline), an
    // optional wireless subfolder that marks it as Wi-Fi, and a uevent file, empty unless given.
    void addLink(const std::string& interface, const std::string& operstate, bool wireless = false,
                 const std::string& uevent = "")
    {
        fs::create_directories(m_root / "sys" / interface);
        write("sys/" + interface + "/operstate", operstate + "\n");
        if (wireless) fs::create_directories(m_root / "sys" / interface / "wireless");
        write("sys/" + interface + "/uevent", uevent);
    }
    net::LinkStatusProbe probe() const { return net::LinkStatusProbe(m_root / "proc", m_root / "sys"); }

private:
    // Each call opens and closes its own stream, so the text is on disk when the call returns;
    // write truncates, append adds at the end.
    void write(const std::string& file, const std::string& text) { std::ofstream(m_root / file) << text; }
    void append(const std::string& file, const std::string& text) { std::ofstream(m_root / file, std::ios::app) << text; }
    fs::path m_root;
};

// Eight hex zeros; used as both destination and mask it marks an IPv4 default route.
const std::string kAny = "00000000";

TEST(LinkStatusProbeTest, ClassifiesTheDefaultRoutesInterface)
{
    struct Case {
        const char* name;
        std::function<void(FakeNetTree&)> setUp;
        Status expected;
    };
    // Status has no wired value: an up non-cellular link (wired, wireless, or a tunnel in unknown
    // state) is expected as ReachableViaWiFi, and cellular is recognised by a wwan name or by
    // DEVTYPE=wwan in uevent.
    const std::vector<Case> cases = {
        {"no routes at all", [](FakeNetTree&) {}, Status::NotReachable},
        {"wired default route", [](FakeNetTree& t) { t.addLink("eth0", "up"); t.addIPv4Route("eth0", kAny, kAny); },
         Status::ReachableViaWiFi},
        {"wireless default route",
         [](FakeNetTree& t) { t.addLink("wlp2s0", "up", true); t.addIPv4Route("wlp2s0", kAny, kAny); },
         Status::ReachableViaWiFi},
        {"mobile broadband by name", [](FakeNetTree& t) { t.addLink("wwan0", "up"); t.addIPv4Route("wwan0", kAny, kAny); },
         Status::ReachableViaWWAN},
        {"mobile broadband by device type",
         [](FakeNetTree& t) { t.addLink("usb0", "up", false, "DEVTYPE=wwan\nINTERFACE=usb0\n"); t.addIPv4Route("usb0", kAny, kAny); },
         Status::ReachableViaWWAN},
        {"wired link down", [](FakeNetTree& t) { t.addLink("eth0", "down"); t.addIPv4Route("eth0", kAny, kAny); },
         Status::NotReachable},
        {"tunnel in unknown state", [](FakeNetTree& t) { t.addLink("tun0", "unknown"); t.addIPv4Route("tun0", kAny, kAny, "0001"); },
         Status::ReachableViaWiFi},
        {"only a subnet route", [](FakeNetTree& t) { t.addLink("eth0", "up"); t.addIPv4Route("eth0", "0000000A", "000000FF"); },
         Status::NotReachable},
        {"route not up", [](FakeNetTree& t) { t.addLink("eth0", "up"); t.addIPv4Route("eth0", kAny, kAny, "0002"); },
         Status::NotReachable},
        {"wired down, cellular up",
         [](FakeNetTree& t) {
             // Both links carry a default route; the down wired one is passed over and the
             // cellular one decides.
             t.addLink("eth0", "down"); t.addIPv4Route("eth0", kAny, kAny);
             t.addLink("wwan0", "up"); t.addIPv4Route("wwan0", kAny, kAny);
         },
         Status::ReachableViaWWAN},
        {"cellular and Wi-Fi", [](FakeNetTree& t) {
             // The wwan route is written first, yet Wi-Fi is expected, so Wi-Fi is preferred over
             // cellular rather than the first route line winning.
             t.addLink("wwan0", "up"); t.addIPv4Route("wwan0", kAny, kAny);
             t.addLink("wlan0", "up", true); t.addIPv4Route("wlan0", kAny, kAny);
         },
         Status::ReachableViaWiFi},
        {"IPv6-only Wi-Fi", [](FakeNetTree& t) { t.addLink("wlan0", "up", true); t.addIPv6Default("wlan0"); },
         Status::ReachableViaWiFi},
        {"IPv6 reject route on loopback", [](FakeNetTree& t) { t.addIPv6Default("lo", "00200200"); },
         Status::NotReachable},
    };
    for (const auto& c : cases) {
        // A fresh tree per case keeps one row's routes and links out of the next; the case name
        // goes into the failure message to tell which row failed.
        FakeNetTree tree;
        c.setUp(tree);
        EXPECT_EQ(tree.probe().probe(), c.expected) << c.name;
    }
}

class ReachabilityMonitorTest : public ::testing::Test {
protected:
    // Declared before m_tree and m_monitor, so it is constructed before them and destroyed after
    // them.
    testsupport::TestEnvironment m_environment;
    void SetUp() override
    {
        // A content server elsewhere than on this machine, so the links decide.
        m_tree.addLink("wlan0", "up", true);
        m_tree.addIPv4Route("wlan0", kAny, kAny);
        // The route and link are written before the monitor exists, so the links already say
        // ReachableViaWiFi when it is made.
        m_monitor = std::make_unique<net::ReachabilityMonitor>(m_tree.probe());
        // An address from the block reserved for documentation, not loopback, so the server URL
        // does not outrank the links.
        m_monitor->setServerURL("http://192.0.2.10:8080");
    }
    // Destroys the monitor inside TearDown, before the fixture's members unwind, so it never
    // outlives the folder it probes.
    void TearDown() override { m_monitor.reset(); }

    net::ReachabilityMonitor::Handler recorder(std::vector<Status>& into)
    {
        // The handler holds the vector by reference, so the vector must outlive every report the
        // monitor can still deliver.
        return [&into](Status status) { into.push_back(status); };
    }

    FakeNetTree m_tree;
    std::unique_ptr<net::ReachabilityMonitor> m_monitor;
};

TEST_F(ReachabilityMonitorTest, EveryStartReportsOnceLaterOnTheMainThread)
{
    std::vector<Status> reports;
    m_monitor->setStatusChangeHandler(recorder(reports));
    m_monitor->startMonitoring();
    EXPECT_TRUE(reports.empty()) << "the report must not arrive inside startMonitoring()";
    // Runs what has been posted to the main loop; the start's report arrives here and not before.
    foundation::RunLoop::main().runPending();
    EXPECT_EQ(reports, std::vector<Status>{Status::ReachableViaWiFi});
    EXPECT_EQ(m_monitor->status(), Status::ReachableViaWiFi);

    // Two more starts with no change in status still post one report each, so after draining the
    // count is 3, not 1.
    m_monitor->startMonitoring();
    m_monitor->startMonitoring();
    foundation::RunLoop::main().runPending();
    EXPECT_EQ(reports.size(), 3u);
}

TEST_F(ReachabilityMonitorTest, AStartsReportGoesToTheCallbackInstalledWithItChangesToTheCurrentOne)
{
    std::vector<Status> first, second;
    m_monitor->setStatusChangeHandler(recorder(first));
    m_monitor->startMonitoring();
    // The first start's report stays bound to the handler current when it was posted, so replacing
    // the handler does not redirect it.
    m_monitor->setStatusChangeHandler(recorder(second));
    m_monitor->startMonitoring();
    foundation::RunLoop::main().runPending();
    EXPECT_EQ(first.size(), 1u);
    EXPECT_EQ(second.size(), 1u);

    // Later changes go only to the handler installed last; the first one hears nothing more.
    m_monitor->forceStatus(Status::NotReachable);
    foundation::RunLoop::main().runPending();
    EXPECT_EQ(first.size(), 1u);
    EXPECT_EQ(second, (std::vector<Status>{Status::ReachableViaWiFi, Status::NotReachable}));
}

TEST_F(ReachabilityMonitorTest, ForcingReportsOnlyRealChangesAndOnlyWhileMonitoring)
{
    std::vector<Status> reports;
    m_monitor->setStatusChangeHandler(recorder(reports));
    m_monitor->startMonitoring();
    foundation::RunLoop::main().runPending();

    m_monitor->forceStatus(Status::ReachableViaWiFi); // what the links say already
    foundation::RunLoop::main().runPending();
    EXPECT_EQ(reports.size(), 1u);

    // Unknown differs from Wi-Fi, so it is reported; clearing the override with nullopt lets the
    // links decide again, which is another change back to Wi-Fi.
    m_monitor->forceStatus(Status::Unknown);
    foundation::RunLoop::main().runPending();
    m_monitor->forceStatus(std::nullopt);
    foundation::RunLoop::main().runPending();
    EXPECT_EQ(reports, (std::vector<Status>{Status::ReachableViaWiFi, Status::Unknown, Status::ReachableViaWiFi}));

    // Once stopped, a forced change is not reported, though currentStatus still follows the
    // override.
    m_monitor->stopMonitoring();
    m_monitor->forceStatus(Status::NotReachable);
    foundation::RunLoop::main().runPending();
    EXPECT_EQ(reports.size(), 3u);
    EXPECT_EQ(m_monitor->currentStatus(), Status::NotReachable);
}

TEST_F(ReachabilityMonitorTest, PrecedenceIsSwitchThenConfigurationThenLoopbackServerThenLinks)
{
    // A separate tree with no routes and a monitor on the stack; the fixture's monitor is not used
    // here.
    FakeNetTree offline; // no routes
    net::ReachabilityMonitor monitor(offline.probe());
    EXPECT_EQ(monitor.currentStatus(), Status::NotReachable);

    // A loopback server needs no route, so it outranks the links and reads as ReachableViaWiFi.
    monitor.setServerURL("http://127.0.0.1:45678");
    EXPECT_EQ(monitor.currentStatus(), Status::ReachableViaWiFi);

    for (auto [text, status] : {std::pair{"cellular", Status::ReachableViaWWAN}, {"offline", Status::NotReachable},
                                {"unknown", Status::Unknown}, {"wifi", Status::ReachableViaWiFi}}) {
        // Each configured text maps to its status and outranks the loopback server.
        monitor.setConfiguredStatus(net::reachabilityStatusFromText(text));
        EXPECT_EQ(monitor.currentStatus(), status) << text;
    }
    monitor.setConfiguredStatus(Status::ReachableViaWWAN);
    // A forced status outranks the configured one.
    monitor.forceStatus(Status::NotReachable);
    EXPECT_EQ(monitor.currentStatus(), Status::NotReachable);
    monitor.setConfiguredStatus(net::reachabilityStatusFromText("nonsense"));
    monitor.forceStatus(std::nullopt);
    EXPECT_EQ(monitor.currentStatus(), Status::ReachableViaWiFi);
}

TEST_F(ReachabilityMonitorTest, DestroyedMonitorLeavesNoReportBehind)
{
    std::vector<Status> reports;
    m_monitor->setStatusChangeHandler(recorder(reports));
    m_monitor->startMonitoring();
    m_monitor->forceStatus(Status::NotReachable);
    // The start's report and the forced change are both posted but not yet run; destroying the
    // monitor first means none of them reaches the handler.
    m_monitor.reset();
    foundation::RunLoop::main().runPending();
    EXPECT_TRUE(reports.empty());
}

} // namespace
