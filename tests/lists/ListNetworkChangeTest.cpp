/*
 * Checks that a change in network reachability leaves the list screens as they are: each paged
 * screen from pagedListScreens is opened against the local content server and then pushed through
 * forced reachability statuses. The fixture's helpers share the test window, the navigation stack
 * and the server. setNetwork forces a status and settles, loadNextPage drags a list until its
 * footer fetches a delayed page, close pops the top screen, and copies and shorten read and cut
 * the JSON files the request layer keeps on disk. The tests cover rows after a load-more, a first
 * page first shown from a shortened copy while offline, and an anime grid left after its episode
 * player.
 */
#include "ListScreens.h"

#include "data/LKHttpRequest.h"
#include "news/LKComicVideoPlayController.h"
#include "platform/net/ReachabilityMonitor.h"
#include "platform/ui/Button.h"

#include <filesystem>
#include <fstream>

namespace {

namespace fs = std::filesystem;
using Status = net::ReachabilityStatus;
using liststest::ListScreen;

// A list's answer is held back this long, so that it comes once the drag that asked for it has
// ended, as from a distant server.
constexpr double kAnswerHold = 0.3;
// How many records a copy keeps when a test makes it shorter than the server's page.
constexpr std::size_t kShortCopy = 7;

class ListNetworkChangeTest : public liststest::ListScreenTest {
protected:
    void setNetwork(std::optional<Status> status)
    {
        // Runs what the change queued on the main loop, then settle waits for any request or
        // reload a screen starts in answer.
        net::ReachabilityMonitor::shared().forceStatus(status);
        foundation::RunLoop::main().runPending();
        settle();
    }

    // Drags the list towards its end until its load-more footer asks for the next page, then
    // lets the answer come.
    void loadNextPage(ui::ScrollView& list, const std::string& path)
    {
        // Every answer on this path is held for kAnswerHold seconds, so the page arrives after the
        // drag has ended; the fault is cleared afterwards so later requests answer at once.
        server.setFault(path, contentserver::Fault{.delaySeconds = kAnswerHold});
        int asked = server.requestCount(path);
        // top is the list's top-left corner in window coordinates; the drag runs through the
        // list's horizontal middle.
        ui::Point top = list.convertPointTo({list.bounds().minX(), list.bounds().minY()}, nullptr);
        double x = top.x + list.bounds().width() / 2;
        // Starts 30 points above the lower of the list's bottom and the window's bottom, and ends
        // 30 points below the list's top. Example: a list at y 64 that is 600 high, in a window
        // 736 high, is dragged from 634 up to 94.
        double from = std::min(top.y + list.bounds().height(), window->bounds().height()) - 30;
        // Stops after 30 drags, or once the server has counted a new request for the path, or once
        // the footer is refreshing.
        for (int i = 0; i < 30 && server.requestCount(path) == asked && !kit::Refresh::isFooterRefreshing(list); ++i) {
            finger().drag({x, from}, {x, top.y + 30}, 0.2, 10, 0.1);
            advance(1.0);
            foundation::RunLoop::main().runPending();
        }
        // Cleared before settle, so the held answer is the only one that is delayed.
        server.clearFaults();
        settle();
    }

    void close()
    {
        // Pops without animation, so settle alone finishes the change.
        navigation->popViewController(false);
        settle();
    }

    // The JSON copies the request layer keeps, by file.
    static std::vector<fs::path> copies()
    {
        std::vector<fs::path> files;
        // Every file in the cache folder is listed, with no filter on its name or type.
        for (const auto& entry : fs::directory_iterator(LKHttpRequest::getDataCachePath())) files.push_back(entry.path());
        return files;
    }

    // Cuts the list in a copy (the answer itself, or its "chapter") to its first records.
    static void shorten(const fs::path& copy)
    {
        auto value = nlohmann::json::parse(std::ifstream(copy));
        // An object keeps its records under "chapter", and any other value must itself be the
        // array.
        auto& records = value.is_object() ? value["chapter"] : value;
        ASSERT_TRUE(records.is_array());
        // Requires more than kShortCopy (7) records, so the cut really shortens the list: 12
        // records become 7.
        ASSERT_GT(records.size(), kShortCopy);
        records.erase(records.begin() + static_cast<std::ptrdiff_t>(kShortCopy), records.end());
        // Writes over the copy in place, indented by two spaces.
        std::ofstream(copy) << value.dump(2);
    }

    void tapBackButton(LKViewController& screen)
    {
        for (const auto& view : screen.navigationView()->subviews()) {
            // Takes the first visible button whose left edge lies within 50 points of the
            // navigation view's left side.
            if (auto* button = dynamic_cast<ui::Button*>(view.get()); button && !button->isHidden() &&
                                                                        button->frame().minX() < 50) {
                tapView(*button);
                return;
            }
        }
        FAIL() << "no back button";
    }
};

TEST_F(ListNetworkChangeTest, NetworkChangesAfterALoadMoreAddNoRows)
{
    for (const ListScreen& screen : liststest::pagedListScreens()) {
        // Names the screen in every failure message from this pass of the loop.
        SCOPED_TRACE(screen.name);
        auto shown = screen.open(*this, server);
        auto* list = screen.list(*shown);
        ASSERT_TRUE(list);
        auto firstPage = screen.rows(*shown);
        ASSERT_FALSE(firstPage.empty());
        loadNextPage(*list, screen.path);
        auto rows = screen.rows(*shown);
        // A second page must have joined the rows, so the rows compared below include a load-more.
        ASSERT_GT(rows.size(), firstPage.size());

        // Offline, cellular, offline again, then no forced status; the screen settles after each
        // one, and its rows are compared only after the last.
        for (auto status : {std::optional(Status::NotReachable), std::optional(Status::ReachableViaWWAN),
                            std::optional(Status::NotReachable), std::optional<Status>()}) {
            setNetwork(status);
        }
        // No status change may add rows, whether duplicates or a page fetched again.
        EXPECT_EQ(screen.rows(*shown), rows);
        close();
    }
}

TEST_F(ListNetworkChangeTest, AFirstPageShownFromTheCopyFillsFromTheNetworkWhenItReturns)
{
    for (const ListScreen& screen : liststest::pagedListScreens()) {
        SCOPED_TRACE(screen.name);
        // Empties the cache, so the only file left after the online visit is the copy of the first
        // page.
        for (const auto& copy : copies()) fs::remove(copy);
        auto online = screen.open(*this, server);
        auto full = screen.rows(*online);
        close();
        // Drops the test's hold on the closed screen before its copy is read.
        online.reset();
        auto kept = copies();
        ASSERT_EQ(kept.size(), 1u) << "the first page's copy";
        shorten(kept.front());

        // With the network forced off, the reopened screen can only show the shortened copy.
        setNetwork(Status::NotReachable);
        auto shown = screen.open(*this, server);
        auto fromCopy = screen.rows(*shown);
        ASSERT_LT(fromCopy.size(), full.size());
        // Rows from the copy must be the leading part of the full page, in the same order.
        EXPECT_EQ(fromCopy, std::vector<std::string>(full.begin(), full.begin() + static_cast<std::ptrdiff_t>(fromCopy.size())));

        setNetwork(std::nullopt);
        // Once the forced status is cleared, the rows must equal the full page: the fresh page
        // replaces the copy's rows and is not appended to them.
        EXPECT_EQ(screen.rows(*shown), full);
        close();
    }
}

TEST_F(ListNetworkChangeTest, NetworkChangesAfterLeavingAnEpisodePlayerOpenNoOther)
{
    auto grid = std::dynamic_pointer_cast<LKComicVideoViewController>(openByFileName(LKComicVideoViewController::kNibName));
    ASSERT_TRUE(grid);
    // Tapping the first tile must push the series' episode player, which the test then leaves with
    // its back button.
    auto tile = grid->collectionView()->cellForItemAtIndexPath({0, 0});
    ASSERT_TRUE(tile);
    tapView(*tile);
    settle();
    finishTransition();
    auto player = std::dynamic_pointer_cast<LKComicVideoPlayController>(top()->sharedAs<ui::ViewController>());
    ASSERT_TRUE(player) << "the tap opens the series' episodes";
    tapBackButton(*player);
    finishTransition();
    settle();
    // Releases the test's reference to the player once it has been popped.
    player.reset();
    ASSERT_EQ(top(), grid.get());

    for (auto status : {std::optional(Status::NotReachable), std::optional(Status::ReachableViaWiFi),
                        std::optional(Status::NotReachable), std::optional<Status>()}) {
        setNetwork(status);
        finishTransition();
        EXPECT_EQ(top(), grid.get());
        // After each status change the grid stays on top and the stack still holds two
        // controllers, so the change pushed no screen.
        EXPECT_EQ(navigation->viewControllers().size(), 2u);
    }
}

} // namespace
