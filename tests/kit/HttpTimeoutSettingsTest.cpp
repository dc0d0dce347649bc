/*
 * Checks the HTTP timeouts that HttpTimeoutSettings reads from the shared settings: their
 * defaults, command-line overrides, and the fallback for values it cannot use.
 */
#include "platform/foundation/Settings.h"
#include "platform/kit/HttpTimeoutSettings.h"
#include "support/TestEnvironment.h"

#include <gtest/gtest.h>

using foundation::Settings;
using namespace std::chrono_literals;

namespace {

class HttpTimeoutSettingsTest : public ::testing::Test {
protected:
    testsupport::TestEnvironment environment;
};

TEST_F(HttpTimeoutSettingsTest, DefaultsAreSaneForAPhoneOnASlowNetwork)
{
    // With nothing set, a connection gets 10 s, a transfer may stay under 1 byte a second for 15
    // s, and the whole request gets 60 s.
    net::HttpTimeouts timeouts = kit::HttpTimeoutSettings::current();
    EXPECT_EQ(timeouts.connect, 10s);
    EXPECT_EQ(timeouts.lowSpeedBytesPerSecond, 1);
    EXPECT_EQ(timeouts.lowSpeedTime, 15s);
    EXPECT_EQ(timeouts.total, 60s);
}

TEST_F(HttpTimeoutSettingsTest, CommandLineValuesBecomeTheClientsLimitsAndNonsenseKeepsTheDefault)
{
    Settings::shared().applyArguments({"--httpConnectTimeout=0.25", "--httpTotalTimeout=0", "--httpLowSpeedTime=0.2",
                                       "--httpLowSpeedLimit=512"});
    net::HttpTimeouts timeouts = kit::HttpTimeoutSettings::current();
    EXPECT_EQ(timeouts.connect, 250ms);
    EXPECT_EQ(timeouts.total, 0ms) << "zero turns the limit off";
    EXPECT_EQ(timeouts.lowSpeedTime, 1s) << "whole seconds, rounded up";
    EXPECT_EQ(timeouts.lowSpeedBytesPerSecond, 512);

    // Empty, non-numeric, negative, overflowing, unit-suffixed and NaN values each leave the 60 s
    // default, while the 0 above was taken as off.
    for (const char* nonsense : {"", "abc", "-3", "1e400", "5s", "nan"}) {
        SCOPED_TRACE(nonsense);
        Settings::shared().set(kit::HttpTimeoutSettings::kHttpTotalTimeout, nonsense);
        EXPECT_EQ(kit::HttpTimeoutSettings::current().total, 60s);
    }
}

} // namespace
