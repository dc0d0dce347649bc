#pragma once

#include "app/LKAppSettingKeys.h"
#include "frame/LKSettingKeys.h"
#include "news/LKNewsSettingKeys.h"
#include "platform/foundation/Environment.h"
#include "platform/foundation/GlobalQueue.h"
#include "platform/foundation/RunLoop.h"
#include "platform/foundation/Sandbox.h"
#include "platform/foundation/Settings.h"
#include "platform/kit/PhotoLibrary.h"

#include <filesystem>
#include <memory>
#include <random>
#include <string>

namespace testsupport {

// A loopback port nothing listens on: what a test asks of a server it did not start fails at
// once, and never reaches a content server someone runs on the default ports.
inline constexpr const char* kNoServer = "http://127.0.0.1:1";

// One test's process: a fresh environment (every service made anew on first use) with its home
// in a new temporary folder, the main run loop emptied and on a manual clock in the default
// mode, every address the app asks by itself pointing at no server, and the photo library's
// pictures folder inside the home. A test that starts a server points the settings at it.
// Afterwards the background work the test started finishes, its services go, the previous
// environment and the run loop's kind of clock come back, and the home is removed. Environments
// nest: a case of a table can run in one of its own.
class TestEnvironment {
public:
    TestEnvironment()
        : m_environment(std::make_shared<foundation::Environment>()),
          m_previous(foundation::Environment::install(m_environment)), m_home(makeHome()),
          m_previousClockWasManual(dynamic_cast<const foundation::ManualClock*>(&foundation::RunLoop::main().clock()))
    {
        resetRunLoop();
        foundation::RunLoop::main().useManualClock();
        foundation::Sandbox::setHome(m_home);
        foundation::Sandbox::ensureDirectories();
        auto& settings = foundation::Settings::shared();
        for (const auto& key : {LKSettingKeys::kServerBaseURL, LKNewsSettingKeys::kArticleHost,
                                LKAppSettingKeys::kQQAuthorizeURL, LKAppSettingKeys::kQQTokenURL,
                                LKAppSettingKeys::kQQUserInfoURL, LKAppSettingKeys::kSinaAuthorizeURL,
                                LKAppSettingKeys::kSinaTokenURL, LKAppSettingKeys::kSinaUserInfoURL})
            settings.set(key, kNoServer);
        // Saved pictures go into the temporary home, never into the person's own.
        settings.set(kit::PhotoLibrary::kPicturesDirectorySetting, (m_home / "Pictures").string());
    }

    ~TestEnvironment()
    {
        // Work a test left on the global queue (a disk-cache read for a cell's picture) ends
        // before the services it uses go.
        foundation::GlobalQueue::shared().waitIdle();
        m_environment->releaseServices();
        foundation::Environment::install(m_previous);
        resetRunLoop();
        if (m_previousClockWasManual) {
            foundation::RunLoop::main().useManualClock();
        } else {
            foundation::RunLoop::main().useSteadyClock();
        }
        std::error_code ec;
        std::filesystem::remove_all(m_home, ec);
    }

    TestEnvironment(const TestEnvironment&) = delete;
    TestEnvironment& operator=(const TestEnvironment&) = delete;

    const std::filesystem::path& home() const { return m_home; }
    foundation::Environment& environment() const { return *m_environment; }

private:
    static std::filesystem::path makeHome()
    {
        std::random_device rd;
        auto path = std::filesystem::temp_directory_path() /
                    ("lumeko-test-" + std::to_string(rd()) + std::to_string(rd()));
        std::filesystem::create_directories(path);
        return path;
    }

    // Nothing queued, delayed or timed is left from before, and no scroll is tracking.
    static void resetRunLoop()
    {
        foundation::RunLoop::main().reset();
        foundation::RunLoop::main().setCurrentMode(foundation::RunLoopMode::Default);
    }

    std::shared_ptr<foundation::Environment> m_environment;
    std::shared_ptr<foundation::Environment> m_previous;
    std::filesystem::path m_home;
    bool m_previousClockWasManual;
};

} // namespace testsupport
