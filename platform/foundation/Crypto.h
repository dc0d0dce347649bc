#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

namespace foundation {

// The 32 raw bytes of the SHA-256 digest of the bytes.
std::string sha256(std::string_view bytes);

// Base64 with the URL- and file-safe alphabet ('-' and '_') and no '=' padding (RFC 4648 §5),
// the form OAuth uses for code challenges.
std::string base64UrlEncode(std::string_view bytes);

// Bytes from the system's cryptographically secure generator; nothing when it cannot give them.
std::optional<std::string> secureRandomBytes(std::size_t count);

} // namespace foundation
