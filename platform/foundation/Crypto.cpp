/*
 * Wraps OpenSSL for a SHA-256 digest, unpadded URL-safe Base64, and secure random bytes.
 */
#include "platform/foundation/Crypto.h"

#include <openssl/evp.h>
#include <openssl/rand.h>

#include <array>
#include <climits>
#include <vector>

namespace foundation {

std::string sha256(std::string_view bytes)
{
    std::array<unsigned char, EVP_MAX_MD_SIZE> digest{};
    unsigned int length = 0;
    EVP_Digest(bytes.data(), bytes.size(), digest.data(), &length, EVP_sha256(), nullptr);
    // The length EVP_Digest reports is used, so the result is the 32 digest bytes and not the
    // whole buffer.
    return std::string(reinterpret_cast<const char*>(digest.data()), length);
}

std::string base64UrlEncode(std::string_view bytes)
{
    // Four output characters for every three bytes, and EVP_EncodeBlock's closing NUL.
    std::vector<unsigned char> encoded((bytes.size() + 2) / 3 * 4 + 1);
    int length = EVP_EncodeBlock(encoded.data(), reinterpret_cast<const unsigned char*>(bytes.data()),
                                 static_cast<int>(bytes.size()));
    std::string text(reinterpret_cast<const char*>(encoded.data()), static_cast<std::size_t>(length));
    while (!text.empty() && text.back() == '=') text.pop_back();
    for (char& c : text) {
        if (c == '+') c = '-';
        else if (c == '/') c = '_';
    }
    return text;
}

std::optional<std::string> secureRandomBytes(std::size_t count)
{
    // RAND_bytes takes an int count, so larger requests fail here rather than overflow the cast.
    if (count > INT_MAX) return std::nullopt;
    std::string bytes(count, '\0');
    // A count of 0 gives an empty string without calling the generator.
    if (count > 0 && RAND_bytes(reinterpret_cast<unsigned char*>(bytes.data()), static_cast<int>(count)) != 1)
        return std::nullopt;
    return bytes;
}

} // namespace foundation
