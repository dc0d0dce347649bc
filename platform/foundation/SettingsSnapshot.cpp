/*
 * Answers lookups against one shared, unchanging map of set values; a key's built-in value is used
 * only when its name was never set, not when it was set to empty text.
 */
#include "platform/foundation/SettingsSnapshot.h"

namespace foundation {

std::string SettingsSnapshot::value(const SettingKey& key) const
{
    return find(key.name).value_or(key.defaultValue);
}

std::string SettingsSnapshot::value(const std::string& name) const
{
    return find(name).value_or(std::string());
}

std::optional<std::string> SettingsSnapshot::find(const std::string& name) const
{
    auto it = m_values->find(name);
    if (it == m_values->end()) return std::nullopt;
    return it->second;
}

} // namespace foundation
