/*
 * Picks the app's home from, in order, a path set with setHome, a non-empty home setting, and a
 * default folder named by the bundle identifier under the user's data folder. The three standard
 * folders are built below that home. The override lives in a per-Environment service guarded by
 * its own mutex. Paths are worked out again on each call, so a later setHome or setting change
 * moves every folder.
 */
#include "platform/foundation/Sandbox.h"

#include "platform/foundation/Environment.h"
#include "platform/foundation/Settings.h"

#include <cstdlib>
#include <mutex>
#include <optional>

namespace foundation {

namespace fs = std::filesystem;

namespace {

// The home a test or the demo chose, in place of the one from the settings.
struct HomeOverride {
    std::mutex mutex;
    std::optional<fs::path> home;
};

HomeOverride& homeOverride()
{
    return *Environment::current().service<HomeOverride>();
}

fs::path defaultHome()
{
    fs::path base;
    // An empty variable counts as unset. For example, with only HOME=/home/u set the base is
    // /home/u/.local/share. With neither variable set, the system temp folder is the base.
    if (const char* xdg = std::getenv("XDG_DATA_HOME"); xdg && *xdg) {
        base = xdg;
    } else if (const char* home = std::getenv("HOME"); home && *home) {
        base = fs::path(home) / ".local" / "share";
    } else {
        base = fs::temp_directory_path();
    }
    return base / Settings::shared().value(Settings::kBundleIdentifier);
}

} // namespace

fs::path Sandbox::home()
{
    auto& chosen = homeOverride();
    {
        std::lock_guard lock(chosen.mutex);
        if (chosen.home) return *chosen.home;
    }
    auto fromSettings = Settings::shared().find(Settings::kHome.name);
    if (fromSettings && !fromSettings->empty()) return *fromSettings;
    return defaultHome();
}

void Sandbox::setHome(const fs::path& home)
{
    auto& chosen = homeOverride();
    std::lock_guard lock(chosen.mutex);
    if (home.empty()) {
        chosen.home.reset();
    } else {
        chosen.home = home;
    }
}

fs::path Sandbox::documentsDirectory()
{
    return home() / "Documents";
}

fs::path Sandbox::cachesDirectory()
{
    return home() / "Library" / "Caches";
}

fs::path Sandbox::preferencesDirectory()
{
    return home() / "Library" / "Preferences";
}

bool Sandbox::ensureDirectories()
{
    std::error_code ec;
    // Stops at the first folder it cannot create, and folders made before it stay.
    // create_directories leaves existing folders alone, so a repeat call succeeds. The
    // is_directory check catches a path that exists as a file.
    for (const auto& dir : {documentsDirectory(), cachesDirectory(), preferencesDirectory()}) {
        fs::create_directories(dir, ec);
        if (ec || !fs::is_directory(dir)) return false;
    }
    return true;
}

} // namespace foundation
