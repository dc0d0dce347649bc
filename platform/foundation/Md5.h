#pragma once

#include <string>
#include <string_view>

namespace foundation {

// MD5 of the text's bytes as 32 lower-case hexadecimal digits.
std::string md5Hex(std::string_view text);

} // namespace foundation
