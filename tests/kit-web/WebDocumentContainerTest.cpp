/*
 * Checks ui::WebDocumentContainer::splitWords, which reports each word and each run of blanks
 * through separate callbacks. The helper pieces gathers both into one list and brackets the
 * blanks, so each case can compare the exact break points.
 */
#include "platform/ui/WebDocumentContainer.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

std::vector<std::string> pieces(const std::string& text)
{
    std::vector<std::string> all;
    ui::WebDocumentContainer::splitWords(
        text, [&](const std::string& word) { all.push_back(word); },
        [&](const std::string& space) { all.push_back("[" + space + "]"); });
    return all;
}

TEST(WebTextBreakTest, LinesMayBreakAtBlanksAroundCJKCharactersAndInsideLongRuns)
{
    // In these cases, opening marks join the following character and closing marks join the
    // preceding one. A 26-letter run splits after 16 letters, and a URL splits after its dots.
    const std::vector<std::pair<std::string, std::vector<std::string>>> cases{
        {"hello world", {"hello", "[ ]", "world"}},
        {"漫画，好看。", {"漫", "画，", "好", "看。"}},
        {"《风铃》第1话", {"《风", "铃》", "第", "1", "话"}},
        {"“OK”", {"“OK”"}},
        {"第3话 update", {"第", "3", "话", "[ ]", "update"}},
        {"abcdefghijklmnopqrstuvwxyz", {"abcdefghijklmnop", "qrstuvwxyz"}},
        {"http://a.cn/index.php/x", {"http://a.", "cn/index.", "php/x"}},
        {"", {}},
    };
    for (const auto& [text, expected] : cases) EXPECT_EQ(pieces(text), expected) << text;
}

TEST(WebTextBreakTest, BrokenUtf8NeverReadsPastTheText)
{
    // The text ends partway through a multi-byte sequence. Joining every piece must give back
    // exactly the input bytes, with nothing dropped or added.
    std::string broken = "ab\xE6\xBC";
    std::string joined;
    for (const auto& piece : pieces(broken)) joined += piece;
    EXPECT_EQ(joined, broken);
}

} // namespace
