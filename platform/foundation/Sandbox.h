#pragma once

#include <filesystem>
#include <string>

namespace foundation {

// The app's home on the device: Documents/, Library/Caches/ and Library/Preferences/.
// Defaults to $XDG_DATA_HOME/<bundle identifier>; tests and the demo set another home.
class Sandbox {
public:
    static std::filesystem::path home();
    // An empty path goes back to the default home.
    static void setHome(const std::filesystem::path& home);

    static std::filesystem::path documentsDirectory();
    static std::filesystem::path cachesDirectory();
    static std::filesystem::path preferencesDirectory();

    // Creates the standard folders under the home (idempotent). Returns false when it cannot.
    static bool ensureDirectories();
};

} // namespace foundation
