#pragma once

#include "platform/foundation/RunLoop.h"
#include "support/TestEnvironment.h"

#include <gtest/gtest.h>

namespace testsupport {

// Every test of the process's parts runs in an environment of its own (a fresh home, the
// manual clock, the default 375 x 667 screen, no network unless it starts a server). Fixtures
// of screens and parts derive from this one and add only what they build.
class UiTestFixture : public ::testing::Test {
protected:
    static void advance(double seconds) { foundation::RunLoop::main().advance(seconds); }

    TestEnvironment environment;
};

} // namespace testsupport
