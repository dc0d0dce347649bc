/*
 * Keeps a map of text values, loaded lazily from one JSON file, and writes the whole map back
 * after each change. Every public method takes the mutex and then loads on first use; write()
 * expects that lock to be held already. The file's path is worked out afresh from the bundle
 * identifier setting on each load and write.
 */
#include "platform/foundation/UserDefaults.h"

#include "platform/foundation/Environment.h"
#include "platform/foundation/FileUtil.h"
#include "platform/foundation/JsonText.h"
#include "platform/foundation/Log.h"
#include "platform/foundation/Sandbox.h"
#include "platform/foundation/Settings.h"
#include "platform/foundation/TextUtil.h"

#include <nlohmann/json.hpp>

namespace foundation {

namespace fs = std::filesystem;

UserDefaults& UserDefaults::standard()
{
    return *Environment::current().service<UserDefaults>();
}

fs::path UserDefaults::filePath() const
{
    return Sandbox::preferencesDirectory() / (Settings::shared().value(Settings::kBundleIdentifier) + ".json");
}

void UserDefaults::loadIfNeeded()
{
    // Marked loaded before reading, so a missing or unreadable file is tried once, not again on
    // every access, until reload().
    if (m_loaded) return;
    m_loaded = true;
    m_values.clear();
    auto path = filePath();
    std::error_code ec;
    if (!fs::exists(path, ec)) return;
    auto text = readFile(path);
    auto json = text ? JsonText::parse(*text) : std::nullopt;
    if (!json || !json->is_object()) {
        // Keep the damaged file as it is: it is replaced only by the next write.
        Log::format("user defaults: %s is unreadable; starting empty", path.c_str());
        return;
    }
    // Values that are not strings are dropped here, so they are gone after the next write.
    for (auto& [key, value] : json->items())
        if (value.is_string()) m_values[key] = value.get<std::string>();
}

std::optional<std::string> UserDefaults::stringForKey(const std::string& key)
{
    std::lock_guard lock(m_mutex);
    loadIfNeeded();
    auto it = m_values.find(key);
    if (it == m_values.end()) return std::nullopt;
    return it->second;
}

void UserDefaults::setString(const std::string& key, const std::string& value)
{
    std::lock_guard lock(m_mutex);
    loadIfNeeded();
    // Kept as the file will hold it, so a value that is not UTF-8 reads back the same now
    // as after the next launch.
    m_values[key] = validUtf8(value);
    write();
}

void UserDefaults::removeObjectForKey(const std::string& key)
{
    std::lock_guard lock(m_mutex);
    loadIfNeeded();
    if (m_values.erase(key) > 0) write();
}

bool UserDefaults::synchronize()
{
    std::lock_guard lock(m_mutex);
    loadIfNeeded();
    // Writes even when nothing changed; after a damaged file was read as empty, this replaces it
    // with an empty object.
    return write();
}

void UserDefaults::reload()
{
    std::lock_guard lock(m_mutex);
    m_loaded = false;
    m_values.clear();
}

bool UserDefaults::write()
{
    nlohmann::json json = nlohmann::json::object();
    for (const auto& [key, value] : m_values) json[key] = value;
    auto path = filePath();
    std::error_code ec;
    // A failure here is left to show up as the write failing.
    fs::create_directories(path.parent_path(), ec);
    if (!writeFileAtomically(path, JsonText::dump(json, 2))) {
        Log::format("user defaults: cannot write %s", path.c_str());
        return false;
    }
    return true;
}

} // namespace foundation
