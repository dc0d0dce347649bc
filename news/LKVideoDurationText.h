#pragma once

#include <optional>
#include <string>

// The length of a video as its rows show it, "%ld分%ld秒": the leading whole number of seconds of
// the text (0 when there is none, saturating on an overlong number), minutes not folded into hours.
class LKVideoDurationText {
public:
    static std::string format(const std::optional<std::string>& seconds);
};
