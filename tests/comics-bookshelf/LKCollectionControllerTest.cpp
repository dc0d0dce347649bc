/*
 * Tests the favourites and history grids inside the bookshelf: cover layout on two screen widths,
 * a tap opening the detail screen, and the long-press sheets that delete one comic or clear the
 * history. Further cases cover what happens when the store changes under the grid. The fixture
 * fills the stores with sequential ids before showing the bookshelf, and reads the stores back to
 * compare what is kept with what is shown. Several tests use the global queue gate to hold a
 * refill's reload, which exposes the gap between the array being replaced and the grid reloading.
 */
#include "BookshelfTestSupport.h"

#include "comics/LKComicDetailController.h"
#include "platform/ui/Font.h"
#include "platform/ui/Layer.h"

using bookshelftest::BookshelfTest;
using bookshelftest::GlobalQueueGate;
using bookshelftest::kBookshelfTab;
using bookshelftest::kOtherTab;
using bookshelftest::makeComic;
using bookshelftest::namesOf;
using bookshelftest::sameColor;
using Names = std::vector<std::string>;

namespace {

class CollectionGridTest : public BookshelfTest {
protected:
    // Stores `names` as favourites (ids 1, 2, ...) and opens the bookshelf.
    void showFavourites(const Names& names)
    {
        int id = 1;
        // Ids count from 1 in the order given, so repeated names still get distinct ids.
        for (auto& name : names) ASSERT_TRUE(LKCollectionManager::shareDefault().insertModel(makeComic(id++, name)));
        showBookshelf();
    }
    // Stores `names` as history in reading order and opens the bookshelf on the history grid.
    void showHistory(const Names& names)
    {
        int id = 1;
        for (auto& name : names) ASSERT_TRUE(LKHistoryManager::shareDefault().insertModel(makeComic(id++, name)));
        showBookshelf();
        // Segment 2 is history. The switch is advanced to its end and settled so that the history
        // grid is current and reloaded.
        tapSegment(2);
        advance(LKBookViewController::kSwitchDuration);
        settle();
        ASSERT_EQ(bookshelf->currentVC(), bookshelf->historyController());
    }
    static Names storedFavourites() { return namesOf(LKCollectionManager::shareDefault().searchAllData()); }
    static Names storedHistory() { return namesOf(LKHistoryManager::shareDefault().searchAllData()); }
    // The depth of the bookshelf's navigation stack. A depth of 1 means only the bookshelf is on
    // it; a pushed detail screen makes it 2.
    std::size_t stackDepth() const { return shelfStack().viewControllers().size(); }
};

} // namespace

TEST_F(CollectionGridTest, ThreeCoversARowFillTheWidthOfEveryScreen)
{
    struct Case {
        double width, height;
    };
    for (Case c : {Case{375, 667}, Case{320, 568}}) {
        SCOPED_TRACE("width " + std::to_string(c.width));
        // The screen size is set before the bookshelf is built, so its grid lays out at that
        // width.
        ui::Screen::main().setSize({c.width, c.height});
        showFavourites({"一", "二", "三", "四"});
        auto grid = favourites().collectionView();
        // Three covers plus 20 points of spacing, made of 5 points at each edge and two gaps of 5,
        // fill the width. At 375 this gives w ≈ 118.33 and h ≈ 153.83; at 320 it gives w = 100 and
        // h = 130.
        double w = (c.width - 20) / 3;
        double h = w * 1.3;
        ui::Rect first = grid->frameForItemAtIndexPath({0, 0});
        EXPECT_NEAR(first.minX(), 5, 1e-9);
        EXPECT_NEAR(first.minY(), 5, 1e-9);
        EXPECT_NEAR(first.width(), w, 1e-9);
        EXPECT_NEAR(first.height(), h, 1e-9);
        EXPECT_NEAR(grid->frameForItemAtIndexPath({0, 1}).minX(), 5 + w + 5, 1e-9);
        // The third cover ends at 5 + 3w + 10, which is the width minus 5.
        EXPECT_NEAR(grid->frameForItemAtIndexPath({0, 2}).maxX(), c.width - 5, 1e-9);
        ui::Rect fourth = grid->frameForItemAtIndexPath({0, 3});
        EXPECT_NEAR(fourth.minX(), 5, 1e-9);
        // Rows are 10 points apart, so at 320 wide the fourth cover starts at 5 + 130 + 10 = 145.
        EXPECT_NEAR(fourth.minY(), 5 + h + 10, 1e-9);
        EXPECT_EQ(shownNames(favourites()), (Names{"一", "二", "三", "四"}));
        EXPECT_EQ(grid->numberOfItemsInSection(0), 4);
        EXPECT_EQ(history().collectionView()->numberOfItemsInSection(0), 0) << "an empty store shows no items";
        // The window is released and the four names are deleted, so the next case starts with an
        // empty store and a new bookshelf.
        window->setRootViewController(nullptr);
        settle();
        for (const char* name : {"一", "二", "三", "四"}) {
            LKCollectionManager::shareDefault().deleteModelWithName(std::string(name));
        }
    }
}

TEST_F(CollectionGridTest, ATapOpensTheDetailScreenWithTheRippleTransition)
{
    showFavourites({"一", "二", "三", "四"});
    auto record = favourites().comicCollectionArrM().at(1);
    // Near the top of the first row, where the grid's own invisible navigation view lies.
    ui::Point point = itemCenter(favourites(), 1);
    // The tap is moved up to y = 10 inside the grid's view, which is still within the first row,
    // since the row starts at 5.
    point.y = favourites().view()->convertPointTo({0, 10}, nullptr).y;
    finger().tap(point);

    // The push happens on the tap itself, before any time is advanced.
    ASSERT_EQ(stackDepth(), 2u);
    auto* detail = dynamic_cast<LKComicDetailController*>(shelfStack().topViewController());
    ASSERT_NE(detail, nullptr);
    // The detail screen is compared by pointer, so it receives the same record object that sits in
    // the grid's array.
    EXPECT_EQ(detail->comicModel(), record) << "the very record the grid holds";
    int ripples = 0;
    for (auto& running : window->layer().runningTransitions()) {
        if (running.transition.type != "rippleEffect") continue;
        ++ripples;
        EXPECT_DOUBLE_EQ(running.transition.duration, 1.0);
    }
    EXPECT_EQ(ripples, 1) << "on the key window's layer";
    // After the ripple's 1 s the pushed screen is in place and the tab bar is hidden.
    advance(1.0);
    EXPECT_TRUE(tabs->isTabBarHidden());
}

TEST_F(CollectionGridTest, FavouriteSheetRemovesThePressedComicOrCancels)
{
    showFavourites({"一", "二", "三"});
    longPressItem(favourites(), 1);
    auto sheet = sheetOf(favourites());
    ASSERT_TRUE(sheet);
    EXPECT_EQ(sheet->preferredStyle(), ui::AlertControllerStyle::ActionSheet);
    EXPECT_EQ(sheet->alertTitle(), std::optional<std::string>("是否取消收藏[二]"));
    EXPECT_FALSE(sheet->message().has_value());
    ASSERT_TRUE(sheet->attributedTitle());
    EXPECT_EQ(sheet->attributedTitle()->text, "是否取消收藏[二]");
    ASSERT_TRUE(sheet->attributedTitle()->font);
    EXPECT_DOUBLE_EQ(sheet->attributedTitle()->font->pointSize(), 20);
    EXPECT_TRUE(sameColor(sheet->view()->tintColor(), ui::Color::fromRGB255(247, 97, 81)));
    // Two actions, confirm and then Cancel, with the default and cancel styles checked below.
    EXPECT_EQ(actionTitles(*sheet), (Names{"确认取消", "Cancel"}));
    EXPECT_EQ(sheet->actions()[0]->style(), ui::AlertActionStyle::Default);
    EXPECT_EQ(sheet->actions()[1]->style(), ui::AlertActionStyle::Cancel);

    chooseAction(sheet, "Cancel");
    EXPECT_EQ(favourites().presentedViewController(), nullptr);
    EXPECT_EQ(shownNames(favourites()), (Names{"一", "二", "三"}));
    EXPECT_EQ(storedFavourites(), (Names{"一", "二", "三"}));

    longPressItem(favourites(), 1);
    sheet = sheetOf(favourites());
    ASSERT_TRUE(sheet);
    chooseAction(sheet, "确认取消");
    // The array drops the pressed item at once; the cells catch up only after the update
    // animation.
    EXPECT_EQ(namesOf(favourites().comicCollectionArrM()), (Names{"一", "三"}));
    advance(ui::CollectionView::kUpdateAnimationDuration);
    settle();
    EXPECT_EQ(shownNames(favourites()), (Names{"一", "三"}));
    EXPECT_EQ(storedFavourites(), (Names{"一", "三"}));
    EXPECT_EQ(stackDepth(), 1u) << "a long press opens nothing";
}

TEST_F(CollectionGridTest, HistorySheetRemovesOneEntryOrClearsTheHistory)
{
    showHistory({"一", "二", "三"});
    // History was stored as 一, 二, 三, and the grid shows it newest first.
    EXPECT_EQ(shownNames(history()), (Names{"三", "二", "一"}));

    longPressItem(history(), 0);
    auto sheet = sheetOf(history());
    ASSERT_TRUE(sheet);
    EXPECT_EQ(sheet->alertTitle(), std::optional<std::string>("仅删除[三]或清空所有浏览历史"));
    EXPECT_EQ(actionTitles(*sheet), (Names{"清空所有浏览记录", "仅删除该项", "Cancel"}));
    EXPECT_TRUE(sameColor(sheet->view()->tintColor(), ui::Color::fromRGB255(247, 97, 81)));
    chooseAction(sheet, "仅删除该项");
    advance(ui::CollectionView::kUpdateAnimationDuration);
    settle();
    EXPECT_EQ(shownNames(history()), (Names{"二", "一"}));
    // The store keeps insertion order while the grid lists it in reverse.
    EXPECT_EQ(storedHistory(), (Names{"一", "二"}));

    longPressItem(history(), 1);
    sheet = sheetOf(history());
    ASSERT_TRUE(sheet);
    // Clearing empties the store, the array and the grid's item count, whichever item was pressed.
    chooseAction(sheet, "清空所有浏览记录");
    EXPECT_TRUE(storedHistory().empty());
    EXPECT_TRUE(history().comicCollectionArrM().empty());
    EXPECT_EQ(history().collectionView()->numberOfItemsInSection(0), 0);
    EXPECT_TRUE(shownNames(history()).empty());
}

TEST_F(CollectionGridTest, ADeleteByNameEmptiesTheStoreOfThatNameButTheGridDropsOnlyThePressedItem)
{
    // Two records share the name 同名 under different ids.
    showFavourites({"同名", "同名", "别的"});
    longPressItem(favourites(), 0);
    auto sheet = sheetOf(favourites());
    ASSERT_TRUE(sheet);
    chooseAction(sheet, "确认取消");
    advance(ui::CollectionView::kUpdateAnimationDuration);
    settle();
    EXPECT_EQ(shownNames(favourites()), (Names{"同名", "别的"}));
    // Deleting by name removes both 同名 records from the store, while the grid removed only the
    // pressed item.
    EXPECT_EQ(storedFavourites(), (Names{"别的"}));

    tapTab(kOtherTab);
    tapTab(kBookshelfTab);
    EXPECT_EQ(shownNames(favourites()), (Names{"别的"})) << "the next refill shows the store";
}

TEST_F(CollectionGridTest, OnlyAPressOnACoverOffersTheSheetAndALongPressOffersItOnce)
{
    showFavourites({"一"});
    // Beside the only cover: no item there.
    finger().longPress(itemCenter(favourites(), 2));
    advance(0.5);
    EXPECT_EQ(favourites().presentedViewController(), nullptr);

    // A press held for seconds begins once.
    finger().longPress(itemCenter(favourites(), 0), 3.0);
    advance(0.5);
    auto sheet = sheetOf(favourites());
    ASSERT_TRUE(sheet);
    chooseAction(sheet, "Cancel");
    EXPECT_EQ(favourites().presentedViewController(), nullptr);
    EXPECT_EQ(storedFavourites(), (Names{"一"}));
}

TEST_F(CollectionGridTest, AnEmptyGridIgnoresALongPress)
{
    showBookshelf();
    // An empty grid has no item 0, and its would-be frame is pressed.
    finger().longPress(itemCenter(favourites(), 0));
    advance(0.5);
    EXPECT_EQ(favourites().presentedViewController(), nullptr);
    EXPECT_TRUE(shownNames(favourites()).empty());
}

// A refill replaces the array at once, but the grid reloads only after its hop through the
// global queue: meanwhile it still shows, and asks about, the items of the longer array.
TEST_F(CollectionGridTest, ItemsBeyondAShorterRefillGiveBlankCellsAndNoActionUntilTheReload)
{
    Names names;
    for (int i = 0; i < 30; ++i) names.push_back("漫画" + std::to_string(i));
    showFavourites(names);
    // Twelve covers are visible before scrolling, which is four rows of three.
    ASSERT_EQ(shownNames(favourites()).size(), 12u);
    auto shownBefore = favourites().collectionView()->indexPathsForVisibleItems();
    auto& store = LKCollectionManager::shareDefault();
    // Only 漫画0 and 漫画1 stay in the store.
    for (int i = 2; i < 30; ++i) ASSERT_TRUE(store.deleteModelWithName(names[static_cast<std::size_t>(i)]));

    {
        // The gate occupies every global-queue worker, so the refill's reload waits until the gate
        // opens when this block ends.
        GlobalQueueGate gate;
        // Settling would wait for the global queue to go idle, which the gate prevents, so the tab
        // taps skip it.
        tapTab(kOtherTab, false);
        tapTab(kBookshelfTab, false);
        ASSERT_EQ(favourites().comicCollectionArrM().size(), 2u);
        auto grid = favourites().collectionView();
        ASSERT_EQ(grid->numberOfItemsInSection(0), 30) << "the reload has not run yet";

        // Scrolling asks for cells the array no longer has.
        finger().drag({180, 500}, {180, 200}, 0.3, 12, 0.2);
        advance(1.0);
        window->layoutIfNeeded();
        auto paths = grid->indexPathsForVisibleItems();
        ASSERT_FALSE(paths.empty());

        int beyond = -1;
        for (auto& ip : paths) {
            // Only items that came into view after the drag and lie beyond the new two-item array
            // are checked. Each of them must get a cell that is not an LKNomalCell.
            bool requestedNow = std::find(shownBefore.begin(), shownBefore.end(), ip) == shownBefore.end();
            if (ip.item() < 2 || !requestedNow) continue;
            beyond = ip.item();
            EXPECT_EQ(std::dynamic_pointer_cast<LKNomalCell>(grid->cellForItemAtIndexPath(ip)), nullptr)
                << "item " << ip.item() << " is blank";
        }
        // The twelve items visible before the drag are excluded, so any new index is at least 12.
        ASSERT_GE(beyond, 12) << "the drag brought new items into view";

        // A tap and a long press there do nothing.
        finger().tap(itemCenter(favourites(), beyond));
        EXPECT_EQ(stackDepth(), 1u);
        finger().longPress(itemCenter(favourites(), beyond));
        advance(0.5);
        EXPECT_EQ(favourites().presentedViewController(), nullptr);
        EXPECT_EQ(storedFavourites(), (Names{"漫画0", "漫画1"}));
    }
    settle();
    EXPECT_EQ(favourites().collectionView()->numberOfItemsInSection(0), 2);
    finger().drag({180, 200}, {180, 500}, 0.3, 12, 0.2);
    // Two seconds let the scroll settle back to the top before the names are read.
    advance(2.0);
    window->layoutIfNeeded();
    EXPECT_EQ(shownNames(favourites()), (Names{"漫画0", "漫画1"}));
}

TEST_F(CollectionGridTest, ASheetChosenAfterARefillRemovedItsItemDoesNothing)
{
    showFavourites({"一", "二", "三"});
    longPressItem(favourites(), 2);
    auto sheet = sheetOf(favourites());
    ASSERT_TRUE(sheet);
    EXPECT_EQ(sheet->alertTitle(), std::optional<std::string>("是否取消收藏[三]"));

    // Another screen removes two favourites and the grid refills while the sheet is up.
    auto& store = LKCollectionManager::shareDefault();
    ASSERT_TRUE(store.deleteModelWithName(std::string("二")));
    ASSERT_TRUE(store.deleteModelWithName(std::string("三")));
    // A refill is forced while the sheet is up. The array shrinks to 一 alone, so the pressed index
    // 2 no longer exists in it.
    favourites().initCollectionData();
    settle();

    chooseAction(sheet, "确认取消");
    advance(ui::CollectionView::kUpdateAnimationDuration);
    settle();
    // Confirming the stale sheet removes nothing from the array, the grid or the store.
    EXPECT_EQ(namesOf(favourites().comicCollectionArrM()), (Names{"一"}));
    EXPECT_EQ(shownNames(favourites()), (Names{"一"}));
    EXPECT_EQ(storedFavourites(), (Names{"一"}));
}
