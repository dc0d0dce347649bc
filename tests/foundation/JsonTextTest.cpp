/*
 * Tests the JSON wrapper. parse accepts nesting up to kMaxDepth levels and refuses deeper or
 * malformed text by returning no value and filling the error text. dump writes replacement
 * characters for bytes that are not UTF-8 instead of throwing, and indentationSize predicts how
 * many bytes indenting adds. The helper builders make deep, object-nested and wide inputs to probe
 * the depth limit from both sides.
 */
#include "platform/foundation/JsonText.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using foundation::JsonText::kMaxDepth;
namespace JsonText = foundation::JsonText;

// Builds depth opening brackets, then as many closing ones: nested(3) is "[[[]]]".
std::string nested(std::size_t depth, char open = '[', char close = ']')
{
    return std::string(depth, open) + std::string(depth, close);
}

// Each level wraps the next as the value of key "a": nestedObjects(2) is {"a":{"a":1}}.
std::string nestedObjects(std::size_t depth)
{
    std::string text;
    for (std::size_t i = 0; i < depth; ++i) text += "{\"a\":";
    text += "1";
    text += std::string(depth, '}');
    return text;
}

// Many siblings on only two levels: wideList(3) is "[0,[0],[0]]", so width must not count toward
// depth.
std::string wideList(std::size_t count)
{
    std::string text = "[0";
    for (std::size_t i = 1; i < count; ++i) text += ",[0]";
    return text + "]";
}

TEST(JsonTextTest, ParsesUpToTheDepthLimitAndRefusesDeeperTextAsUnparsable)
{
    struct Case {
        std::string name;
        std::string text;
        bool parses;
    };
    const std::vector<Case> cases = {
        {"arrays at the limit", nested(kMaxDepth), true},
        {"objects at the limit", nestedObjects(kMaxDepth), true},
        {"arrays one past", nested(kMaxDepth + 1), false},
        {"objects one past", nestedObjects(kMaxDepth + 1), false},
        {"a million levels", nested(1000000), false},
        {"a million open brackets only", std::string(1000000, '['), false},
        {"wide but shallow", wideList(100000), true},
        {"not JSON", "{\"a\":", false},
        {"trailing text", "{} x", false},
        {"empty", "", false},
        {"a scalar", "12", true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        std::string error;
        auto value = JsonText::parse(c.text, &error);
        EXPECT_EQ(value.has_value(), c.parses);
        // Success and an empty error must agree, so a refusal always carries a message and a
        // success leaves none.
        EXPECT_EQ(error.empty(), c.parses) << error;
    }
    std::string error;
    JsonText::parse(nested(kMaxDepth + 1), &error);
    EXPECT_NE(error.find("nested deeper"), std::string::npos) << error;
}

TEST(JsonTextTest, DumpWritesReplacementCharactersForTextThatIsNotUtf8)
{
    nlohmann::json value = {{"ok", "漫画"}, {"cut", "\xe6\xbc"}, {"key\xff", "latin \xe9"}};
    std::string text;
    ASSERT_NO_THROW(text = JsonText::dump(value));
    // Parsing the dumped text back shows which replacement characters dump wrote for the bad bytes
    // in the "cut" value, in the key and in the "latin" value.
    auto back = JsonText::parse(text);
    ASSERT_TRUE(back);
    EXPECT_EQ((*back)["ok"], "漫画");
    EXPECT_EQ((*back)["cut"], "\xEF\xBF\xBD");
    EXPECT_EQ((*back)["key\xEF\xBF\xBD"], "latin \xEF\xBF\xBD");
    EXPECT_EQ(JsonText::dump(nlohmann::json::parse(R"({"a":[1,{"b":null}]})"), 2),
              "{\n  \"a\": [\n    1,\n    {\n      \"b\": null\n    }\n  ]\n}");
}

TEST(JsonTextTest, IndentationSizeIsWhatIndentingAdds)
{
    const std::vector<std::string> texts = {
        "1", "[]", "{}", "[1,2,3]", R"({"a":1,"b":[true,{"c":"d"}],"e":{}})", nested(40), nestedObjects(40),
        R"([[1,[2,[3,[]]]],{"x":[{}]}])",
    };
    for (const auto& text : texts) {
        auto value = nlohmann::json::parse(text);
        for (int indent : {0, 1, 2, 4}) {
            SCOPED_TRACE(text + " indent " + std::to_string(indent));
            // The cost is the indented length minus the compact length. For "[1,2,3]" with indent
            // 2 that is 17 minus 7, which is 10 bytes; indent 0 still adds the newlines.
            EXPECT_EQ(JsonText::indentationSize(value, indent), value.dump(indent).size() - value.dump().size());
        }
        // A negative indent means the compact form, so it adds nothing.
        EXPECT_EQ(JsonText::indentationSize(value, -1), 0u);
    }
}

} // namespace
