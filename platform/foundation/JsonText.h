#pragma once

#include <nlohmann/json.hpp>

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace foundation {

// The one way JSON text from outside the program (server answers, files in the home, shared
// text) becomes a value and a value becomes text again. Parsing refuses nesting deeper than
// kMaxDepth, so no later walk over a value can run out of stack; dumping never throws on text
// that is not UTF-8, it writes U+FFFD in its place.
namespace JsonText {

// Deeper than any answer of the content server and shallow enough that the library's own
// recursive copy, comparison and dump stay far from the end of a thread's stack.
inline constexpr std::size_t kMaxDepth = 128;

// The value of a whole JSON text, or nothing (with the reason in `error`) when the text is not
// JSON or nests objects and arrays deeper than kMaxDepth. Never throws for any text.
std::optional<nlohmann::json> parse(std::string_view text, std::string* error = nullptr);

// The text of a value: compact for a negative `indent`, else indented by that many blanks per
// level. Invalid UTF-8 in strings and keys comes out as U+FFFD.
std::string dump(const nlohmann::json& value, int indent = -1);

// How many bytes the indented text of a value is longer than its compact text; counted
// without making either text and without recursion.
std::uint64_t indentationSize(const nlohmann::json& value, int indent);

} // namespace JsonText

} // namespace foundation
