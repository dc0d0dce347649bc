#pragma once

#include "platform/foundation/SettingKey.h"

// The contact values of the about text and the disclaimer. The built-in ones are made-up demo
// contacts: a real build sets its own.
struct LKContactSettingKeys {
    static constexpr foundation::SettingKey kOfficialWebsite{"officialWebsite", "http://www.lumeko.example"};
    static constexpr foundation::SettingKey kContactEmail{"contactEmail", "contact@lumeko.example"};
    static constexpr foundation::SettingKey kOfficialWeibo{"officialWeibo", "麓岩漫画"};
    static constexpr foundation::SettingKey kQQGroupFirst{"qqGroupFirst", "10000001"};
    static constexpr foundation::SettingKey kQQGroupSecond{"qqGroupSecond", "10000002"};
    static constexpr foundation::SettingKey kRightsEmail{"rightsEmail", "copyright@lumeko.example"};
    static constexpr foundation::SettingKey kCooperationEmail{"cooperationEmail", "business@lumeko.example"};
};
