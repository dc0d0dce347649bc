/*
 * Checks the bookshelf container: its three-segment switch and look, the frames of its three
 * children, and that switching segments swaps which child's view is shown. Other tests check that
 * each appearance refills the favourites and history grids from their stores while the ranking
 * list is fetched only once. They also cover that the container releases its children and that a
 * segment chosen mid-switch is followed afterwards. Tests drive the UI through simulated taps on
 * the manual clock and use the fixture's settle after each step so that queued reloads run.
 */
#include "BookshelfTestSupport.h"

#include "platform/foundation/Log.h"
#include "platform/ui/Font.h"

using bookshelftest::BookshelfTest;
using bookshelftest::kBookshelfTab;
using bookshelftest::kOtherTab;
using bookshelftest::kRankingPath;
using bookshelftest::makeComic;
using bookshelftest::namesOf;
using bookshelftest::sameColor;

namespace {

bool isShownIn(ui::ViewController& child, LKBookViewController& parent)
{
    // A child counts as shown only when its view is loaded and sits directly in the bookshelf's
    // own view. A child whose view was removed, or never loaded, is not shown.
    return child.isViewLoaded() && child.view()->superview() == parent.view().get();
}

} // namespace

TEST_F(BookshelfTest, FirstOpenShowsFavouritesWhileTheRankingRequestRunsBehind)
{
    // The ranking's answer is held back a moment so the spinner is seen while it runs, however quick the server.
    server.setFault(kRankingPath, contentserver::Fault{.delaySeconds = 0.3});
    showBookshelf();

    // The switch sits in the middle of the navigation view with its three segments.
    auto segment = bookshelf->segment();
    ASSERT_TRUE(segment);
    // A second call must return the same pointer, so the switch is built once and cached.
    EXPECT_EQ(segment, bookshelf->segment()) << "made once";
    EXPECT_EQ(segment->superview(), bookshelf->navigationView().get());
    ASSERT_EQ(segment->numberOfSegments(), 3);
    EXPECT_EQ(segment->titleForSegment(0), "收藏");
    EXPECT_EQ(segment->titleForSegment(1), "排行");
    EXPECT_EQ(segment->titleForSegment(2), "历史");
    EXPECT_EQ(segment->selectedSegmentIndex(), 0);
    EXPECT_DOUBLE_EQ(segment->frame().width(), 200);
    EXPECT_DOUBLE_EQ(segment->frame().height(), 30);
    // Centred horizontally on the 375-point screen that the other frame checks also assume.
    EXPECT_DOUBLE_EQ(segment->center().x, 375.0 / 2);
    EXPECT_TRUE(sameColor(segment->tintColor(), ui::Color::black().withAlpha(0.5)));
    auto normal = segment->titleTextAttributes(ui::ControlStateNormal);
    ASSERT_TRUE(normal.foregroundColor && normal.font);
    EXPECT_TRUE(sameColor(*normal.foregroundColor, ui::Color::black()));
    EXPECT_DOUBLE_EQ(normal.font->pointSize(), 16);
    auto selected = segment->titleTextAttributes(ui::ControlStateSelected);
    ASSERT_TRUE(selected.foregroundColor);
    EXPECT_TRUE(sameColor(*selected.foregroundColor, ui::Color::white()));

    // Three children, the favourites grid shown; the ranking list's view loaded behind it.
    ASSERT_TRUE(bookshelf->collectionController() && bookshelf->comicListController() &&
                bookshelf->historyController());
    EXPECT_EQ(favourites().type(), LKCollectionTypeFavourite);
    EXPECT_EQ(history().type(), LKCollectionTypeHistory);
    EXPECT_EQ(bookshelf->childViewControllers().size(), 3u);
    EXPECT_EQ(bookshelf->currentVC(), bookshelf->collectionController());
    EXPECT_TRUE(isShownIn(favourites(), *bookshelf));
    EXPECT_FALSE(isShownIn(ranking(), *bookshelf));
    EXPECT_FALSE(isShownIn(history(), *bookshelf));
    EXPECT_TRUE(ranking().isViewLoaded());
    EXPECT_FALSE(ranking().navTitle().has_value()) << "the untitled look";
    // The stored address keeps the literal PageNumber placeholder. The request actually sent
    // replaces it with the page, starting at 0.
    EXPECT_EQ(ranking().comicListUrl(),
              server.baseURL() + "/api/mh/getCartoonRankingMore.php?type=4&page=PageNumber&limit=12&os=ios");

    // The child fills the screen below the navigation view and above the tab bar.
    ui::Rect shown = favourites().view()->convertRectTo(favourites().view()->bounds(), nullptr);
    ui::Rect bar = tabs->tabBar().convertRectTo(tabs->tabBar().bounds(), nullptr);
    // The child's top in window coordinates is 64, just under the navigation view, and its bottom
    // meets the tab bar's top.
    EXPECT_DOUBLE_EQ(shown.minY(), 64);
    EXPECT_DOUBLE_EQ(shown.width(), 375);
    EXPECT_DOUBLE_EQ(shown.maxY(), bar.minY());
    auto grid = favourites().collectionView();
    EXPECT_EQ(grid->frame(), favourites().view()->bounds()) << "the grid follows its resized screen";

    // The 0.3 s server delay set above keeps the first request in flight, so the spinner is still
    // visible here.
    EXPECT_TRUE(kit::ProgressHUD::shared()->isVisible()) << "the ranking list's first request is running";
    ASSERT_TRUE(waitForRanking());
    // Exactly one ranking request was made at first open.
    EXPECT_EQ(server.requestCount(kRankingPath), 1);
    EXPECT_EQ(server.lastTarget(kRankingPath), "/api/mh/getCartoonRankingMore.php?type=4&page=0&limit=12&os=ios");
    EXPECT_FALSE(kit::ProgressHUD::shared()->isVisible());
}

TEST_F(BookshelfTest, SegmentsSwitchTheChildrenWhichKeepTheirContent)
{
    showBookshelf();
    ASSERT_TRUE(waitForRanking());
    std::size_t rankingRows = ranking().comicListArrM().size();
    ASSERT_GT(rankingRows, 0u);

    auto childOf = [&](int segment) -> std::shared_ptr<ui::ViewController> {
        if (segment == 0) return bookshelf->collectionController();
        if (segment == 1) return bookshelf->comicListController();
        return bookshelf->historyController();
    };
    // This sequence makes all six ordered switches between the three segments: 0→1, 1→2, 2→0, 0→2,
    // 2→1 and 1→0.
    const int steps[] = {1, 2, 0, 2, 1, 0};
    for (int target : steps) {
        SCOPED_TRACE("segment " + std::to_string(target));
        auto before = bookshelf->currentVC();
        ui::Rect frameBefore = before->view()->frame();
        tapSegment(target);
        // The switch animates, so right after the tap the old child is still current. It changes
        // only after kSwitchDuration has passed.
        EXPECT_EQ(bookshelf->currentVC(), before) << "the current child changes only when the switch has finished";
        advance(LKBookViewController::kSwitchDuration);
        settle();
        auto now = childOf(target);
        EXPECT_EQ(bookshelf->currentVC(), now);
        EXPECT_EQ(bookshelf->segment()->selectedSegmentIndex(), target);
        EXPECT_TRUE(isShownIn(*now, *bookshelf));
        EXPECT_FALSE(isShownIn(*before, *bookshelf));
        EXPECT_TRUE(bookshelf->isChild(now.get()));
        // The child switched away from is no longer among the container's children, but its
        // controller is still reachable through the accessors.
        EXPECT_FALSE(bookshelf->isChild(before.get())) << "switched away: removed from the children, but kept";
        EXPECT_EQ(now->view()->frame(), frameBefore) << "the new child takes the old one's place";
    }

    // Back on the ranking list: its rows stayed and nothing was asked again.
    tapSegment(1);
    advance(LKBookViewController::kSwitchDuration);
    settle();
    EXPECT_EQ(ranking().comicListArrM().size(), rankingRows);
    // Page 0 and a single request show that showing the list again neither reloads nor pages on.
    EXPECT_EQ(ranking().pageNumber(), 0);
    EXPECT_EQ(server.requestCount(kRankingPath), 1);

    // The selected segment again: nothing changes.
    auto children = bookshelf->childViewControllers();
    tapSegment(1);
    advance(LKBookViewController::kSwitchDuration);
    settle();
    EXPECT_EQ(bookshelf->currentVC(), bookshelf->comicListController());
    EXPECT_EQ(bookshelf->childViewControllers(), children);
    EXPECT_TRUE(isShownIn(ranking(), *bookshelf));
}

TEST_F(BookshelfTest, EveryAppearanceRefillsBothGridsButNotTheRankingList)
{
    auto& favouriteStore = LKCollectionManager::shareDefault();
    auto& historyStore = LKHistoryManager::shareDefault();
    ASSERT_TRUE(favouriteStore.insertModel(makeComic(1, "甲")));
    ASSERT_TRUE(historyStore.insertModel(makeComic(1, "甲")));
    ASSERT_TRUE(historyStore.insertModel(makeComic(2, "乙")));
    showBookshelf();
    ASSERT_TRUE(waitForRanking());
    EXPECT_EQ(namesOf(favourites().comicCollectionArrM()), (std::vector<std::string>{"甲"}));
    // 乙 was inserted after 甲 and comes first, so the history grid lists the latest entry first.
    EXPECT_EQ(namesOf(history().comicCollectionArrM()), (std::vector<std::string>{"乙", "甲"}))
        << "the comic read last comes first";
    EXPECT_EQ(shownNames(favourites()), (std::vector<std::string>{"甲"}));

    // Other screens change the stores while the bookshelf is away.
    tapTab(kOtherTab);
    EXPECT_FALSE(bookshelf->hidesBottomBarWhenPushed()) << "a tab root keeps the tab bar";
    ASSERT_TRUE(favouriteStore.insertModel(makeComic(3, "丙")));
    auto reread = makeComic(1, "甲");
    // Replacing 甲 with a record whose order is "2" moves 甲 ahead of 乙 at the next refill, and the
    // stored order value is kept.
    reread->setOrder("2");
    ASSERT_TRUE(historyStore.replaceModel(reread));
    // While the bookshelf is away its array is not updated; it changes only on the next
    // appearance.
    EXPECT_EQ(namesOf(favourites().comicCollectionArrM()), (std::vector<std::string>{"甲"})) << "a snapshot";

    tapTab(kBookshelfTab);
    EXPECT_EQ(namesOf(favourites().comicCollectionArrM()), (std::vector<std::string>{"甲", "丙"}));
    EXPECT_EQ(shownNames(favourites()), (std::vector<std::string>{"甲", "丙"}));
    EXPECT_EQ(namesOf(history().comicCollectionArrM()), (std::vector<std::string>{"甲", "乙"}));
    EXPECT_EQ(history().comicCollectionArrM().front()->order(), std::optional<std::string>("2"));

    // Coming back from a pushed screen refills too; the ranking list is never asked again.
    ASSERT_TRUE(favouriteStore.deleteModelWithName(std::string("甲")));
    // Pushing a screen onto the bookshelf's stack hides the tab bar, and popping back shows it
    // again. Popping also counts as an appearance, so the favourites grid drops the deleted 甲.
    shelfStack().pushViewController(std::make_shared<LKViewController>(), true);
    advance(ui::NavigationController::kTransitionDuration);
    EXPECT_TRUE(tabs->isTabBarHidden());
    shelfStack().popViewController(true);
    advance(ui::NavigationController::kTransitionDuration);
    settle();
    EXPECT_FALSE(tabs->isTabBarHidden());
    EXPECT_EQ(shownNames(favourites()), (std::vector<std::string>{"丙"}));
    EXPECT_EQ(server.requestCount(kRankingPath), 1);
}

TEST_F(BookshelfTest, ReleasingTheBookshelfReleasesItsChildren)
{
    foundation::LogCapture log;
    showBookshelf();
    ASSERT_TRUE(waitForRanking());
    // Weak pointers are taken before the strong references are dropped, so expiry can be checked
    // afterwards.
    std::weak_ptr<LKBookViewController> shelf = bookshelf;
    std::weak_ptr<LKCollectionController> grid = bookshelf->collectionController();
    std::weak_ptr<LKComicListController> list = bookshelf->comicListController();
    bookshelf.reset();
    // The fixture's pointer, the window's root and the tab controller each hold the bookshelf. All
    // are cleared, and settle lets any queued work that still holds references finish.
    window->setRootViewController(nullptr);
    tabs.reset();
    settle();
    EXPECT_TRUE(shelf.expired());
    EXPECT_TRUE(grid.expired());
    EXPECT_TRUE(list.expired());
    // LogCapture was made first, so it holds the destructor messages logged during the release.
    EXPECT_TRUE(log.contains("~LKBookViewController") && log.contains("--dealloc")) << log.text();
    EXPECT_TRUE(log.contains("~LKCollectionController")) << log.text();
}

TEST_F(BookshelfTest, ASegmentChosenDuringASwitchIsFollowedWhenTheSwitchEnds)
{
    showBookshelf();
    tapSegment(1);
    // The second tap arrives while the first switch is still animating.
    tapSegment(2); // within the first switch's 0.2 s
    advance(LKBookViewController::kSwitchDuration);
    // Two switch durations let the first switch finish and the queued one to history run to its
    // end.
    advance(LKBookViewController::kSwitchDuration);
    settle();
    EXPECT_EQ(bookshelf->currentVC(), bookshelf->historyController());
    EXPECT_TRUE(isShownIn(history(), *bookshelf));
    EXPECT_FALSE(isShownIn(ranking(), *bookshelf)) << "no child left behind on screen";
    EXPECT_FALSE(isShownIn(favourites(), *bookshelf));
    // Only the final target remains a child, so the intermediate ranking list was not left
    // attached.
    ASSERT_EQ(bookshelf->childViewControllers().size(), 1u);
    EXPECT_EQ(bookshelf->childViewControllers().front(), bookshelf->historyController());
}
