/*
 * Tests the boutique comic list screen against the local content server, with simulated finger
 * gestures and a clock that the tests advance. `server.setFault` shapes what the boutique path
 * answers, such as its body, status, delay or a dropped connection, and must be set before `open`
 * or a gesture for that answer to be affected. Each test then compares the list's models with the
 * server catalogue by name and checks several parts of the screen: the refresh header and footer,
 * the HUD, row layout, and navigation to the detail screen. `scrollToEnd` holds answers back only
 * for the length of its drags and then restores the same fault with no delay.
 */
#include "ComicScreenTest.h"

#include "comics/LKComicDetailController.h"
#include "comics/LKComicListCell.h"
#include "comics/LKComicListController.h"
#include "platform/kit/Refresh.h"

#include <nlohmann/json.hpp>

namespace {

using comicstest::ComicScreenTest;
using contentserver::Fault;

// Server path that faults, request counts and last targets are keyed by; `boutiqueTemplate`
// appends it to the server's base URL.
const std::string kBoutique = "/api/mh/getBoutique.php";
// Rows per page, matching the `limit=12` in the template, so `catalogueNames(0, kPageSize)` is
// what the first page should list.
constexpr std::size_t kPageSize = 12;
// Seconds the boutique answer is held back while `scrollToEnd` drags.
constexpr double kAnswerHold = 0.3;

// One comic record in the shape the list parses; tests pass arrays of these as `replaceBody` to
// decide exactly which names arrive.
nlohmann::json comicJson(const std::string& id, const std::string& name)
{
    return {{"id", id},         {"name", name},           {"icon", ""},       {"author", "作者"},
            {"theme", "热血"}, {"region", "国漫"},        {"ranking", "100"}, {"introduction", "简介"},
            {"state", "连载"}};
}

class ComicListTest : public ComicScreenTest {
protected:
    // The URL keeps the literal `PageNumber` token; the tests expect the list to put the page into
    // it, since they look for `page=0&` or `page=1&` in `lastQuery()`.
    std::string boutiqueTemplate() const
    {
        return server.baseURL() + kBoutique + "?page=PageNumber&limit=12&os=ios";
    }

    // Opens the list as the home screen does and waits for its first answer.
    std::shared_ptr<LKComicListController> open(std::optional<std::string> title = std::string("精品推荐"))
    {
        auto list = std::make_shared<LKComicListController>();
        list->setNavTitle(std::move(title));
        list->setComicListUrl(boutiqueTemplate());
        push(list);
        settle();
        return list;
    }

    // A missing name becomes `(nil)`, so a failing comparison still shows which row lacked one.
    std::vector<std::string> names(LKComicListController& list) const
    {
        std::vector<std::string> all;
        for (auto& model : list.comicListArrM()) all.push_back(model->name().value_or("(nil)"));
        return all;
    }

    // Stops at the catalogue's end, so a range past it yields fewer names instead of reading out
    // of bounds.
    std::vector<std::string> catalogueNames(std::size_t from, std::size_t count) const
    {
        auto boutique = server.catalogue().boutique();
        std::vector<std::string> all;
        for (std::size_t i = from; i < from + count && i < boutique.size(); ++i) all.push_back(boutique[i]->name);
        return all;
    }

    // A finger pulling the list down well past the header, held before it lets go.
    void pullDown() { finger().drag({180, 200}, {180, 450}, 0.4, 20, 0.2); }

    // Drags towards the end until the footer asks for the next page (or the drags run out).
    // Drags towards the end until the footer asks for the next page. The list's answer (`answer`
    // shapes it) is held back a little, so that it comes once the drag has ended, as from a
    // distant server: one that came while the list still bounced at its end would start the
    // next load-more within the same drag.
    void scrollToEnd(LKComicListController& list, Fault answer = {})
    {
        answer.delaySeconds = kAnswerHold;
        server.setFault(kBoutique, answer);
        // The loop ends when the footer starts refreshing, when the page number moves, or after 20
        // drags, whichever comes first.
        std::int64_t page = list.pageNumber();
        for (int i = 0; i < 20 && !kit::Refresh::isFooterRefreshing(*list.tableView()) && list.pageNumber() == page;
             ++i) {
            finger().drag({180, 600}, {180, 100}, 0.2, 10, 0.1);
            // Each drag is followed by a second of clock time and the pending main-loop tasks, so
            // the gesture's scrolling and any request it starts take effect before the next check.
            advance(1.0);
            foundation::RunLoop::main().runPending();
        }
        // Keeps the rest of `answer` in force with no delay, so the `settle()` that callers run
        // next receives the same shaped answer promptly.
        answer.delaySeconds = 0;
        server.setFault(kBoutique, answer);
    }

    // Counts every request on the boutique path since the fixture began, which includes the first
    // load made by `open`.
    int boutiqueRequests() const { return server.requestCount(kBoutique); }
    std::string lastQuery() const { return server.lastTarget(kBoutique); }
};

TEST_F(ComicListTest, FirstPageFillsTheTitledListAndInstallsPullDownAndLoadMoreOnce)
{
    auto list = open();
    auto table = list->tableView();
    ASSERT_TRUE(table);
    EXPECT_EQ(names(*list), catalogueNames(0, kPageSize));
    // The first request asks for page 0, not page 1.
    EXPECT_NE(lastQuery().find("page=0&"), std::string::npos) << lastQuery();
    EXPECT_EQ(table->numberOfRowsInSection(0), static_cast<int>(kPageSize));
    EXPECT_TRUE(showsText("精品推荐"));
    // A titled list leaves 64 points above the table for its navigation view; the untitled cases
    // expect 0.
    EXPECT_DOUBLE_EQ(table->contentInset().top, 64);
    EXPECT_DOUBLE_EQ(table->rowHeight(), 175);
    EXPECT_FALSE(hud()->isVisible());
    ASSERT_TRUE(kit::Refresh::hasHeader(*table));
    ASSERT_TRUE(kit::Refresh::hasFooter(*table));
    EXPECT_EQ(kit::Refresh::footer(*table)->state(), kit::RefreshFooter::State::Idle);

    // The first row shows its comic as the list cell lays it out.
    auto cell = std::dynamic_pointer_cast<LKComicListCell>(table->cellForRowAtIndexPath({0, 0}));
    ASSERT_TRUE(cell);
    // The first catalogue entry is what row 0 should show.
    const auto& first = *server.catalogue().boutique().front();
    EXPECT_EQ(cell->comicNameLabel()->text(), first.name);
    EXPECT_EQ(cell->comicPopularLabel()->text(), "人气 : " + std::to_string(first.popularity));
    EXPECT_EQ(cell->comicCategory()->text(), "类别 : " + first.theme);
    EXPECT_EQ(cell->comicState()->text(), "状态 : " + first.state);
    EXPECT_EQ(cell->selectionStyle(), ui::TableViewCellSelectionStyle::None);
    EXPECT_DOUBLE_EQ(cell->iconImageView()->layer().cornerRadius(), 10);
    // Building the list and laying out its cells must not trigger a second fetch.
    EXPECT_EQ(boutiqueRequests(), 1);
}

TEST_F(ComicListTest, LooksWithAndWithoutTitleAndRowHeightFollowsTheScreenWidth)
{
    struct Case {
        const char* name;
        double screenWidth;
        std::optional<std::string> title;
        double rowHeight;
        double insetTop;
        double navigationAlpha;
    };
    // Row height is the screen width / 3 × 1.4: 375 / 3 = 125, and 125 × 1.4 = 175; at 320 it is
    // about 149.33, hence `EXPECT_NEAR`.
    const std::vector<Case> cases = {
        {"titled, 375 wide", 375, std::string("排行榜"), 175, 64, 1},
        {"untitled, 375 wide", 375, std::nullopt, 175, 0, 0},
        {"untitled, 320 wide", 320, std::nullopt, 320 / 3.0 * 1.4, 0, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Only the width changes per case; the height stays 568.
        ui::Screen::main().setSize({c.screenWidth, 568});
        auto list = std::make_shared<LKComicListController>();
        list->setNavTitle(c.title);
        list->setComicListUrl(boutiqueTemplate());
        push(list);
        settle();
        EXPECT_NEAR(list->tableView()->rowHeight(), c.rowHeight, 1e-9);
        EXPECT_DOUBLE_EQ(list->tableView()->contentInset().top, c.insetTop);
        EXPECT_DOUBLE_EQ(list->navigationView()->backgroundColor().alpha(), c.navigationAlpha);
        EXPECT_EQ(list->navigationTitle() != nullptr, c.title.has_value());
        // Popping and settling before the next case means every case starts from a freshly pushed
        // list.
        navigation->popViewController(false);
        settle();
    }
}

TEST_F(ComicListTest, AnEmbeddedUntitledListFillsItsResizedView)
{
    auto list = std::make_shared<LKComicListController>();
    list->setComicListUrl(boutiqueTemplate());
    root->addChildViewController(list);
    root->view()->addSubview(list->view());
    // The frame starts 108 points down, yet the table is expected at origin 0 with the view's full
    // size, because it fills the list view's own bounds.
    list->view()->setFrame({0, 108, 375, 510});
    window->layoutIfNeeded();
    settle();
    EXPECT_EQ(list->tableView()->frame(), (ui::Rect{0, 0, 375, 510}));
    EXPECT_EQ(names(*list), catalogueNames(0, kPageSize));
    EXPECT_DOUBLE_EQ(list->navigationView()->backgroundColor().alpha(), 0);
}

TEST_F(ComicListTest, LoadMoreAppendsTheNextPageAndPullDownAsksForPageZeroKeepingEveryRow)
{
    auto list = open();
    scrollToEnd(*list);
    settle();
    EXPECT_NE(lastQuery().find("page=1&"), std::string::npos) << lastQuery();
    EXPECT_EQ(list->pageNumber(), 1);
    std::vector<std::string> twoPages = catalogueNames(0, 2 * kPageSize);
    EXPECT_EQ(names(*list), twoPages);
    EXPECT_EQ(list->tableView()->numberOfRowsInSection(0), static_cast<int>(2 * kPageSize));

    // Offset -64 rests the table at its top inset, so `pullDown` starts from the list's resting
    // position.
    list->tableView()->setContentOffset({0, -64});
    pullDown();
    settle();
    EXPECT_NE(lastQuery().find("page=0&"), std::string::npos) << lastQuery();
    EXPECT_EQ(list->pageNumber(), 0);
    // The second page-0 answer repeats names that are already listed, and they are not added
    // again.
    EXPECT_EQ(names(*list), twoPages) << "page 0 again adds no name that is listed already";
    EXPECT_FALSE(kit::Refresh::isHeaderRefreshing(*list->tableView()));
    EXPECT_EQ(kit::Refresh::footer(*list->tableView())->state(), kit::RefreshFooter::State::Idle);

    scrollToEnd(*list);
    settle();
    // After the pull-down reset the page number to 0, the next load-more asks for page 1 again.
    EXPECT_NE(lastQuery().find("page=1&"), std::string::npos) << "the next load-more follows page 0";
    EXPECT_EQ(names(*list), twoPages);
}

TEST_F(ComicListTest, LeavesOutNamesItListsButKeepsTwinsWithinOnePage)
{
    // Names 甲, 甲, 乙, then an object without an id and a bare number; only the first three become
    // rows.
    nlohmann::json first = {comicJson("1", "甲"), comicJson("2", "甲"), comicJson("3", "乙"),
                            {{"name", "没有编号"}}, 42};
    server.setFault(kBoutique, Fault{.replaceBody = first.dump()});
    auto list = open();
    EXPECT_EQ(names(*list), (std::vector<std::string>{"甲", "甲", "乙"}))
        << "twins of one page stay; elements that make no record are left out";

    // Through the pull-down, 乙 and 甲 are already listed and are dropped, so only 丙 is appended,
    // giving 甲, 甲, 乙, 丙.
    nlohmann::json second = {comicJson("4", "乙"), comicJson("5", "丙"), comicJson("6", "甲")};
    server.setFault(kBoutique, Fault{.replaceBody = second.dump()});
    list->tableView()->setContentOffset({0, -64});
    pullDown();
    settle();
    EXPECT_EQ(names(*list), (std::vector<std::string>{"甲", "甲", "乙", "丙"}));
}

TEST_F(ComicListTest, AnEmptyPageAddsNothingAndLeavesTheFooterIdleForTheNextPage)
{
    auto list = open();
    // The list is expected to keep its 12 rows even when the next page answers with an empty
    // array.
    scrollToEnd(*list, Fault{.replaceBody = "[]"});
    settle();
    EXPECT_EQ(names(*list).size(), kPageSize);
    EXPECT_EQ(kit::Refresh::footer(*list->tableView())->state(), kit::RefreshFooter::State::Idle);
    scrollToEnd(*list, Fault{.replaceBody = "[]"});
    settle();
    // The empty page still advanced the page count: the first empty answer was page 1, so the next
    // load-more asks for page 2.
    EXPECT_NE(lastQuery().find("page=2&"), std::string::npos) << lastQuery();
}

TEST_F(ComicListTest, AFailedPullDownEndsTheHeaderSoASecondPullAsksAgain)
{
    auto list = open();
    auto table = list->tableView();
    server.setFault(kBoutique, Fault{.status = 500});
    table->setContentOffset({0, -64});
    pullDown();
    settle();
    // Two requests: the first load from `open` and the failed pull-down.
    EXPECT_EQ(boutiqueRequests(), 2);
    EXPECT_FALSE(kit::Refresh::isHeaderRefreshing(*table));
    // A failed pull-down puts the footer into its no-more-data state and shows the info HUD.
    EXPECT_EQ(kit::Refresh::footer(*table)->state(), kit::RefreshFooter::State::NoMoreData);
    EXPECT_EQ(hud()->kind(), kit::HUDKind::Info);
    EXPECT_EQ(hud()->text(), "已经全部加载完毕");
    EXPECT_EQ(list->pageNumber(), 0);
    EXPECT_EQ(names(*list).size(), kPageSize) << "rows already listed stay";

    // A second of clock time passes before each further pull.
    advance(1.0);
    pullDown();
    settle();
    EXPECT_EQ(boutiqueRequests(), 3) << "the second pull issues a new GET";

    server.clearFaults();
    advance(1.0);
    pullDown();
    settle();
    // Once faults are cleared, a successful pull-down returns the footer to idle.
    EXPECT_EQ(kit::Refresh::footer(*table)->state(), kit::RefreshFooter::State::Idle)
        << "a pull-down that succeeds brings the footer back";
}

TEST_F(ComicListTest, AFailedFirstLoadShowsTheMessageAndInstallsNoRefreshControls)
{
    // The connection is dropped, so the first load fails outright instead of returning a bad body.
    server.setFault(kBoutique, Fault{.dropConnection = true});
    foundation::LogCapture log;
    auto list = open();
    EXPECT_TRUE(list->comicListArrM().empty());
    // Without a successful first load, neither refresh control is installed.
    EXPECT_FALSE(kit::Refresh::hasHeader(*list->tableView()));
    EXPECT_FALSE(kit::Refresh::hasFooter(*list->tableView()));
    EXPECT_EQ(hud()->text(), "已经全部加载完毕");
    EXPECT_TRUE(log.contains(kBoutique)) << log.text();
}

TEST_F(ComicListTest, AnswersOfTheWrongShapeAddNoRowsButCountAsSuccess)
{
    struct Case {
        const char* name;
        Fault fault;
    };
    // The three answers are parsed without error but yield no records, so a header is installed
    // and the HUD is hidden, unlike the failure case above.
    const std::vector<Case> cases = {
        {"an object", Fault{.replaceBody = R"({"id":"1","name":"甲"})"}},
        {"an empty body", Fault{.body = Fault::Body::Empty}},
        {"a list of no comics", Fault{.replaceBody = R"([1,"x",null,[]])"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        server.setFault(kBoutique, c.fault);
        auto list = open();
        EXPECT_TRUE(list->comicListArrM().empty());
        EXPECT_TRUE(kit::Refresh::hasHeader(*list->tableView()));
        EXPECT_FALSE(hud()->isVisible());
        navigation->popViewController(false);
        settle();
    }
}

TEST_F(ComicListTest, RowsOutsideTheListGiveEmptyCellsAndTapsOnThemDoNothing)
{
    auto list = open();
    auto table = list->tableView();
    // The delegate methods are called directly with a row past the 12 loaded rows; the returned
    // cell may be some other cell type, hence the guarded cast.
    auto cell = list->cellForRowAtIndexPath(*table, {0, static_cast<int>(kPageSize) + 3});
    ASSERT_TRUE(cell);
    auto listCell = std::dynamic_pointer_cast<LKComicListCell>(cell);
    if (listCell) {
        EXPECT_FALSE(listCell->comicModel());
        EXPECT_EQ(listCell->comicNameLabel()->text(), "");
    }
    list->didSelectRowAtIndexPath(*table, {0, static_cast<int>(kPageSize) + 3});
    // A negative row must be ignored as well.
    list->didSelectRowAtIndexPath(*table, {0, -1});
    finishTransition();
    // Neither tap pushed a screen, so the list is still on top.
    EXPECT_EQ(top(), list.get());
}

TEST_F(ComicListTest, ATapOnARowOpensTheDetailOfItsComicWithTheRipple)
{
    auto list = open();
    auto table = list->tableView();
    ui::Rect second = table->rectForRowAtIndexPath({0, 1});
    // Taps the middle of row 1, converted into window coordinates for the finger.
    finger().tap(table->convertPointTo({second.midX(), second.midY()}, nullptr));
    auto transitions = window->layer().runningTransitions();
    ASSERT_EQ(transitions.size(), 1u);
    EXPECT_EQ(transitions[0].transition.type, "rippleEffect");
    EXPECT_DOUBLE_EQ(transitions[0].transition.duration, 1.0);
    finishTransition();
    auto* detail = dynamic_cast<LKComicDetailController*>(top());
    ASSERT_TRUE(detail);
    // The detail screen receives the same model object as row 1, not a copy.
    EXPECT_EQ(detail->comicModel(), list->comicListArrM()[1]);
    // The selection is cleared after the tap.
    EXPECT_FALSE(table->indexPathForSelectedRow());
    settle();
}

TEST_F(ComicListTest, AClosedListIsReleasedAndItsLateAnswerChangesNothing)
{
    // The first answer arrives 0.3 seconds late, after the list has gone.
    server.setFault(kBoutique, Fault{.delaySeconds = 0.3});
    foundation::LogCapture log;
    auto list = std::make_shared<LKComicListController>();
    list->setComicListUrl(boutiqueTemplate());
    push(list);
    std::weak_ptr<LKComicListController> weak = list;
    // The test drops its own reference before popping, so once the transition ends nothing else
    // should hold the list.
    list.reset();
    navigation->popViewController(false);
    finishTransition();
    EXPECT_TRUE(weak.expired());
    EXPECT_TRUE(log.contains("~LKComicListController()--dealloc")) << log.text();
    settle();
    // Settling delivers the late answer with no list left, and the shared HUD still ends up
    // hidden.
    EXPECT_FALSE(hud()->isVisible()) << "the late answer still dismisses the shared indicator";
}

TEST_F(ComicListTest, OfflineTheListServesTheCachedPage)
{
    // The online open stores the first page, and the offline open below is served from it.
    auto online = open();
    auto expected = names(*online);
    navigation->popViewController(false);
    settle();
    online.reset();

    // Forced unreachability makes the list skip the network, so the request count must stay where
    // it was.
    net::ReachabilityMonitor::shared().forceStatus(net::ReachabilityStatus::NotReachable);
    int before = boutiqueRequests();
    auto offline = open();
    EXPECT_EQ(names(*offline), expected);
    EXPECT_EQ(boutiqueRequests(), before);
}

TEST_F(ComicListTest, PaintsCoversAndTexts)
{
    auto list = open();
    // Waits until row 0's cover has replaced the loading image before taking the snapshot.
    waitFor([&] {
        auto cell = std::dynamic_pointer_cast<LKComicListCell>(list->tableView()->cellForRowAtIndexPath({0, 0}));
        return cell && cell->iconImageView()->image() != ui::Image::named("banner_loading");
    });
    auto image = snapshot("comic-list.png");
    ASSERT_TRUE(image);
    // 750 pixels is the 375-point screen at scale 2.
    EXPECT_EQ(image->pixelWidth(), 750);
}

} // namespace
