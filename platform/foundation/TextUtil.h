#pragma once

#include <cstdint>
#include <initializer_list>
#include <optional>
#include <string>
#include <string_view>
#include <utility>

namespace foundation {

// The leading decimal integer of a text (after blanks, with an optional sign), 0 when there
// is none; saturates instead of overflowing.
std::int64_t integerValue(std::string_view text);

// Percent-encodes one query value (RFC 3986): A-Z a-z 0-9 - . _ ~ stay, every other UTF-8
// byte becomes %XX with upper-case hex digits.
std::string percentEncodeQueryValue(std::string_view value);

// Undoes percent-encoding of one query value ("+" stays as it is); nothing when a "%" is not
// followed by two hexadecimal digits.
std::optional<std::string> percentDecode(std::string_view value);

// Fills a URL template: each placeholder word is replaced, in the template text only (never
// inside a value already inserted), by its value percent-encoded as a query value.
std::string fillTemplate(std::string_view templ,
                         std::initializer_list<std::pair<std::string_view, std::string_view>> values);

// The same one-pass filling for display texts: values go in as they are.
std::string fillText(std::string_view templ,
                     std::initializer_list<std::pair<std::string_view, std::string_view>> values);

// True when the bytes are well-formed UTF-8.
bool isValidUtf8(std::string_view bytes);

// The bytes with every byte that does not begin a well-formed UTF-8 character replaced by
// U+FFFD; well-formed text comes back unchanged.
std::string validUtf8(std::string_view bytes);

} // namespace foundation
