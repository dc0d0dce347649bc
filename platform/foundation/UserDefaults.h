#pragma once

#include <filesystem>
#include <map>
#include <mutex>
#include <optional>
#include <string>

namespace foundation {

class Environment;

// Text values by key, kept as a JSON file under Library/Preferences in the app's home.
// Every change is written atomically (temporary file, then rename), so a crash mid-write
// keeps the previous file. A corrupt file reads as empty, with one logged warning, and is
// left alone until the next write.
class UserDefaults {
public:
    static UserDefaults& standard();

    std::optional<std::string> stringForKey(const std::string& key);
    void setString(const std::string& key, const std::string& value);
    void removeObjectForKey(const std::string& key);
    // Writes pending changes; returns false when the file could not be written.
    bool synchronize();

    // Forgets what is loaded so the next access reads the file again (after the home changed).
    void reload();
    std::filesystem::path filePath() const;

private:
    friend class Environment; // the one maker of the shared UserDefaults
    UserDefaults() = default;
    void loadIfNeeded();
    bool write();

    std::mutex m_mutex;
    std::map<std::string, std::string> m_values;
    bool m_loaded = false;
};

} // namespace foundation
