/*
 * Tests the text helpers. integerValue reads a leading integer after spaces and clamps it to the
 * 64-bit range. Percent encoding escapes every byte outside the unreserved set, and decoding
 * undoes it and refuses broken escapes. fillTemplate swaps named placeholders for encoded values
 * in one pass, validUtf8 replaces bad bytes, and md5Hex gives lower-case hex.
 */
#include "platform/foundation/Md5.h"
#include "platform/foundation/TextUtil.h"

#include <gtest/gtest.h>

#include <limits>

using namespace foundation;

TEST(TextUtilTest, IntegerValueTakesTheLeadingIntegerAndSaturates)
{
    struct Case {
        const char* text;
        // Reading stops at the first non-digit, so "3.9" gives 3; twenty nines overflow and clamp
        // to the int64 maximum or minimum.
        std::int64_t value;
    } cases[] = {
        {"", 0},
        {"abc", 0},
        {"12", 12},
        {"  7 chapters", 7},
        {"-3", -3},
        {"+5", 5},
        {"3.9", 3},
        {"99999999999999999999", std::numeric_limits<std::int64_t>::max()},
        {"-99999999999999999999", std::numeric_limits<std::int64_t>::min()},
    };
    for (const auto& c : cases) EXPECT_EQ(integerValue(c.text), c.value) << '"' << c.text << '"';
}

TEST(TextUtilTest, PercentEncodingOfAQueryValue)
{
    EXPECT_EQ(percentEncodeQueryValue("漫画"), "%E6%BC%AB%E7%94%BB");
    EXPECT_EQ(percentEncodeQueryValue("a b&c=d"), "a%20b%26c%3Dd");
    // Letters, digits and - . _ ~ pass unchanged; any other byte becomes % and two upper-case hex
    // digits, so a space is %20.
    EXPECT_EQ(percentEncodeQueryValue("AZaz09-._~"), "AZaz09-._~");
    EXPECT_EQ(percentEncodeQueryValue("1&page=9#"), "1%26page%3D9%23");
}

TEST(TextUtilTest, PercentDecodingUndoesTheEncodingAndRefusesBrokenEscapes)
{
    for (const char* text : {"云端 王&x=1", "a+b/c?d", "", "100%"})
        EXPECT_EQ(percentDecode(percentEncodeQueryValue(text)), text) << text;
    // A plus sign stays a plus rather than a space, and escapes decode in either case, %2b as well
    // as %2F.
    EXPECT_EQ(percentDecode("a+b%2b%2F"), "a+b+/");
    // Each makes percentDecode return nothing: a lone %, a single hex digit, a non-hex digit, a
    // cut escape at the end, or % followed by %.
    for (const char* broken : {"%", "%4", "%G1", "abc%2", "%%41"}) EXPECT_FALSE(percentDecode(broken)) << broken;
}

TEST(TextUtilTest, FillTemplateReplacesEveryPlaceholderOnceAndNeverInsideInsertedValues)
{
    // The placeholders are bare words in the path, and ComicId appears twice.
    const char* templ = "/api/mh/getCartoonChapter.php?id=ComicId&chapter=ChapterNumber&again=ComicId";
    EXPECT_EQ(fillTemplate(templ, {{"ComicId", "12"}, {"ChapterNumber", "3"}}),
              "/api/mh/getCartoonChapter.php?id=12&chapter=3&again=12");
    // A value that spells another placeholder stays as it is.
    EXPECT_EQ(fillTemplate(templ, {{"ComicId", "ChapterNumber"}, {"ChapterNumber", "3"}}),
              "/api/mh/getCartoonChapter.php?id=ChapterNumber&chapter=3&again=ChapterNumber");
    // Outside input stays inside its own query value.
    EXPECT_EQ(fillTemplate("/x.php?id=ComicId&page=0", {{"ComicId", "1&page=9#"}}), "/x.php?id=1%26page%3D9%23&page=0");
}

TEST(TextUtilTest, Utf8Validity)
{
    EXPECT_TRUE(isValidUtf8("漫画 abc"));
    EXPECT_TRUE(isValidUtf8(""));
    EXPECT_FALSE(isValidUtf8("\xff"));
    EXPECT_FALSE(isValidUtf8("\xe6\xbc"));         // cut short
    EXPECT_FALSE(isValidUtf8("\xc0\xaf"));         // overlong
    EXPECT_FALSE(isValidUtf8("\xed\xa0\x80"));     // surrogate
}

TEST(TextUtilTest, ValidUtf8ReplacesOnlyTheBytesThatBeginNoCharacter)
{
    const std::string kReplacement = "\xEF\xBF\xBD";
    struct Case {
        std::string in;
        std::string out;
    };
    const std::vector<Case> cases = {
        {"漫画 abc", "漫画 abc"},
        {"", ""},
        {"\xff", kReplacement},
        {"漫\xe6\xbc", "漫" + kReplacement + kReplacement}, // a character cut short at the end
        {"a\xc0\xaf" "b", "a" + kReplacement + kReplacement + "b"},
        {"\xed\xa0\x80", kReplacement + kReplacement + kReplacement},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(validUtf8(c.in), c.out) << c.in;
        // Whatever validUtf8 returns must itself pass the validity check.
        EXPECT_TRUE(isValidUtf8(validUtf8(c.in)));
    }
}

TEST(Md5Test, LowerCaseHexOfTheUtf8Bytes)
{
    EXPECT_EQ(md5Hex(""), "d41d8cd98f00b204e9800998ecf8427e");
    EXPECT_EQ(md5Hex("The quick brown fox jumps over the lazy dog"), "9e107d9d372bb6826bd81d3542a419d6");
    // For non-ASCII input only the length is checked: 32 hex digits for the 16 digest bytes.
    EXPECT_EQ(md5Hex("漫画").size(), 32u);
}
