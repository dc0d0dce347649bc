#pragma once

#include "platform/foundation/SettingKey.h"

// The settings every screen reads: the content server's base address and the sharing key.
struct LKSettingKeys {
    static constexpr foundation::SettingKey kServerBaseURL{"serverBaseURL", "http://127.0.0.1:18080"};
    static constexpr foundation::SettingKey kShareAppKey{"shareAppKey", "", true};
};
