#pragma once

namespace foundation {

// A setting's name and the value it has while neither the settings file nor the command line
// sets it. The layer that reads a setting declares its key. A secret has no built-in value and
// is never written to the log.
struct SettingKey {
    const char* name;
    const char* defaultValue = "";
    bool secret = false;
};

} // namespace foundation
