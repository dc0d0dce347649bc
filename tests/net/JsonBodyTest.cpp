/*
 * Tests `net::JsonBody`, which strips control and format characters from valid UTF-8 before
 * parsing and reports `ok`, `value` and `error`. An empty body or a single space succeeds with a
 * null value, while scalar top-level values, other whitespace and nesting past
 * `foundation::JsonText::kMaxDepth` fail with a null value. `net::URL` is checked for keeping its
 * text unchanged and for recognising loopback hosts.
 */
#include "platform/foundation/JsonText.h"
#include "platform/net/JsonBody.h"
#include "platform/net/URL.h"

#include <gtest/gtest.h>

namespace {

TEST(JsonBodyTest, RemovesExactlyTheControlAndFormatCharacters)
{
    struct Case {
        std::string in;
        std::string out;
    };
    const std::vector<Case> cases = {
        {"plain 漫画 text", "plain 漫画 text"},
        {std::string("a\0b\x1f\x7f" "c", 6), "abc"},
        {"line\r\nfeed\ttab", "linefeedtab"},
        {"\xC2\x85next-line\xC2\x9F", "next-line"},                  // C1 controls (Cc)
        {"\xEF\xBB\xBFzero\xE2\x80\x8Bwidth\xE2\x80\x8F", "zerowidth"}, // BOM, ZWSP, RLM (Cf)
        {"keep \xC2\xA0 nbsp and \xF0\x9F\x98\x80", "keep \xC2\xA0 nbsp and \xF0\x9F\x98\x80"},
    };
    for (const auto& c : cases) EXPECT_EQ(net::JsonBody::removeControlAndFormatCharacters(c.in), c.out) << c.in;
}

TEST(JsonBodyTest, NonUtf8BodyIsParsedAsReceived)
{
    // Latin-1 bytes are not UTF-8, so nothing is stripped and the parser, which wants UTF-8,
    // refuses the text rather than misreading it.
    auto latin1 = net::JsonBody::parse("{\"name\":\"caf\xE9\"}");
    EXPECT_FALSE(latin1.ok);
    EXPECT_FALSE(latin1.error.empty());
    // A raw tab inside a string is only forgiven when the body is valid UTF-8.
    auto tabbed = net::JsonBody::parse("{\"a\":\"x\ty\"}");
    ASSERT_TRUE(tabbed.ok);
    // The tab is stripped before parsing, so the string value loses it entirely.
    EXPECT_EQ(tabbed.value["a"], "xy");
}

TEST(JsonBodyTest, OnlyEmptyAndOneBlankAreSuccessWithoutValue)
{
    for (std::string body : {"", " "}) {
        auto result = net::JsonBody::parse(body);
        EXPECT_TRUE(result.ok);
        EXPECT_TRUE(result.value.is_null());
    }
    // Two spaces fail while one succeeds, so the empty case is an exact match, not whitespace
    // trimming. JSON scalars at the top level are refused as well.
    for (std::string body : {"  ", "\n", "null", "\"text\"", "true"}) {
        auto result = net::JsonBody::parse(body);
        EXPECT_FALSE(result.ok) << body;
        EXPECT_TRUE(result.value.is_null());
    }
}

TEST(JsonBodyTest, BodiesNestedPastTheLimitAreUnparsable)
{
    const std::size_t limit = foundation::JsonText::kMaxDepth;
    // Exactly `kMaxDepth` nested arrays is accepted. One level more, or 100000, is refused with a
    // message.
    auto atLimit = net::JsonBody::parse(std::string(limit, '[') + std::string(limit, ']'));
    EXPECT_TRUE(atLimit.ok) << atLimit.error;
    for (std::size_t depth : {limit + 1, std::size_t{100000}}) {
        auto deeper = net::JsonBody::parse(std::string(depth, '[') + std::string(depth, ']'));
        EXPECT_FALSE(deeper.ok) << depth;
        EXPECT_TRUE(deeper.value.is_null());
        EXPECT_FALSE(deeper.error.empty());
    }
}

TEST(URLTest, KeepsTheTextAndKnowsLoopbackHosts)
{
    struct Case {
        const char* text;
        bool valid;
        bool loopback;
    };
    // Any 127.x.x.x address counts as loopback, as does localhost in any case and IPv6 ::1.
    // `absoluteString` returns the text as given, including upper case and percent escapes.
    const std::vector<Case> cases = {
        {"http://127.0.0.1:8080/api/mh/getCartoonHomePage.php", true, true},
        {"http://LOCALHOST/x", true, true},
        {"http://[::1]:99/", true, true},
        {"http://127.8.9.10/", true, true},
        {"https://example.org/a?b=%E6%BC%AB", true, false},
        {"http://10.0.0.1/", true, false},
        {"no scheme/path", false, false},
        {"http://a b/", false, false},
        {"", false, false},
    };
    for (const auto& c : cases) {
        auto url = net::URL::fromString(c.text);
        ASSERT_EQ(url.has_value(), c.valid) << c.text;
        if (!url) continue;
        EXPECT_EQ(url->absoluteString(), c.text);
        EXPECT_EQ(url->isLoopback(), c.loopback) << c.text;
    }
}

} // namespace
