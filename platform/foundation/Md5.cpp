/*
 * Hashes with OpenSSL's one-shot EVP_Digest and writes each digest byte as two hex digits, high
 * nibble first; for example, byte 0x3a gives "3a". length is filled in by the call itself.
 */
#include "platform/foundation/Md5.h"

#include <openssl/evp.h>

#include <array>
#include <cstdio>

namespace foundation {

std::string md5Hex(std::string_view text)
{
    std::array<unsigned char, EVP_MAX_MD_SIZE> digest{};
    unsigned int length = 0;
    EVP_Digest(text.data(), text.size(), digest.data(), &length, EVP_md5(), nullptr);
    static constexpr char kHex[] = "0123456789abcdef";
    std::string hex;
    hex.reserve(length * 2);
    for (unsigned int i = 0; i < length; ++i) {
        hex.push_back(kHex[digest[i] >> 4]);
        hex.push_back(kHex[digest[i] & 0xF]);
    }
    return hex;
}

} // namespace foundation
