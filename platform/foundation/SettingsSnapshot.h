#pragma once

#include "platform/foundation/SettingKey.h"

#include <map>
#include <memory>
#include <optional>
#include <string>

namespace foundation {

// The settings as they were at one moment. It never changes, so work on any thread reads it
// without a lock while the settings themselves take later changes.
class SettingsSnapshot {
public:
    using Values = std::map<std::string, std::string>;

    explicit SettingsSnapshot(std::shared_ptr<const Values> values) : m_values(std::move(values)) {}

    // The value set for the key, or the key's built-in value.
    std::string value(const SettingKey& key) const;
    // The value set under this name, or the empty text.
    std::string value(const std::string& name) const;
    // The value set under this name, if any (built-in values do not count).
    std::optional<std::string> find(const std::string& name) const;

private:
    std::shared_ptr<const Values> m_values;
};

} // namespace foundation
