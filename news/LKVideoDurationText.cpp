/*
 * Turns a text holding a number of seconds into minutes and seconds.
 */
#include "news/LKVideoDurationText.h"

#include "platform/foundation/TextUtil.h"

#include <cstdio>

std::string LKVideoDurationText::format(const std::optional<std::string>& seconds)
{
    std::int64_t total = foundation::integerValue(seconds.value_or(""));
    // Worked example: 125 gives 2 and 5, printed as "2分5秒". 3725 gives "62分5秒". A negative total
    // truncates toward zero, so -65 becomes "-1分-5秒".
    std::int64_t minutes = total / 60;
    char text[64];
    std::snprintf(text, sizeof text, "%lld分%lld秒", static_cast<long long>(minutes),
                  static_cast<long long>(total - 60 * minutes));
    return text;
}
