/*
 * Holds settings as an immutable name-to-text map behind a shared pointer. Each change copies the
 * map, applies the new entries and swaps the pointer under the mutex, so a snapshot taken earlier
 * keeps seeing the old values. set, loadFile and applyArguments all go through merge, where a
 * later source overwrites an earlier one name by name. Values from a JSON file become text:
 * strings as they are, numbers and booleans as their compact JSON.
 */
#include "platform/foundation/Settings.h"

#include "platform/foundation/Environment.h"
#include "platform/foundation/FileUtil.h"
#include "platform/foundation/JsonText.h"
#include "platform/foundation/Log.h"

#include <nlohmann/json.hpp>


namespace foundation {

Settings& Settings::shared()
{
    return *Environment::current().service<Settings>();
}

Settings::Settings() : m_values(std::make_shared<const SettingsSnapshot::Values>()) {}

SettingsSnapshot Settings::snapshot() const
{
    std::lock_guard lock(m_mutex);
    return SettingsSnapshot(m_values);
}

void Settings::reset()
{
    std::lock_guard lock(m_mutex);
    m_values = std::make_shared<const SettingsSnapshot::Values>();
}

void Settings::set(const std::string& name, const std::string& value)
{
    merge({{name, value}});
}

void Settings::merge(const SettingsSnapshot::Values& values)
{
    std::lock_guard lock(m_mutex);
    // The map is copied on write, so existing snapshots keep sharing the old map and never see it
    // change.
    auto changed = std::make_shared<SettingsSnapshot::Values>(*m_values);
    for (const auto& [name, value] : values) (*changed)[name] = value;
    m_values = std::move(changed);
}

bool Settings::loadFile(const std::string& path)
{
    auto text = readFile(path);
    if (!text) {
        Log::format("settings: cannot read %s", path.c_str());
        return false;
    }
    auto json = JsonText::parse(*text);
    if (!json || !json->is_object()) {
        Log::format("settings: %s is not a JSON object", path.c_str());
        return false;
    }
    SettingsSnapshot::Values values;
    for (auto& [key, value] : json->items()) {
        if (value.is_string()) {
            // For example, {"port": 8080, "debug": true, "name": "x"} stores "8080", "true" and
            // "x". Objects, arrays and null are logged and skipped while the other entries still
            // merge.
            values[key] = value.get<std::string>();
        } else if (value.is_number() || value.is_boolean()) {
            values[key] = JsonText::dump(value);
        } else {
            Log::format("settings: %s in %s is not a text value", key.c_str(), path.c_str());
        }
    }
    merge(values);
    return true;
}

std::vector<std::string> Settings::applyArguments(const std::vector<std::string>& args)
{
    std::vector<std::string> rest;
    for (const auto& arg : args) {
        auto eq = arg.find('=');
        // Only --name=value with a non-empty name counts. "--x=1" sets x to 1, while "--=1",
        // "--flag" and "file.txt" are returned unchanged and in order.
        if (arg.rfind("--", 0) != 0 || eq == std::string::npos || eq == 2) {
            rest.push_back(arg);
            continue;
        }
        std::string key = arg.substr(2, eq - 2);
        std::string value = arg.substr(eq + 1);
        // --settings=path loads the file at that point, so later arguments override its values and
        // it overrides earlier ones. A failed load is only logged.
        if (key == "settings") {
            loadFile(value);
        } else {
            set(key, value);
        }
    }
    return rest;
}

} // namespace foundation
