/*
 * Checks the two static functions of ui::WebMarkupFlattener. flatten must return markup byte for
 * byte when its nesting stays within kMaxDepth and kMaxTableDepth, and otherwise drop the tags
 * past those depths while keeping their text. text must reduce markup to its words. The nesting
 * cases count how often a tag appears in the output and check that the deepest text is still
 * there.
 */
#include "platform/ui/WebMarkupFlattener.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using ui::WebMarkupFlattener;

std::string repeated(const std::string& text, int count)
{
    std::string result;
    for (int i = 0; i < count; ++i) result += text;
    return result;
}

// The search restarts one byte past each hit, so overlapping matches are counted too.
std::size_t occurrences(const std::string& text, const std::string& part)
{
    std::size_t found = 0;
    for (std::size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + 1)) ++found;
    return found;
}

TEST(WebMarkupFlattenerTest, PagesWithinTheLimitsStayByteForByte)
{
    // All of these stay within the limits: 48 divs, 8 tables, stray closing tags and 40 unclosed
    // italics, plus text that only looks like tags.
    const std::vector<std::string> pages{
        "<html><body><h1>标题</h1><p>一<b>二</b></p><img src=\"a.png\"><br></body></html>",
        // Paragraphs, items and cells left open are closed by the next one, as the parser does.
        "<body>" + repeated("<p>段落", 200) + "</body>",
        "<ul>" + repeated("<li>一项", 200) + "</ul>",
        "<table>" + repeated("<tr><td>格<td>格", 100) + "</table>",
        // Tags inside styles, scripts, comments and quoted values are no tags.
        "<style>" + repeated("div>p{}", 100) + "</style><script>" + repeated("<div>", 100) + "</script>",
        "<!--" + repeated("<div>", 100) + "-->" + "<a title=\"<div>>\" href='x>y'>链接</a>",
        repeated("<div>", 48) + "深" + repeated("</div>", 48),
        repeated("<table><tr><td>", 8) + "深",
        "</span></div>" + repeated("<i>", 40),
    };
    // Any change to a page within the limits fails; the trace shows its first 80 bytes.
    for (const auto& page : pages) EXPECT_EQ(WebMarkupFlattener::flatten(page), page) << page.substr(0, 80);
}

TEST(WebMarkupFlattenerTest, NestingPastTheLimitsIsLeftOutAndItsTextKept)
{
    struct Case {
        std::string page;
        std::string tag;
        std::size_t kept;
    };
    // From 5000 divs only kMaxDepth are kept; closing them and adding a sibling div keeps one
    // more. A quoted '>' inside a span's attribute does not end the tag, so each span still counts
    // once.
    const std::vector<Case> cases{
        {repeated("<div>", 5000) + "深处", "<div>", WebMarkupFlattener::kMaxDepth},
        {repeated("<div>", 5000) + "深处" + repeated("</div>", 5000) + "<div>后</div>", "<div>",
         WebMarkupFlattener::kMaxDepth + 1},
        {repeated("<table><tr><td>", 20) + "深处" + repeated("</td></tr></table>", 20), "<table>",
         WebMarkupFlattener::kMaxTableDepth},
        // The rows and cells of a table left out go with it.
        {repeated("<table><tr><td>", 20) + "深处" + repeated("</td></tr></table>", 20), "<td>",
         WebMarkupFlattener::kMaxTableDepth},
        {repeated("<span class=\"a>b\">", 3000) + "深处", "<span", WebMarkupFlattener::kMaxDepth},
    };
    for (const auto& [page, tag, kept] : cases) {
        std::string flat = WebMarkupFlattener::flatten(page);
        EXPECT_EQ(occurrences(flat, tag), kept) << page.substr(0, 60);
        // In every case the deepest text must still be in the output.
        EXPECT_NE(flat.find("深处"), std::string::npos);
    }
}

TEST(WebMarkupFlattenerTest, TheTextAloneKeepsWordsApartAndDropsStylesAndScripts)
{
    // Tags become a single blank between words, style and script contents are dropped, and
    // entities stay as written.
    EXPECT_EQ(WebMarkupFlattener::text("<p>一<b>二</b></p><style>p{}</style><script>x()</script>三&amp;四"),
              "一 二 三&amp;四");
    // 5000 unclosed divs leave only the text, with no blanks around it.
    EXPECT_EQ(WebMarkupFlattener::text(repeated("<div>", 5000) + "深"), "深");
}

} // namespace
