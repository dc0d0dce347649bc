#pragma once

#include "platform/foundation/SettingKey.h"
#include "platform/foundation/SettingsSnapshot.h"

#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

namespace foundation {

class Environment;

// Configuration: built-in values, then a settings file (JSON object of text values), then
// "--key=value" command-line overrides. Each layer declares the keys it reads (SettingKey) with
// their built-in values; this class knows only its own. Reading takes the values of one moment
// (a snapshot), so a thread may read while the main thread sets; a change replaces the values
// whole. Secret values are never logged.
class Settings {
public:
    static Settings& shared();

    // The folder the app's home is named after, and a home chosen in place of the default one.
    static constexpr SettingKey kBundleIdentifier{"bundleIdentifier", "com.lumeko.comic"};
    static constexpr SettingKey kHome{"home"};

    SettingsSnapshot snapshot() const;
    // The value set for the key, or the key's built-in value.
    std::string value(const SettingKey& key) const { return snapshot().value(key); }
    // The value set under this name, or the empty text.
    std::string value(const std::string& name) const { return snapshot().value(name); }
    std::optional<std::string> find(const std::string& name) const { return snapshot().find(name); }
    void set(const SettingKey& key, const std::string& value) { set(std::string(key.name), value); }
    void set(const std::string& name, const std::string& value);

    // Merges a JSON settings file; false (with a logged reason) when it cannot be read.
    bool loadFile(const std::string& path);
    // Applies "--key=value" arguments; returns the arguments it did not take.
    std::vector<std::string> applyArguments(const std::vector<std::string>& args);
    // Back to the built-in values.
    void reset();

private:
    friend class Environment; // the one maker of the shared Settings
    Settings();
    void merge(const SettingsSnapshot::Values& values);

    mutable std::mutex m_mutex;
    std::shared_ptr<const SettingsSnapshot::Values> m_values;
};

} // namespace foundation
