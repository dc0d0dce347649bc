/*
 * Drives the wallpaper grid screen against the local content server and checks several things:
 * record parsing from JSON, the first page's two-column layout, load-more and pull-down paging,
 * broken or empty answers, server failures, and taps that open the browser. Each test opens the
 * grid through WallpaperScreenTest's openGrid and settleAll. It then compares the grid's list with
 * the catalogue's pictures, built in the same order by wallpaperRecords. pullDown and scrollToEnd
 * move the grid with simulated finger drags. The server's fault for the wallpaper path both delays
 * and reshapes answers, and tests clear or replace it between steps.
 */
#include "WallpaperTestSupport.h"

#include "news/LKPicCell.h"

namespace {

using contentserver::Fault;
using wallpapertest::kPageSize;
using wallpapertest::kWallpapers;
using wallpapertest::WallpaperScreenTest;

// Seconds the server holds back each answer during scrollToEnd, so the answer lands after the
// 0.2-second drag is over.
constexpr double kAnswerHold = 0.3;

// One well-formed element carrying all six keys the record parser needs: the id is a number and
// every other value is text made from it, so id 7 gives picture_x "x7". The tests treat its
// picture address as one that cannot be fetched, so tiles built from it keep the placeholder.
nlohmann::json wallpaperJson(int id)
{
    std::string n = std::to_string(id);
    return {{"id", id},
            {"title", "壁纸" + n},
            {"picture", "http://127.0.0.1:9/" + n + ".jpg"},
            {"picture_x", "x" + n},
            {"picture_d", "d" + n},
            {"classify", "动漫"}};
}

class WallpaperGridTest : public WallpaperScreenTest {
protected:
    // The full target, path and query, of the latest wallpaper request the server received.
    std::string lastQuery() const { return server.lastTarget(kWallpapers); }

    // Picture addresses of the grid's current list, in order; a record without a picture appears
    // as "(nil)", so it shows up as a mismatch instead of being skipped.
    std::vector<std::string> pictures(LKComicPicViewController& grid) const
    {
        std::vector<std::string> all;
        for (auto& record : *grid.picArrM()) all.push_back(record->picture().value_or("(nil)"));
        return all;
    }

    // Expected pictures for catalogue positions from to from+count-1: records are built for the
    // first from+count wallpapers, then the first from are dropped. With from 20 and count 20 it
    // builds 40 and keeps the last 20; the min keeps the erase in range when the catalogue is
    // shorter.
    std::vector<std::string> cataloguePictures(std::size_t from, std::size_t count) const
    {
        std::vector<std::string> all;
        for (auto& record : wallpaperRecords(from + count)) all.push_back(*record->picture());
        all.erase(all.begin(), all.begin() + static_cast<std::ptrdiff_t>(std::min(from, all.size())));
        return all;
    }

    // Drags 250 points downwards from near the top, which pulls the refresh header when the grid
    // rests at its top.
    void pullDown() { finger().drag({180, 200}, {180, 450}, 0.4, 20, 0.2); }

    // Drags towards the end until the footer asks for the next page (or the drags run out). The
    // grid's answer (`answer` shapes it) is held back a little, so that it comes once the drag
    // has ended, as from a distant server: one that came while the grid still bounced at its
    // end would start the next load-more within the same drag.
    void scrollToEnd(LKComicPicViewController& grid, Fault answer = {})
    {
        // Only the delay is forced, so a caller's replaceBody or status still shapes the answer.
        answer.delaySeconds = kAnswerHold;
        server.setFault(kWallpapers, answer);
        // Stops as soon as the page number moves or the footer starts refreshing, after at most 30
        // drags, each followed by a second of simulated time and the main loop's pending work.
        std::int64_t page = grid.pageNumber();
        for (int i = 0; i < 30 && grid.pageNumber() == page && !kit::Refresh::isFooterRefreshing(*grid.collectionView());
             ++i) {
            finger().drag({180, 600}, {180, 100}, 0.2, 10, 0.1);
            advance(1.0);
            foundation::RunLoop::main().runPending();
        }
        // The delay is dropped but the shape is kept for later requests; settleAll then lets the
        // held-back answer arrive and be applied.
        answer.delaySeconds = 0;
        server.setFault(kWallpapers, answer);
        settleAll();
    }
};

// A complete element parses, and its numeric id becomes the text "7".
TEST_F(WallpaperGridTest, RecordsNeedAllSixKeysAndNumbersBecomeText)
{
    auto full = LKComicPicModel::fromJSON(wallpaperJson(7));
    ASSERT_TRUE(full);
    EXPECT_EQ(full->picId(), std::optional<std::string>("7"));
    EXPECT_EQ(full->title(), std::optional<std::string>("壁纸7"));
    EXPECT_EQ(full->picture_x(), std::optional<std::string>("x7"));
    EXPECT_EQ(full->picture_d(), std::optional<std::string>("d7"));
    EXPECT_EQ(full->classify(), std::optional<std::string>("动漫"));

    // Each of the six keys in turn is removed, or replaced by null, an empty object or an empty
    // array; every such element must fail to parse.
    for (const char* key : {"id", "title", "picture", "picture_x", "picture_d", "classify"}) {
        SCOPED_TRACE(key);
        for (const nlohmann::json& value : {nlohmann::json(), nlohmann::json::object(), nlohmann::json::array()}) {
            auto broken = wallpaperJson(1);
            broken[key] = value;
            EXPECT_FALSE(LKComicPicModel::fromJSON(broken));
        }
        auto missing = wallpaperJson(1);
        missing.erase(key);
        EXPECT_FALSE(LKComicPicModel::fromJSON(missing));
    }
}

// After the first answer the grid holds exactly the first 20 catalogue pictures, shows no
// navigation bar or spinner, and has a header and an idle footer.
TEST_F(WallpaperGridTest, FirstPageFillsTwoColumnsOfTallTilesThatShowTheirWallpapers)
{
    auto grid = openGrid();
    auto view = grid->collectionView();
    ASSERT_TRUE(view);
    // The first request asks for class 1, page 0 and 20 records.
    EXPECT_NE(lastQuery().find("?id=1&page=0&limit=20&os=ios"), std::string::npos) << lastQuery();
    EXPECT_EQ(pictures(*grid), cataloguePictures(0, kPageSize));
    EXPECT_EQ(view->numberOfItemsInSection(0), static_cast<int>(kPageSize));
    EXPECT_TRUE(grid->navigationView()->isHidden());
    EXPECT_FALSE(hud()->isVisible());
    EXPECT_TRUE(kit::Refresh::hasHeader(*view));
    ASSERT_TRUE(kit::Refresh::hasFooter(*view));
    EXPECT_EQ(kit::Refresh::footer(*view)->state(), kit::RefreshFooter::State::Idle);

    // Two 186-point tiles and three 1-point gaps fill the 375-point width; tiles are 9:16.
    double tile = 186, tall = 186 * 16.0 / 9;
    // Worked frames: tall is 186*16/9, about 330.667; the second tile starts at 1+186+1 = 188; the
    // third item opens the second row at y = 1+tall+1.
    const std::vector<std::pair<int, ui::Rect>> frames = {
        {0, {1, 1, tile, tall}}, {1, {188, 1, tile, tall}}, {2, {1, 2 + tall, tile, tall}}};
    for (const auto& [item, frame] : frames) {
        SCOPED_TRACE(item);
        auto cell = std::dynamic_pointer_cast<LKPicCell>(view->cellForItemAtIndexPath({0, item}));
        ASSERT_TRUE(cell);
        EXPECT_NEAR(cell->frame().x(), frame.x(), 1e-6);
        EXPECT_NEAR(cell->frame().y(), frame.y(), 1e-6);
        EXPECT_NEAR(cell->frame().width(), frame.width(), 1e-6);
        EXPECT_NEAR(cell->frame().height(), frame.height(), 1e-6);
        // The cell holds the very record object at its index, not an equal copy.
        EXPECT_EQ(cell->picModel(), grid->picArrM()->at(static_cast<std::size_t>(item)));
        auto image = cell->picImage()->image();
        ASSERT_TRUE(image);
        // A picture other than the placeholder shows that its download finished during settleAll.
        EXPECT_NE(image, ui::Image::named(LKPicCell::kPlaceholder)) << "the wallpaper has arrived";
    }
    snapshot("01-wallpaper-grid.png");
}

// For a screen width w, the tile is (w-3)/2 wide and 16/9 of that tall: 375 gives 186 by about
// 330.667, and 320 gives 158.5 by about 281.778.
TEST_F(WallpaperGridTest, TileSizeFollowsTheScreenWidth)
{
    struct Case {
        double width;
        double tileWidth;
        double tileHeight;
    };
    for (const Case& c : {Case{375, 186, 330.667}, Case{320, 158.5, 281.778}}) {
        SCOPED_TRACE(c.width);
        ui::Size size = LKComicPicViewController::itemSizeForScreenWidth(c.width);
        EXPECT_DOUBLE_EQ(size.width, c.tileWidth);
        EXPECT_NEAR(size.height, c.tileHeight, 1e-3);
        // Two tiles plus the three one-point gaps must add up exactly to the screen width.
        EXPECT_DOUBLE_EQ(2 * size.width + 3, c.width);
    }
}

// Each load-more appends one page of 20, so after page p the list is the first 20*(p+1) catalogue
// pictures; a pull-down then goes back to page 0 with a fresh list.
TEST_F(WallpaperGridTest, LoadMoreAppendsThenPullDownReplacesWithANewList)
{
    auto grid = openGrid();
    auto view = grid->collectionView();
    for (int page = 1; page <= 3; ++page) {
        SCOPED_TRACE(page);
        scrollToEnd(*grid);
        EXPECT_EQ(grid->pageNumber(), page);
        EXPECT_NE(lastQuery().find("page=" + std::to_string(page) + "&limit=20"), std::string::npos) << lastQuery();
        EXPECT_EQ(pictures(*grid), cataloguePictures(0, kPageSize * static_cast<std::size_t>(page + 1)));
    }
    EXPECT_EQ(view->numberOfItemsInSection(0), static_cast<int>(4 * kPageSize));

    // The old list pointer is kept so the test can tell a replaced list from one that was cleared
    // and refilled.
    auto before = grid->picArrM();
    // Back at the top, the drag pulls the header instead of scrolling the content.
    view->setContentOffset({0, 0});
    pullDown();
    settleAll();
    EXPECT_EQ(grid->pageNumber(), 0);
    EXPECT_NE(lastQuery().find("page=0&"), std::string::npos);
    EXPECT_NE(grid->picArrM(), before) << "a pull-down gives the grid a new list";
    EXPECT_EQ(before->size(), 4 * kPageSize) << "the old list is left as it was";
    EXPECT_EQ(pictures(*grid), cataloguePictures(0, kPageSize));
    EXPECT_FALSE(kit::Refresh::isHeaderRefreshing(*view));
}

TEST_F(WallpaperGridTest, LeavesOutBrokenElementsAndAnEmptyPageChangesNothing)
{
    // Of five elements, the second loses its classify key and the last two are not objects, so
    // only wallpapers 1 and 3 become records.
    nlohmann::json answer = nlohmann::json::array({wallpaperJson(1), wallpaperJson(2), wallpaperJson(3), "text", 5});
    answer[1].erase("classify");
    server.setFault(kWallpapers, Fault{.replaceBody = answer.dump()});
    auto grid = openGrid();
    EXPECT_EQ(pictures(*grid), (std::vector<std::string>{"http://127.0.0.1:9/1.jpg", "http://127.0.0.1:9/3.jpg"}));
    // A picture that cannot be fetched keeps the loading picture.
    auto cell = std::dynamic_pointer_cast<LKPicCell>(grid->collectionView()->cellForItemAtIndexPath({0, 0}));
    ASSERT_TRUE(cell);
    EXPECT_EQ(cell->picImage()->image(), ui::Image::named(LKPicCell::kPlaceholder));

    // An empty page still moves the page number to 1. It leaves the two records untouched and
    // returns the footer to Idle rather than NoMoreData.
    scrollToEnd(*grid, Fault{.replaceBody = "[]"});
    EXPECT_EQ(grid->pageNumber(), 1);
    EXPECT_EQ(grid->picArrM()->size(), 2u);
    EXPECT_EQ(kit::Refresh::footer(*grid->collectionView())->state(), kit::RefreshFooter::State::Idle);
}

// A failed first load leaves an empty list with no header or footer and logs an error. A failed
// pull-down stops the header, sets the footer to NoMoreData and keeps the tiles. A later
// successful pull-down sets the footer back to Idle.
TEST_F(WallpaperGridTest, FailuresAreLoggedAndAFailedPullDownStopsSpinning)
{
    foundation::LogCapture log;
    server.setFault(kWallpapers, Fault{.status = 500});
    auto grid = openGrid();
    auto view = grid->collectionView();
    EXPECT_TRUE(grid->picArrM()->empty());
    EXPECT_FALSE(kit::Refresh::hasHeader(*view));
    EXPECT_FALSE(kit::Refresh::hasFooter(*view));
    EXPECT_TRUE(log.contains("error:"));

    server.clearFaults();
    // Without a header there is no pull-down to retry with, so the test asks the grid for its data
    // directly.
    grid->getPicData();
    settleAll();
    ASSERT_TRUE(kit::Refresh::hasHeader(*view));
    EXPECT_EQ(grid->picArrM()->size(), kPageSize);

    server.setFault(kWallpapers, Fault{.status = 500});
    pullDown();
    settleAll();
    EXPECT_FALSE(kit::Refresh::isHeaderRefreshing(*view));
    EXPECT_EQ(kit::Refresh::footer(*view)->state(), kit::RefreshFooter::State::NoMoreData);
    EXPECT_EQ(grid->picArrM()->size(), kPageSize) << "a failed load keeps the tiles";

    server.clearFaults();
    pullDown();
    settleAll();
    EXPECT_EQ(kit::Refresh::footer(*view)->state(), kit::RefreshFooter::State::Idle);
}

TEST_F(WallpaperGridTest, ATapOpensTheBrowserOnThatWallpaperOfTheSameList)
{
    auto grid = openGrid();
    // The fifth tile, on the left of the third row, scrolled up into view.
    grid->collectionView()->setContentOffset({0, 500});
    // Laying out after the scroll makes the view create the cell for item 4 before it is looked
    // up.
    window->layoutIfNeeded();
    auto cell = grid->collectionView()->cellForItemAtIndexPath({0, 4});
    ASSERT_TRUE(cell);
    tapView(*cell);
    finishTransition();
    auto* browser = dynamic_cast<LKPicBrowsController*>(top());
    ASSERT_TRUE(browser);
    EXPECT_EQ(browser->index(), 4);
    // The browser gets the fifth record's index together with the grid's own list pointer.
    EXPECT_EQ(browser->picArrM(), grid->picArrM()) << "the very list object, not a copy";
    EXPECT_EQ(browser->carouselView()->currentItemIndex(), 4);
}

// The view still counts 20 items while the list now holds 2. Item 10 gives a cell with no record,
// and tapping it pushes no screen.
TEST_F(WallpaperGridTest, IndexesOutsideTheCurrentListAreIgnored)
{
    auto grid = openGrid();
    auto view = grid->collectionView();
    // The grid still counts the old list while its reload is on its way.
    grid->setPicArrM(std::make_shared<LKComicPicViewController::PicList>(wallpaperRecords(2)));
    auto cell = std::dynamic_pointer_cast<LKPicCell>(grid->cellForItemAtIndexPath(*view, {0, 10}));
    ASSERT_TRUE(cell);
    EXPECT_FALSE(cell->picModel());
    grid->didSelectItemAtIndexPath(*view, {0, 10});
    EXPECT_EQ(top(), grid.get());
}

} // namespace
