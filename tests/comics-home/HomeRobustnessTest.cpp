/*
 * Exercises the home tab against a faulty or changing content server and against lost network. The
 * cases are an offline start from the JSON cache, an offline start with no cache, failed requests,
 * answers that build no record, a shorter answer arriving before the grid reloads, and category
 * ids that need escaping. closeHome tears the whole tab down between runs, so each openHome starts
 * fresh. Faults set on a server path change what the next request to it returns. Tests wait on the
 * run loop for request counts or an idle request layer, then check grid counts, headers, the
 * banner, the HUD and what a tap pushes.
 */
#include "HomeTestSupport.h"

#include "comics/LKComicListController.h"
#include "comics/LKHomeHeaderView.h"
#include "comics/LKNomalCell.h"
#include "data/LKHttpRequest.h"

using hometest::HomeScreenTest;

namespace {

const std::string kHomePath = "/api/mh/getCartoonHomePage.php";
const std::string kClassificationPath = "/api/mh/getClassificationCartoon.php";

class HomeRobustnessTest : public HomeScreenTest {
protected:
    // Takes the tab away, as between two runs of the app.
    void closeHome()
    {
        window->setRootViewController(nullptr);
        tabs.reset();
        navigation.reset();
        root.reset();
        window.reset();
        net::ReachabilityMonitor::shared().setStatusChangeHandler(nullptr);
        foundation::GlobalQueue::shared().waitIdle();
        foundation::RunLoop::main().runPending();
    }
    // replaceBody makes the server answer the home path with this JSON, serialized.
    void serveHomePage(const nlohmann::json& page) { server.setFault(kHomePath, {.replaceBody = page.dump()}); }
    std::shared_ptr<LKHomeHeaderView> header(int section)
    {
        return std::dynamic_pointer_cast<LKHomeHeaderView>(
            grid().supplementaryView(ui::CollectionView::kElementKindSectionHeader, section));
    }
    // A touch down and up with no turn of the run loop between, so nothing queued runs.
    void touch(ui::Point p)
    {
        window->touchDown(1, p);
        window->touchUp(1, p);
    }
    // Only materialized cells are collected, since cellForItemAtIndexPath may return null for
    // items not laid out.
    std::vector<std::string> shownNames()
    {
        std::vector<std::string> names;
        for (int i = 0; i < grid().numberOfItemsInSection(0); ++i) {
            if (auto cell = std::dynamic_pointer_cast<LKNomalCell>(grid().cellForItemAtIndexPath({0, i})))
                names.push_back(cell->titleLabel()->text());
        }
        return names;
    }
};

} // namespace

TEST_F(HomeRobustnessTest, OfflineTheHomePageComesFromTheJsonCache)
{
    openHome();
    waitForHomePage();
    auto online = shownNames();
    ASSERT_FALSE(online.empty());
    closeHome();

    // The count is taken before going offline, so the reopen can be shown to send nothing.
    int requests = server.requestCount(kHomePath);
    net::ReachabilityMonitor::shared().forceStatus(net::ReachabilityStatus::NotReachable);
    openHome();
    waitForHomePage();
    EXPECT_EQ(server.requestCount(kHomePath), requests) << "nothing went to the server";
    EXPECT_EQ(shownNames(), online);
    EXPECT_EQ(content().banner()->bannerArrM()->size(), server.catalogue().banners().size());
    EXPECT_FALSE(kit::ProgressHUD::shared()->isVisible());

    // The network returns: the page shown from the copy fills from the server, embedded once.
    auto copy = content().HomePageModel();
    // nullopt ends the forced status, so reachability returns to the monitor's own reading.
    net::ReachabilityMonitor::shared().forceStatus(std::nullopt);
    ASSERT_TRUE(foundation::RunLoop::main().runUntil([&] { return content().HomePageModel() != copy; },
                                                     hometest::kIoTimeout));
    EXPECT_EQ(server.requestCount(kHomePath), requests + 1);
    // The content controller must be embedded once: a single child, and its view present once
    // among the root view's subviews.
    EXPECT_EQ(root->childViewControllers().size(), 1u);
    EXPECT_EQ(std::count(root->view()->subviews().begin(), root->view()->subviews().end(), content().view()), 1);
}

TEST_F(HomeRobustnessTest, OfflineWithoutACopyTheTabStaysEmptyWithTheOfflineMessage)
{
    net::ReachabilityMonitor::shared().forceStatus(net::ReachabilityStatus::NotReachable);
    openHome();
    advance(0.1);
    EXPECT_EQ(kit::ProgressHUD::shared()->kind(), kit::HUDKind::Info);
    EXPECT_EQ(kit::ProgressHUD::shared()->text(), LKHttpRequest::kNoNetworkMessage);
    // Without a cached copy the content controller is never attached.
    EXPECT_FALSE(root->isChild(root->HomeContent().get()));
    EXPECT_EQ(server.requestCount(kHomePath), 0);
}

TEST_F(HomeRobustnessTest, AFailedRequestChangesNothingAndKeepsTheSpinner)
{
    struct Case {
        const char* what;
        contentserver::Fault fault;
    };
    const Case cases[] = {
        {"a server error", {.status = 500}},
        {"a bare null", {.replaceBody = "null"}},
        {"truncated JSON", {.body = contentserver::Fault::Body::Truncated}},
        {"a wrong content type", {.contentType = "image/png"}},
        {"a dropped connection", {.dropConnection = true}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Counts are reset for each case, so a count above zero refers to this case's request.
        server.resetCounts();
        server.setFault(kHomePath, c.fault);
        openHome();
        // The failure has arrived once the request layer's session has nothing pending.
        ASSERT_TRUE(foundation::RunLoop::main().runUntil(
            [&] {
                // At least one request seen and nothing pending in the request layer means this
                // case's response, or failure, has been handled.
                return server.requestCount(kHomePath) > 0 && LKHttpRequest::shareDefault().pendingCount() == 0;
            },
            hometest::kIoTimeout));
        settle();
        EXPECT_FALSE(root->isChild(root->HomeContent().get()));
        // The content view never loads, so nothing of the home page was shown.
        EXPECT_FALSE(root->HomeContent()->isViewLoaded());
        EXPECT_EQ(kit::ProgressHUD::shared()->kind(), kit::HUDKind::Spinner);
        closeHome();
    }
}

TEST_F(HomeRobustnessTest, AnAnswerThatBuildsNoRecordShowsEmptySectionsAndAnEmptyBanner)
{
    // Three comics per section and no categories; erasing one ranking comic's introduction is the
    // case that yields no model.
    nlohmann::json brokenComic = hometest::homePageJSON(3, nlohmann::json::array());
    brokenComic["rankings"]["ranking"][1].erase("introduction");
    struct Case {
        const char* what;
        contentserver::Fault fault;
    };
    const Case cases[] = {
        {"an empty body (null)", {.body = contentserver::Fault::Body::Empty}},
        {"an empty object", {.replaceBody = "{}"}},
        {"a list", {.replaceBody = "[{\"carousel_figure\": []}]"}},
        {"sections of the wrong type", {.replaceBody = R"({"carousel_figure": {}, "boutiques": [], "rankings": "x",
                                                         "news": 3, "classification": {}})"}},
        {"a comic without introduction", {.replaceBody = brokenComic.dump()}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        server.setFault(kHomePath, c.fault);
        openHome();
        waitForHomePage();
        EXPECT_EQ(content().HomePageModel(), nullptr);
        EXPECT_FALSE(kit::ProgressHUD::shared()->isVisible());
        // The grid keeps four sections whatever the answer: three comic sections and the category
        // section 3.
        ASSERT_EQ(grid().numberOfSections(), 4);
        for (int s = 0; s < 4; ++s) EXPECT_EQ(grid().numberOfItemsInSection(s), 0) << "section " << s;
        ASSERT_NE(header(0), nullptr);
        EXPECT_EQ(header(0)->titleLabel()->text(), "");
        // The more button stays visible even on an empty section.
        EXPECT_FALSE(header(0)->moreButton()->isHidden());
        ASSERT_NE(header(3), nullptr) << "empty sections keep their headers";
        EXPECT_EQ(header(3)->titleLabel()->text(), "分类");

        auto& banner = *content().banner();
        EXPECT_EQ(banner.titleLabel()->text(), "");
        EXPECT_EQ(banner.page()->numberOfPages(), 0);
        EXPECT_EQ(banner.getCurrentView(), nullptr);
        // Two banner intervals let the banner's timer fire with no pages before the tap.
        advance(2 * LKBannerView::kBannerInterval);
        tap({187, 120});
        EXPECT_EQ(top(), root.get()) << "a tap on the empty banner opens nothing";
        closeHome();
    }
}

TEST_F(HomeRobustnessTest, AShorterAnswerBeforeTheQueuedReloadGivesEmptyCellsAndDeadTaps)
{
    // Six comics per section, so section 1 starts with six items.
    serveHomePage(hometest::homePageJSON(6, nlohmann::json::array()));
    openHome();
    waitForHomePage();
    ASSERT_EQ(grid().numberOfItemsInSection(1), 6);

    // A second answer with two comics a section arrives; the grid still counts six until its
    // reload, which waits in the queues, has run.
    content().setHomePageModel(LKHomePageModel::fromJSON(hometest::homePageJSON(2, nlohmann::json::array())));
    // Asking the data source for item 5, past the new model's two comics, gives an empty cell
    // rather than an out-of-range record.
    auto asked = std::dynamic_pointer_cast<LKNomalCell>(content().cellForItemAtIndexPath(grid(), {0, 5}));
    ASSERT_NE(asked, nullptr);
    EXPECT_EQ(asked->comicModel(), nullptr);
    EXPECT_EQ(asked->titleLabel()->text(), "");

    // A tap in the gap on a cell that still shows a record of the earlier answer opens nothing:
    // its index lies outside the current record.
    auto stale = std::dynamic_pointer_cast<LKNomalCell>(grid().cellForItemAtIndexPath({0, 4}));
    ASSERT_NE(stale, nullptr);
    ASSERT_NE(stale->comicModel(), nullptr);
    // touch rather than tap, so the queued reload does not run between down and up.
    touch(itemCenter({0, 4}));
    EXPECT_EQ(top(), root.get());

    // Scrolling in the gap asks for cells the new answer no longer has: they come empty, and a
    // tap on one opens nothing either.
    grid().setContentOffset({0, grid().frameForItemAtIndexPath({1, 3}).minY() - 100});
    auto late = std::dynamic_pointer_cast<LKNomalCell>(grid().cellForItemAtIndexPath({1, 4}));
    ASSERT_NE(late, nullptr);
    EXPECT_EQ(late->comicModel(), nullptr);
    touch(itemCenter({1, 4}));
    EXPECT_EQ(top(), root.get());

    // Once the queued reload has run, section 1 counts the new answer's two comics.
    settle();
    EXPECT_EQ(grid().numberOfItemsInSection(1), 2);
}

TEST_F(HomeRobustnessTest, CategoryIdsFromTheServerStayInsideTheirQueryValue)
{
    // The first id holds &, = and #, which must be escaped; the third spells a template word.
    nlohmann::json categories = {hometest::categoryJSON("1&page=9#", "坏"), hometest::categoryJSON("7", "七"),
                                 hometest::categoryJSON("xPageNumber", "词")};
    serveHomePage(hometest::homePageJSON(0, categories));
    openHome();
    waitForHomePage();
    struct Case {
        int item;
        std::string title;
        std::string id;
    };
    // An id that spells a word of the template is not filled in a second time.
    for (const Case& c : {Case{0, "坏", "1%26page%3D9%23"}, Case{1, "七", "7"}, Case{2, "词", "xPageNumber"}}) {
        tap(itemCenter({3, c.item}));
        auto* list = dynamic_cast<LKComicListController*>(top());
        ASSERT_NE(list, nullptr);
        EXPECT_EQ(list->navTitle(), c.title);
        EXPECT_EQ(list->comicListPageUrl(), server.baseURL() + "/api/mh/getClassificationCartoon.php?id=" + c.id +
                                                "&page=0&limit=12&os=ios");
        // Waits for a target holding this case's id, so the previous case's request cannot satisfy
        // the wait.
        ASSERT_TRUE(foundation::RunLoop::main().runUntil(
            [&] { return server.lastTarget(kClassificationPath).find("id=" + c.id + "&") != std::string::npos; },
            hometest::kIoTimeout));
        EXPECT_EQ(server.lastTarget(kClassificationPath),
                  kClassificationPath + "?id=" + c.id + "&page=0&limit=12&os=ios");
        // Returns to the root so the next category's tap lands on the home grid.
        navigation->popToRootViewController(false);
        advance(1.0);
    }
}
