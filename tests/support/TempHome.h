#pragma once

#include "platform/foundation/Sandbox.h"
#include "platform/foundation/UserDefaults.h"

#include <filesystem>
#include <random>
#include <string>

namespace testsupport {

// A second, fresh home in the temp folder for part of a test (a case of a table that must start
// from an empty home), within the test's environment; the home before it comes back afterwards.
class TempHome {
public:
    TempHome() : m_previous(foundation::Sandbox::home())
    {
        std::random_device rd;
        m_path = std::filesystem::temp_directory_path() / ("lumeko-test-" + std::to_string(rd()) + std::to_string(rd()));
        std::filesystem::create_directories(m_path);
        foundation::Sandbox::setHome(m_path);
        foundation::Sandbox::ensureDirectories();
        foundation::UserDefaults::standard().reload();
    }
    ~TempHome()
    {
        std::error_code ec;
        std::filesystem::remove_all(m_path, ec);
        foundation::Sandbox::setHome(m_previous);
        foundation::UserDefaults::standard().reload();
    }
    TempHome(const TempHome&) = delete;
    TempHome& operator=(const TempHome&) = delete;

    const std::filesystem::path& path() const { return m_path; }

private:
    std::filesystem::path m_previous;
    std::filesystem::path m_path;
};

} // namespace testsupport
