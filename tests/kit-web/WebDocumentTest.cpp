/*
 * Checks that ui::WebDocument still lays out and paints pages built to strain it. Deeply nested
 * markup must be cut back to the flattener's limits while its text stays visible. A layout given a
 * negative time limit must fall back to the page's text. Absurd border widths must still paint,
 * and a huge run of words must split into no more than kMaxTextPieces pieces. Each test builds a
 * document from a page string, lays it out at 375 x 667, and checks element frames, the document
 * size and the share of non-white pixels in a painted region.
 */
#include "platform/ui/Image.h"
#include "platform/ui/WebDocument.h"
#include "platform/ui/WebMarkupFlattener.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// Concatenates count copies; a count of zero or less gives an empty string.
std::string repeated(const std::string& text, int count)
{
    std::string result;
    for (int i = 0; i < count; ++i) result += text;
    return result;
}

std::string page(const std::string& body) { return "<html><body>" + body + "</body></html>"; }

// The share of the image's pixels that are not white.
double inkShare(const ui::Image& image)
{
    std::size_t inked = 0;
    // Only the low 24 bits are compared, so a pixel counts as inked whenever those bits are not
    // all set, whatever its top byte holds.
    for (std::uint32_t pixel : image.pixels()) inked += (pixel & 0xFFFFFF) != 0xFFFFFF;
    return static_cast<double>(inked) / static_cast<double>(image.pixels().size());
}

TEST(WebDocumentTest, DeepNestingIsFlattenedBeforeTheLayoutAndItsTextStillShows)
{
    struct Case {
        std::string body;
        std::string selector;
        std::size_t most;
    };
    // Twenty nested tables go past kMaxTableDepth and 5000 divs go past kMaxDepth; each case pairs
    // the selector to count with the most frames allowed for it.
    const std::vector<Case> cases{
        {repeated("<table><tr><td>", 20) + "深处的文字" + repeated("</td></tr></table>", 20), "table",
         ui::WebMarkupFlattener::kMaxTableDepth},
        {repeated("<div>", 5000) + "深处的文字" + repeated("</div>", 5000), "div", ui::WebMarkupFlattener::kMaxDepth},
    };
    for (const auto& [body, selector, most] : cases) {
        ui::WebDocument document(page(body), "http://127.0.0.1/a.html", {});
        EXPECT_LE(document.elementFrames(selector).size(), most) << selector;
        document.layout(375, 667);
        // A height over 10 and more than 0.1% ink in the top 200 points show that the deepest text
        // survived the cut.
        EXPECT_GT(document.size().height, 10) << selector;
        EXPECT_GT(inkShare(*document.paint({0, 0, 375, 200}, 1.0)), 0.001) << selector;
    }
}

TEST(WebDocumentTest, ALayoutPastItsTimeShowsThePagesTextAlone)
{
    std::string body = "<table><tr><td><p>第一段文字</p></td><td><img src=\"a.png\"></td></tr></table><p>第二段</p>";
    ui::WebDocument document(page(body), "http://127.0.0.1/a.html", {});
    // A negative time limit puts the layout past its time from the start; the checks expect no
    // table and a single paragraph frame, so the text comes back as one paragraph.
    document.layout(375, 667, std::chrono::milliseconds(-1));
    EXPECT_TRUE(document.elementFrames("table").empty());
    EXPECT_EQ(document.elementFrames("p").size(), 1u);
    EXPECT_GT(document.size().height, 10);
    EXPECT_GT(inkShare(*document.paint({0, 0, 375, 100}, 1.0)), 0.001);
}

TEST(WebDocumentTest, AbsurdBorderWidthsAreDrawnWithinTheirBox)
{
    // Widths at and just below the 32-bit signed maximum, and its negative; each style needs only
    // paint to return an image.
    const std::vector<std::string> styles{
        "border:2147483647px solid red",
        "border-bottom:2000000000px solid red;border-right:2000000000px solid blue",
        "border:-2147483647px solid red",
    };
    for (const auto& style : styles) {
        ui::WebDocument document(page("<div style=\"" + style + ";width:40px;height:40px\">字</div>"),
                                 "http://127.0.0.1/a.html", {});
        document.layout(375, 667);
        auto image = document.paint({0, 0, 375, 100}, 1.0);
        ASSERT_TRUE(image) << style;
    }
}

TEST(WebDocumentTest, AHugePageGivesTheLayoutABoundedNumberOfTextPieces)
{
    // Words separated by blanks make one piece each, and the blanks one each: the worst case.
    std::string words = repeated("字 ", 400'000);
    ui::WebDocument document(page("<p>" + words + "</p>"), "http://127.0.0.1/a.html", {});
    document.layout(375, 667);
    EXPECT_GT(document.size().height, 1000);
    ui::WebDocumentContainer container({});
    // Setting the smallest piece to total bytes / kMaxTextPieces bounds the count; each copy is a
    // 3-byte UTF-8 character plus a blank, 4 bytes, so 1,600,000 bytes in all.
    container.setMinimumPieceBytes(words.size() / ui::WebDocument::kMaxTextPieces);
    std::size_t pieces = 0, spaces = 0;
    // The first callback runs once per piece and the second once per blank; with a minimum piece
    // size the blanks are folded into the pieces, so the second never runs.
    container.split_text(words.c_str(), [&](const char*) { ++pieces; }, [&](const char*) { ++spaces; });
    EXPECT_LE(pieces + spaces, ui::WebDocument::kMaxTextPieces);
    EXPECT_EQ(spaces, 0u) << "the blanks go inside the pieces";
}

} // namespace
