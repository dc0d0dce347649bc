/*
 * Tests the headline list. The first page is split into a banner of up to five records and rows
 * holding the rest. It also covers load-more and pull-down paging, short, empty and broken
 * answers, failed loads, indexes outside the lists, cell contents, and taps into the article
 * screen. Separate tests check record parsing and how article addresses are built. open
 * instantiates the list from its nib and waits for the first answer. pullDown and scrollToEnd move
 * it with drags, and answerHeadlines with headlinePage feeds crafted pages. Unlike the grid's
 * version, scrollToEnd does not settle, so each caller settles after it.
 */
#include "NewsTestSupport.h"

#include "news/LKHeadLineBanner.h"
#include "news/LKHeadLineCell.h"
#include "news/LKHeadLineNewsController.h"
#include "news/LKHeadLineViewController.h"
#include "platform/kit/Refresh.h"
#include "platform/ui/ScreenNib.h"

namespace {

using newstest::headlineJson;
using newstest::headlinePage;
using newstest::NewsScreenTest;

// Seconds each answer is held back during scrollToEnd, so it lands after the drag is over.
constexpr double kAnswerHold = 0.3;

class HeadLineListTest : public NewsScreenTest {
protected:
    // Opens the list as the news tab does (by its file's name) and waits for its first answer.
    std::shared_ptr<LKHeadLineViewController> open()
    {
        // EXPECT_TRUE rather than ASSERT_TRUE, because gtest's ASSERT macros only work in
        // functions that return void.
        auto list = std::dynamic_pointer_cast<LKHeadLineViewController>(
            ui::ScreenNib::instantiate(LKHeadLineViewController::kNibName));
        EXPECT_TRUE(list);
        push(list);
        settle();
        return list;
    }

    // Titles of the records in order; a record without a title appears as "(nil)".
    static std::vector<std::string> titles(const std::vector<std::shared_ptr<LKHeadLineModel>>& records)
    {
        std::vector<std::string> all;
        for (const auto& record : records) all.push_back(record->title().value_or("(nil)"));
        return all;
    }

    // Catalogue titles from position from, stopping early at the catalogue's end.
    std::vector<std::string> catalogueTitles(std::size_t from, std::size_t count) const
    {
        const auto& all = server.catalogue().headlines();
        std::vector<std::string> result;
        for (std::size_t i = from; i < from + count && i < all.size(); ++i) result.push_back(all[i].title);
        return result;
    }

    // Titles in the numbered form the crafted pages use, so numbered(6, 2) gives the sixth and
    // seventh.
    static std::vector<std::string> numbered(int first, int count)
    {
        std::vector<std::string> result;
        for (int i = first; i < first + count; ++i) result.push_back("标题" + std::to_string(i));
        return result;
    }

    // Drags 320 points downwards from near the top, pulling the header when the table rests at its
    // top.
    void pullDown() { finger().drag({180, 200}, {180, 520}, 0.4, 20, 0.2); }

    // Drags towards the end until the footer asks for the next page (or the drags run out). The
    // list's answer (`answer` shapes it) is held back a little, so that it comes once the drag
    // has ended, as from a distant server: one that came while the list still bounced at its
    // end would start the next load-more within the same drag.
    void scrollToEnd(LKHeadLineViewController& list, contentserver::Fault answer = {})
    {
        // Only the delay is forced, so the caller's replaceBody or status still shapes the answer.
        answer.delaySeconds = kAnswerHold;
        server.setFault(newstest::kHeadlinePath, answer);
        // Stops once the page number moves or the footer starts refreshing, after at most 30
        // drags, each followed by a second of simulated time.
        std::int64_t page = list.pageNumber();
        for (int i = 0; i < 30 && list.pageNumber() == page && !kit::Refresh::isFooterRefreshing(*list.tableView());
             ++i) {
            finger().drag({180, 600}, {180, 100}, 0.2, 10, 0.1);
            advance(1.0);
            foundation::RunLoop::main().runPending();
        }
        // The shape stays in force for later requests; the held-back answer is applied by the
        // caller's settle.
        answer.delaySeconds = 0;
        server.setFault(newstest::kHeadlinePath, answer);
    }

    std::string lastQuery() const { return server.lastTarget(newstest::kHeadlinePath); }
};

// A full first page of 20 puts the first five records in the banner and the other 15 in the rows.
TEST_F(HeadLineListTest, FirstPageFillsTheBannerWithFiveAndTheRowsWithTheRest)
{
    auto list = open();
    EXPECT_EQ(lastQuery(), std::string(newstest::kHeadlinePath) + "?page=0&limit=20&os=ios");
    EXPECT_EQ(titles(*list->headLineBannerArrM()), catalogueTitles(0, 5));
    EXPECT_EQ(titles(list->headLineDataSourceArrM()), catalogueTitles(5, 15));
    auto table = list->tableView();
    EXPECT_EQ(table->numberOfRowsInSection(0), 15);
    EXPECT_TRUE(kit::Refresh::hasHeader(*table));
    EXPECT_TRUE(kit::Refresh::hasFooter(*table));

    // The banner shares the list's records and sits in the table's top inset, full width.
    auto banner = list->banner();
    EXPECT_EQ(banner->bannerArrM(), list->headLineBannerArrM());
    EXPECT_EQ(banner->superview(), table.get());
    double width = ui::Screen::main().bounds().width();
    // The banner is 0.6 of the screen width tall and sits just above the content, at a negative y,
    // inside an equal top inset; at 375 points that is 225.
    EXPECT_EQ(banner->frame(), (ui::Rect{0, -0.6 * width, width, 0.6 * width}));
    EXPECT_EQ(table->contentInset().top, 0.6 * width);
    window->layoutIfNeeded();
    EXPECT_EQ(banner->carouselView()->numberOfItems(), 5);
    EXPECT_EQ(banner->page()->numberOfPages(), 5);
    // The banner's title carries two leading spaces before the headline's title.
    EXPECT_EQ(banner->titleLabel()->text(), "  " + catalogueTitles(0, 1)[0]);
    EXPECT_TRUE(showsText(catalogueTitles(5, 1)[0]));
    EXPECT_FALSE(hud()->isVisible());
}

// A load-more adds 20 rows to the first 15, making 35, with the catalogue's 21st title at row 15,
// and leaves the banner's list object alone. A pull-down then rebuilds both from page 0 with a new
// banner list.
TEST_F(HeadLineListTest, LoadMoreAppendsTheNextPageAndPullDownRebuildsBannerAndRows)
{
    auto list = open();
    auto firstBanner = list->headLineBannerArrM();
    scrollToEnd(*list);
    settle();
    EXPECT_EQ(list->pageNumber(), 1);
    EXPECT_EQ(lastQuery(), std::string(newstest::kHeadlinePath) + "?page=1&limit=20&os=ios");
    EXPECT_EQ(titles(list->headLineDataSourceArrM()).size(), 35u);
    EXPECT_EQ(titles(list->headLineDataSourceArrM())[15], catalogueTitles(20, 1)[0]);
    EXPECT_EQ(list->headLineBannerArrM(), firstBanner);
    EXPECT_EQ(titles(*list->headLineBannerArrM()), catalogueTitles(0, 5));

    // An offset of minus the top inset is the resting top with the banner in view, so the drag
    // pulls the header.
    list->tableView()->setContentOffset({0, -list->tableView()->contentInset().top});
    pullDown();
    settle();
    EXPECT_EQ(list->pageNumber(), 0);
    EXPECT_EQ(lastQuery(), std::string(newstest::kHeadlinePath) + "?page=0&limit=20&os=ios");
    EXPECT_NE(list->headLineBannerArrM(), firstBanner);
    EXPECT_EQ(list->banner()->bannerArrM(), list->headLineBannerArrM());
    EXPECT_EQ(titles(*list->headLineBannerArrM()), catalogueTitles(0, 5));
    EXPECT_EQ(titles(list->headLineDataSourceArrM()), catalogueTitles(5, 15));
    EXPECT_FALSE(kit::Refresh::isHeaderRefreshing(*list->tableView()));
    EXPECT_EQ(kit::Refresh::footer(*list->tableView())->state(), kit::RefreshFooter::State::Idle);
}

TEST_F(HeadLineListTest, ShortEmptyAndBrokenFirstPages)
{
    struct Case {
        const char* name;
        nlohmann::json firstPage;
        std::vector<std::string> banner;
        std::vector<std::string> rows;
    };
    // Seven elements with the first unable to make a record: the banner keeps elements 2 to 5 and
    // the rows get 6 and 7, so the banner slice is five elements, not five records.
    nlohmann::json withoutCover = headlinePage(1, 7);
    withoutCover[0].erase("cover");
    // Assigning to index 6 of a six-element array appends a seventh element. That gives elements
    // 1, 2, a string, 4, 5, 6 and an array, so the banner holds 1, 2, 4 and 5 and the rows hold
    // only 6.
    nlohmann::json mixed = headlinePage(1, 6);
    mixed[2] = "not an object";
    mixed[6] = nlohmann::json::array();
    const std::vector<Case> cases{
        {"three", headlinePage(1, 3), numbered(1, 3), {}},
        {"empty", nlohmann::json::array(), {}, {}},
        {"not a list", nlohmann::json::object(), {}, {}},
        // Elements that make no record are left out, in the banner's slice as in the rows.
        {"first lacks cover", withoutCover, numbered(2, 4), numbered(6, 2)},
        {"odd elements", mixed, {"标题1", "标题2", "标题4", "标题5"}, {"标题6"}},
    };
    // Every case, even an empty or non-list answer, still gets a pull-down header.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        answerHeadlines(c.firstPage);
        auto list = open();
        EXPECT_EQ(titles(*list->headLineBannerArrM()), c.banner);
        EXPECT_EQ(titles(list->headLineDataSourceArrM()), c.rows);
        window->layoutIfNeeded();
        EXPECT_EQ(list->banner()->carouselView()->numberOfItems(), static_cast<int>(c.banner.size()));
        EXPECT_TRUE(kit::Refresh::hasHeader(*list->tableView()));
        // Going back to the root and settling between cases means each case opens a fresh list.
        navigation->popToRootViewController(false);
        settle();
    }
}

TEST_F(HeadLineListTest, AfterAnEmptyOrShortFirstPageTheNextAnswersFillOn)
{
    answerHeadlines(nlohmann::json::array());
    auto list = open();
    // The banner holds nothing, so even a load-more's answer counts as a first page.
    scrollToEnd(*list, contentserver::Fault{.replaceBody = headlinePage(1, 8).dump()});
    settle();
    // The eight records split into five for the banner and three for the rows.
    EXPECT_EQ(titles(*list->headLineBannerArrM()), numbered(1, 5));
    EXPECT_EQ(titles(list->headLineDataSourceArrM()), numbered(6, 3));

    // With a banner, the next answer is appended as rows.
    scrollToEnd(*list, contentserver::Fault{.replaceBody = headlinePage(30, 2).dump()});
    settle();
    EXPECT_EQ(titles(*list->headLineBannerArrM()), numbered(1, 5));
    EXPECT_EQ(titles(list->headLineDataSourceArrM()), (std::vector<std::string>{"标题6", "标题7", "标题8", "标题30", "标题31"}));
}

// A server error on the first load leaves no rows, no pull-down header and no banner among the
// table's subviews.
TEST_F(HeadLineListTest, AFailedFirstLoadLeavesAnEmptyListWithoutBannerOrPullDown)
{
    server.setFault(newstest::kHeadlinePath, contentserver::Fault{.status = 500});
    auto list = open();
    EXPECT_TRUE(list->headLineDataSourceArrM().empty());
    auto table = list->tableView();
    EXPECT_FALSE(kit::Refresh::hasHeader(*table));
    for (const auto& sub : table->subviews()) EXPECT_EQ(dynamic_cast<LKHeadLineBanner*>(sub.get()), nullptr);
}

// After a load-more to page 1, a failed pull-down stops the header spinner and sets the footer to
// NoMoreData. It keeps the banner object and all 35 rows, while the page number reads 0.
TEST_F(HeadLineListTest, AFailedPullDownEndsItsSpinnerAndKeepsBannerRowsAndPage)
{
    auto list = open();
    scrollToEnd(*list);
    settle();
    auto banner = list->headLineBannerArrM();
    server.setFault(newstest::kHeadlinePath, contentserver::Fault{.status = 500});
    list->tableView()->setContentOffset({0, -list->tableView()->contentInset().top});
    pullDown();
    settle();
    auto table = list->tableView();
    EXPECT_FALSE(kit::Refresh::isHeaderRefreshing(*table));
    EXPECT_EQ(kit::Refresh::footer(*table)->state(), kit::RefreshFooter::State::NoMoreData);
    EXPECT_EQ(list->headLineBannerArrM(), banner);
    EXPECT_EQ(titles(*banner), catalogueTitles(0, 5));
    EXPECT_EQ(list->headLineDataSourceArrM().size(), 35u);
    EXPECT_EQ(list->pageNumber(), 0);
}

// Six records give five banner items and one row. Row 5 gets a blank cell with no record, and taps
// on row 9 or banner item 7 push no screen.
TEST_F(HeadLineListTest, RowsAndBannerItemsOutsideTheListShowBlankAndIgnoreTaps)
{
    answerHeadlines(headlinePage(1, 6));
    auto list = open();
    auto table = list->tableView();
    auto cell = std::dynamic_pointer_cast<LKHeadLineCell>(list->cellForRowAtIndexPath(*table, {0, 5}));
    ASSERT_TRUE(cell);
    EXPECT_EQ(cell->headLineModel(), nullptr);
    EXPECT_EQ(cell->titleLabel()->text(), "");
    EXPECT_EQ(cell->popularityLabel()->text(), "");
    list->didSelectRowAtIndexPath(*table, {0, 9});
    list->banner()->carouselDidSelectItem(*list->banner()->carouselView(), 7);
    settle();
    EXPECT_EQ(top(), list.get());
}

TEST_F(HeadLineListTest, ARowFillsItsCellAndATapOpensTheArticle)
{
    // The sixth element is the only row; its numeric id 57 must reach the article as the text
    // "57".
    nlohmann::json page = headlinePage(1, 6);
    page[5]["id"] = 57;
    page[5]["popularity"] = "1234";
    answerHeadlines(page);
    auto list = open();
    auto cell = std::dynamic_pointer_cast<LKHeadLineCell>(list->cellForRowAtIndexPath(*list->tableView(), {0, 0}));
    ASSERT_TRUE(cell);
    EXPECT_EQ(cell->titleLabel()->text(), "标题6");
    EXPECT_EQ(cell->newstypeLabel()->text(), "动漫");
    EXPECT_EQ(cell->newsauthorLabel()->text(), "来源");
    EXPECT_EQ(cell->popularityLabel()->text(), "浏览:1234次");
    // The cell still shows an image, the placeholder, while the crafted cover is absent.
    EXPECT_TRUE(cell->coverImage()->image()) << "the placeholder shows while there is no cover";

    ASSERT_TRUE(tapText("标题6"));
    finishTransition();
    auto* article = dynamic_cast<LKHeadLineNewsController*>(top());
    ASSERT_NE(article, nullptr);
    EXPECT_EQ(article->headLineModel()->newsId(), "57");
    EXPECT_EQ(article->navigationTitle()->text(), "标题6");
    // The article address is the article host, the fixed path and the id, followed by ".html".
    EXPECT_EQ(article->webView()->URLString(), server.articleHost() + "/index.php/Index/zxdetail1/id/57.html");
}

// Scrolling the banner's carousel to item 3 updates the title and the page dots, and tapping the
// banner opens that item's own record.
TEST_F(HeadLineListTest, TheBannerFollowsItsCurrentItemAndOpensItsArticle)
{
    auto list = open();
    window->layoutIfNeeded();
    auto banner = list->banner();
    banner->carouselView()->scrollToItem(3, true);
    advance(1.0);
    EXPECT_EQ(banner->titleLabel()->text(), "  " + catalogueTitles(3, 1)[0]);
    EXPECT_EQ(banner->page()->currentPage(), 3);
    tapView(*banner);
    finishTransition();
    auto* article = dynamic_cast<LKHeadLineNewsController*>(top());
    ASSERT_NE(article, nullptr);
    EXPECT_EQ(article->headLineModel(), list->headLineBannerArrM()->at(3));
}

// All eight keys are required: dropping any one of them makes the parser return null.
TEST(HeadLineRecordTest, EveryKeyIsRequiredAndNumbersBecomeText)
{
    auto record = LKHeadLineModel::fromJSON(headlineJson(7, "标题"));
    ASSERT_TRUE(record);
    EXPECT_EQ(record->newsId(), "7");
    EXPECT_EQ(record->popularity(), "1234");
    EXPECT_EQ(LKHeadLineCell::popularityText(*record->popularity()), "浏览:1234次");
    for (const char* key : {"id", "title", "createtime", "newsauthor_content", "newstype_content", "popularity",
                            "l_picture", "cover"}) {
        nlohmann::json element = headlineJson(7, "标题");
        element.erase(key);
        EXPECT_EQ(LKHeadLineModel::fromJSON(element), nullptr) << key;
    }
}

// The id is percent-encoded as a single path segment, so slashes, a question mark and a hash
// cannot change the path, and text outside ASCII is encoded byte by byte. An empty id puts ".html"
// directly after the prefix.
TEST(ArticleURLTest, TheIdGoesInAsOneEncodedPathSegment)
{
    const std::string host = "http://127.0.0.1:9";
    const std::string prefix = host + "/index.php/Index/zxdetail1/id/";
    const std::vector<std::pair<std::string, std::string>> cases{
        {"57", "57"},
        {"../../x?y#z", "..%2F..%2Fx%3Fy%23z"},
        {"新闻 1", "%E6%96%B0%E9%97%BB%201"},
        {"", ""},
    };
    for (const auto& [id, segment] : cases) {
        EXPECT_EQ(LKHeadLineNewsController::articleURL(host, id), prefix + segment + ".html") << id;
    }
}

TEST(ArticleURLTest, TheHostSettingIsAHostAndPortOrAnAddressThatAlreadyNamesHttp)
{
    const std::string path = "/index.php/Index/zxdetail1/id/57.html";
    const std::vector<std::pair<std::string, std::string>> cases{
        {"127.0.0.1:9", "http://127.0.0.1:9"},
        {"news.example.com", "http://news.example.com"},
        {"http://127.0.0.1:9", "http://127.0.0.1:9"},
    };
    for (const auto& [host, address] : cases) {
        EXPECT_EQ(LKHeadLineNewsController::articleURL(host, "57"), address + path) << host;
    }
}

} // namespace
