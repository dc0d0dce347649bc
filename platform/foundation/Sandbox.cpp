#include "platform/foundation/Sandbox.h"

#include "platform/foundation/Settings.h"

#include <cstdlib>
#include <mutex>
#include <optional>

namespace foundation {

namespace fs = std::filesystem;

namespace {

std::mutex& homeMutex()
{
    static std::mutex m;
    return m;
}

std::optional<fs::path>& homeOverride()
{
    static std::optional<fs::path> home;
    return home;
}

fs::path defaultHome()
{
    fs::path base;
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
    std::lock_guard lock(homeMutex());
    if (homeOverride()) return *homeOverride();
    auto fromSettings = Settings::shared().find(Settings::kHome);
    if (fromSettings && !fromSettings->empty()) return *fromSettings;
    return defaultHome();
}

void Sandbox::setHome(const fs::path& home)
{
    std::lock_guard lock(homeMutex());
    if (home.empty()) {
        homeOverride().reset();
    } else {
        homeOverride() = home;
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
    for (const auto& dir : {documentsDirectory(), cachesDirectory(), preferencesDirectory()}) {
        fs::create_directories(dir, ec);
        if (ec || !fs::is_directory(dir)) return false;
    }
    return true;
}

} // namespace foundation
