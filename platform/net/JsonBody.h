#pragma once

#include <nlohmann/json.hpp>

#include <string>
#include <string_view>

namespace net {

// How the JSON response serializer reads a body.
namespace JsonBody {

// Drops every character of the Unicode categories Cc and Cf from well-formed UTF-8, so raw
// control characters that a server left inside JSON strings no longer break the parse.
std::string removeControlAndFormatCharacters(std::string_view utf8);

struct Result {
    bool ok = false;
    // Null for a body without content (empty or a single blank); else an object or an array.
    nlohmann::json value;
    std::string error;
};

// Empty or " " is a success without a value. Otherwise a body that is valid UTF-8 loses its
// Cc/Cf characters and is parsed; one that is not is parsed as received. The top level must be
// an object or an array, nested no deeper than foundation::JsonText::kMaxDepth.
Result parse(std::string_view body);

} // namespace JsonBody

} // namespace net
