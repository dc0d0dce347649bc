/*
 * Drives the anime series grid and the game video ranking list against the test content server,
 * pushing each screen, letting requests settle and reading both the query text the server saw and
 * what the screen holds and shows. openSeries and openRanking push a freshly made controller and
 * wait; tapCell taps a cell through the window and waits for the push to end. serverError and
 * bodyFault build faults that the server applies to one path until clearFaults. The tests cover
 * page sizes, load-more and pull-down, failures, empty and malformed answers, and taps that push a
 * player.
 */
#include "VideoScreenTest.h"

#include "news/LKComicVideoPlayController.h"
#include "news/LKComicVideoViewController.h"
#include "news/LKGameVideoCell.h"
#include "news/LKGameVideoPlayerController.h"
#include "news/LKGameVideoViewController.h"
#include "platform/ui/CollectionView.h"

using namespace videotest;

namespace {

contentserver::Fault serverError()
{
    contentserver::Fault fault;
    fault.status = 500;
    return fault;
}

contentserver::Fault bodyFault(const std::string& body)
{
    contentserver::Fault fault;
    fault.replaceBody = body;
    return fault;
}

class VideoListsTest : public VideoScreenTest {
protected:
    std::shared_ptr<LKComicVideoViewController> openSeries()
    {
        auto grid = std::make_shared<LKComicVideoViewController>(LKComicVideoViewController::kNibName);
        push(grid);
        settle();
        return grid;
    }

    std::shared_ptr<LKGameVideoViewController> openRanking()
    {
        auto list = std::make_shared<LKGameVideoViewController>(LKGameVideoViewController::kNibName);
        push(list);
        settle();
        return list;
    }

    // Taps the centre of an item or row through the window, as a finger would.
    void tapCell(const ui::View& cell) { tapView(cell); settle(); finishTransition(); }
};

} // namespace

TEST_F(VideoListsTest, SeriesGridPagesTwelveAtATime)
{
    auto grid = openSeries();
    auto& all = server.catalogue().animeSeries();
    ASSERT_GE(all.size(), 25u);
    // The checks match substrings of the query, so each fragment, including its encoded fields and
    // their order, must appear verbatim.
    EXPECT_NE(lastQuery(kSeriesPath).find("?&appname=%E6%9F%9A%E6%9F%9A%E6%BC%AB%E7%94%BB&pkgname=com.nordvale.toonbox&imei="),
              std::string::npos);
    EXPECT_NE(lastQuery(kSeriesPath).find("&versionname=1.3.3&page=0&limit=12"), std::string::npos) << lastQuery(kSeriesPath);
    // Page 0 holds the first 12 series in catalogue order.
    ASSERT_EQ(grid->comicVideoArrM().size(), 12u);
    EXPECT_EQ(grid->comicVideoArrM()[0]->name(), all[0].name);
    EXPECT_EQ(grid->collectionView()->numberOfItemsInSection(0), 12);
    EXPECT_FALSE(hud()->isVisible());
    // Two tiles and three gaps of 10 fill the width.
    auto first = grid->collectionView()->cellForItemAtIndexPath({0, 0});
    ASSERT_TRUE(first);
    // With a width of 375, three gaps of 10 leave 345 for two tiles, 172.5 each, and the first
    // tile starts after one gap at x = 10.
    EXPECT_DOUBLE_EQ(first->frame().width(), (375 - 30) / 2.0);
    EXPECT_DOUBLE_EQ(first->frame().x(), 10);

    // Two load-mores ask for pages 1 and 2, so three pages of 12 give 36 rows, or fewer if the
    // catalogue runs out.
    loadMore(*grid->collectionView());
    loadMore(*grid->collectionView());
    EXPECT_NE(lastQuery(kSeriesPath).find("page=2&limit=12"), std::string::npos);
    EXPECT_EQ(grid->comicVideoArrM().size(), std::min<std::size_t>(all.size(), 36));

    server.setFault(kSeriesPath, serverError());
    loadMore(*grid->collectionView());
    // A failed load-more leaves the footer at NoMoreData, not spinning.
    EXPECT_EQ(kit::Refresh::footer(*grid->collectionView())->state(), kit::RefreshFooter::State::NoMoreData);
    server.clearFaults();
    // Pull-down starts over from page 0 and replaces the 36 rows with 12.
    pullDown(*grid->collectionView());
    EXPECT_NE(lastQuery(kSeriesPath).find("page=0&limit=12"), std::string::npos);
    EXPECT_EQ(grid->comicVideoArrM().size(), 12u);
    EXPECT_FALSE(kit::Refresh::isHeaderRefreshing(*grid->collectionView()));
}

TEST_F(VideoListsTest, AFailedPullDownEndsAndTheFirstFailureLeavesNoControls)
{
    server.setFault(kSeriesPath, serverError());
    auto grid = openSeries();
    EXPECT_TRUE(grid->comicVideoArrM().empty());
    // When the first load fails the grid stays empty and gets no pull-down header.
    EXPECT_FALSE(kit::Refresh::hasHeader(*grid->collectionView()));
    server.clearFaults();
    // Loading again directly, with the fault cleared, fills the grid and adds the header.
    grid->getComicVideoData();
    settle();
    ASSERT_TRUE(kit::Refresh::hasHeader(*grid->collectionView()));
    server.setFault(kSeriesPath, serverError());
    pullDown(*grid->collectionView());
    EXPECT_FALSE(kit::Refresh::isHeaderRefreshing(*grid->collectionView())) << "a failed pull-down keeps spinning";
    // The failed pull-down keeps the 12 rows it had.
    EXPECT_EQ(grid->comicVideoArrM().size(), 12u);
}

TEST_F(VideoListsTest, ATappedSeriesAsksForAllItsEpisodesAndPushesThePlayer)
{
    auto grid = openSeries();
    const contentserver::AnimeSeries& series = server.catalogue().animeSeries()[1];
    auto cell = grid->collectionView()->cellForItemAtIndexPath({0, 1});
    ASSERT_TRUE(cell);
    tapCell(*cell);
    std::string query = lastQuery(kEpisodesPath);
    // Page 0 with a limit equal to the series' episode count, so one request brings every episode.
    EXPECT_NE(query.find("&versionname=1.3.3&id=" + std::to_string(series.id) + "&page=0&limit=" +
                         std::to_string(series.episodes.size())),
              std::string::npos)
        << query;
    auto* player = dynamic_cast<LKComicVideoPlayController*>(top());
    ASSERT_TRUE(player);
    ASSERT_EQ(player->videoListArrM().size(), series.episodes.size());
    EXPECT_EQ(player->videoListArrM()[0]->title(), series.episodes[0].title);
}

TEST_F(VideoListsTest, AnEpisodeAnswerWithoutEpisodesStillPushesAnEmptyPlayer)
{
    auto grid = openSeries();
    // A number, a string and an object with only an id: the check below shows none is taken as an
    // episode.
    server.setFault(kEpisodesPath, bodyFault("[1, \"x\", {\"id\": 3}]"));
    tapCell(*grid->collectionView()->cellForItemAtIndexPath({0, 0}));
    auto* player = dynamic_cast<LKComicVideoPlayController*>(top());
    ASSERT_TRUE(player);
    EXPECT_TRUE(player->videoListArrM().empty());
    EXPECT_TRUE(player->playerView()->videoURL().empty());
    // The empty list still pushes a player, but with no URL and no media player made.
    EXPECT_FALSE(player->playerView()->player()) << "an empty list must play nothing";
}

TEST_F(VideoListsTest, RankingPagesSixteenAtATimeAndPushesThePlayer)
{
    auto list = openRanking();
    std::string query = lastQuery(kRankingPath);
    EXPECT_NE(query.find("?&appname=%E7%8E%A9%E5%AE%B6%E5%AE%9D%E5%85%B8%E8%A7%86%E9%A2%91&pkgname=com.nordvale.playclips&imei="),
              std::string::npos);
    // The ranking pages by 16 and asks for type=1, matching the catalogue's gameRanking(1).
    EXPECT_NE(query.find("&versionname=1.0.2&page=0&limit=16&type=1"), std::string::npos) << query;
    ASSERT_EQ(list->gameVideoList().size(), 16u);
    EXPECT_EQ(list->tableView()->rowHeight(), 120);
    auto ranking = server.catalogue().gameRanking(1);
    EXPECT_EQ(list->gameVideoList()[0]->title(), ranking[0]->title);

    loadMore(*list->tableView());
    loadMore(*list->tableView());
    // Pages 0 to 2 of 16 give 48 rows, or fewer if the ranking runs out.
    EXPECT_NE(lastQuery(kRankingPath).find("page=2&limit=16"), std::string::npos);
    EXPECT_EQ(list->gameVideoList().size(), std::min<std::size_t>(ranking.size(), 48));

    // A page that holds nothing keeps the rows and lets the next load-more ask for the next page.
    server.setFault(kRankingPath, bodyFault("[]"));
    std::size_t rows = list->gameVideoList().size();
    loadMore(*list->tableView());
    EXPECT_EQ(list->gameVideoList().size(), rows);
    // The footer returns to Idle, not NoMoreData, so loading can go on.
    EXPECT_EQ(kit::Refresh::footer(*list->tableView())->state(), kit::RefreshFooter::State::Idle);
    server.clearFaults();

    list->tableView()->setContentOffset({0, 0});
    // Scrolls back to the top and lays out so row 1 has a cell to tap.
    list->tableView()->layoutIfNeeded();
    auto cell = list->tableView()->cellForRowAtIndexPath({0, 1});
    ASSERT_TRUE(cell);
    tapCell(*cell);
    auto* player = dynamic_cast<LKGameVideoPlayerController*>(top());
    ASSERT_TRUE(player);
    // The player is given the same model the list holds for row 1.
    EXPECT_EQ(player->gameVideoModel(), list->gameVideoList()[1]);
}

TEST_F(VideoListsTest, RowsBeyondTheListShowEmptyAndIgnoreTaps)
{
    auto list = openRanking();
    // The table still counts rows that a replacing answer took away before its reload ran.
    auto table = list->tableView();
    // The list is emptied without a reload, so the table keeps its old row count.
    list->setGameVideoList({});
    auto cell = std::dynamic_pointer_cast<LKGameVideoCell>(list->cellForRowAtIndexPath(*table, {0, 3}));
    ASSERT_TRUE(cell);
    EXPECT_FALSE(cell->videoModel());
    // Selecting the row past the list pushes nothing; the list stays on top.
    list->didSelectRowAtIndexPath(*table, {0, 3});
    finishTransition();
    EXPECT_EQ(top(), list.get());
}
