#pragma once

#include "platform/foundation/SettingKey.h"

// The settings of the news tab: where articles are read and the device ids the video lists send.
struct LKNewsSettingKeys {
    static constexpr foundation::SettingKey kArticleHost{"articleHost", "127.0.0.1:18081"};
    static constexpr foundation::SettingKey kVideoListImei{"videoListImei", "000000000000000"};
    static constexpr foundation::SettingKey kVideoInfoImei{"videoInfoImei", "000000000000000"};
};
