/*
 * Tests foundation::Environment, which makes each service type on its first request from a given
 * maker, caches it, lets set() replace or clear it, and releases services newest first when it
 * goes. It also checks that testsupport::TestEnvironment gives each test its own settings, sandbox
 * home and user defaults. The test also checks that TestEnvironment brings back the outer settings
 * and removes its home on exit. The Recorded services log their destruction into a shared list so
 * the order can be asserted after the environment is gone.
 */
#include "platform/foundation/Environment.h"
#include "frame/LKSettingKeys.h"
#include "platform/foundation/Sandbox.h"
#include "platform/foundation/Settings.h"
#include "platform/foundation/UserDefaults.h"
#include "support/TestEnvironment.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

using foundation::Environment;

namespace {

// A service that writes its name into a shared list when it goes.
struct Recorded {
    // Shared so that the list outlives the environment that destroys the services.
    std::shared_ptr<std::vector<std::string>> gone;
    std::string name;
    ~Recorded()
    {
        // Services made without a list, as by a default maker, record nothing.
        if (gone) gone->push_back(name);
    }
};
struct First : Recorded {};
struct Second : Recorded {};
// Made from another service, as the stores are made from the home.
struct Dependent : Recorded {};

TEST(EnvironmentTest, MakesEachServiceOnceAndReleasesTheNewestFirst)
{
    auto gone = std::make_shared<std::vector<std::string>>();
    {
        Environment environment;
        int made = 0;
        // Each maker counts its calls through made, so a cached service shows as a single call.
        auto make = [&](const char* name) {
            return [&made, gone, name] {
                ++made;
                auto service = std::make_shared<First>();
                service->gone = gone;
                service->name = name;
                return service;
            };
        };
        auto first = environment.service<First>(make("first"));
        // The maker for "again" is never called: the cached service comes back.
        EXPECT_EQ(environment.service<First>(make("again")), first) << "made on first use only";
        EXPECT_EQ(made, 1);
        environment.service<Second>([&] {
            // Making one service may ask for another, which is then older than it.
            environment.service<Dependent>([gone] {
                auto service = std::make_shared<Dependent>();
                service->gone = gone;
                service->name = "dependent";
                return service;
            });
            auto service = std::make_shared<Second>();
            service->gone = gone;
            service->name = "second";
            return service;
        });
        // Nothing is released while the environment lives.
        EXPECT_TRUE(gone->empty());
    }
    EXPECT_EQ(*gone, (std::vector<std::string>{"second", "dependent", "first"}));
}

TEST(EnvironmentTest, ASetServiceReplacesTheMadeOneAndNothingMeansMakeANewOne)
{
    Environment environment;
    EXPECT_EQ(environment.existing<First>(), nullptr);
    // With no maker given, a service is still made on first use.
    auto made = environment.service<First>();
    auto chosen = std::make_shared<First>();
    environment.set<First>(chosen);
    EXPECT_EQ(environment.existing<First>(), chosen);
    EXPECT_EQ(environment.service<First>(), chosen);
    environment.set<First>(nullptr);
    EXPECT_EQ(environment.existing<First>(), nullptr);
    // After clearing, a request makes a third instance, neither the chosen one nor the first made
    // one.
    auto fresh = environment.service<First>();
    EXPECT_NE(fresh, chosen);
    EXPECT_NE(fresh, made);
}

TEST(EnvironmentTest, ATestsEnvironmentLeavesNothingBehindForTheNextOne)
{
    foundation::Settings* outerSettings = &foundation::Settings::shared();
    std::filesystem::path home;
    {
        testsupport::TestEnvironment test;
        home = test.home();
        EXPECT_NE(&foundation::Settings::shared(), outerSettings) << "a test has settings of its own";
        EXPECT_EQ(foundation::Sandbox::home(), home);
        // Each test gets a server setting that points nowhere.
        EXPECT_EQ(foundation::Settings::shared().value(LKSettingKeys::kServerBaseURL), testsupport::kNoServer)
            << "no default server port is reached";
        foundation::Settings::shared().set("changed", "by the test");
        foundation::UserDefaults::standard().setString("kept", "in the test's home");
    }
    EXPECT_EQ(&foundation::Settings::shared(), outerSettings) << "the environment before comes back";
    // A key never set reads as an empty string.
    EXPECT_EQ(foundation::Settings::shared().value("changed"), "");
    EXPECT_FALSE(std::filesystem::exists(home)) << "the test's home is removed";
    // A new environment has a new home, so the default written in the old home is absent.
    testsupport::TestEnvironment next;
    EXPECT_FALSE(foundation::UserDefaults::standard().stringForKey("kept").has_value());
}

} // namespace
