/*
 * Tests foundation's crypto helpers: SHA-256 combined with URL-safe Base64 as a code challenge,
 * the encoding's padding and alphabet, and secure random bytes.
 */
#include "platform/foundation/Crypto.h"

#include <gtest/gtest.h>

#include <set>

using namespace foundation;

TEST(CryptoTest, CodeChallengeOfTheKnownVerifier)
{
    // The worked example that OAuth's proof-key extension gives for S256.
    EXPECT_EQ(base64UrlEncode(sha256("dBjftJeZ4CVP-mB92K27uhbUJU1p1r_wW1gFWFOEjXk")),
              "E9Melhoa2OwvFrEMTJguCHaoeK1t8URWbuGJSstw-cM");
}

TEST(CryptoTest, Base64UrlUsesTheSafeAlphabetWithoutPadding)
{
    struct Case {
        std::string bytes;
        const char* text;
    } cases[] = {
        {"", ""}, {"f", "Zg"}, {"fo", "Zm8"}, {"foo", "Zm9v"}, {"\xfb\xff\xbf", "-_-_"}, {std::string(1, '\0'), "AA"},
    };
    for (const auto& c : cases) EXPECT_EQ(base64UrlEncode(c.bytes), c.text) << c.text;
}

TEST(CryptoTest, SecureRandomBytesHaveTheirLengthAndDiffer)
{
    std::set<std::string> seen;
    for (int i = 0; i < 8; ++i) {
        auto bytes = secureRandomBytes(32);
        ASSERT_TRUE(bytes);
        EXPECT_EQ(bytes->size(), 32u);
        seen.insert(*bytes);
    }
    // Eight distinct 32-byte draws; any repeat would signal a broken source. A zero length gives a
    // present, empty string, not a failure.
    EXPECT_EQ(seen.size(), 8u);
    EXPECT_EQ(secureRandomBytes(0), std::string());
}
