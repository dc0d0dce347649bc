/*
 * Builds a small app from the platform classes and drives it through touches and the manual clock.
 * A tab bar holds two navigation stacks, and the first starts with ListScreen, whose table comes
 * from the "ListScreen" interface file. Tapping a row pushes a GridScreen, whose cells come from
 * the "DemoGridCell" file and whose back button pops it. Lifecycle methods and handlers append
 * strings to journal, and the single test checks the order and content of those strings at each
 * step, including when the pushed screen is destroyed.
 */
#include "UiTestSupport.h"

#include "platform/ui/Button.h"
#include "platform/ui/CollectionView.h"
#include "platform/ui/Label.h"
#include "platform/ui/LongPressGestureRecognizer.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/Nib.h"
#include "platform/ui/TabBarController.h"
#include "platform/ui/TableView.h"
#include "platform/ui/TouchSimulator.h"
#include "platform/ui/Window.h"

#include <string>
#include <vector>

using namespace ui;

// A small app made the way the real screens are made: a tab bar of navigation stacks, a list
// screen from an interface file that pushes a grid screen, whose back button pops it.
namespace demo {

// Shared by every screen. SetUp clears it, and the test clears it again between steps so each
// check sees only that step's entries.
std::vector<std::string> journal;

class GridCell : public CollectionViewCell {
public:
    std::shared_ptr<Label> title;
    // title is set by the registration's factory below before this runs, so the label exists here.
    void awakeFromNib() override { title->setTextColor(Color::white()); }
};

// The factory ignores its owner. GridScreen::viewDidLoad registers this file under "nomalCell".
const NibRegistration kGridCell("DemoGridCell", [](ViewController*) {
    auto cell = std::make_shared<GridCell>();
    cell->title = std::make_shared<Label>(Rect{0, 0, 100, 20});
    cell->contentView().addSubview(cell->title);
    return cell;
});

class GridScreen : public ViewController, public CollectionViewDelegateFlowLayout, public CollectionViewDataSource {
public:
    // number is the list row that opened this screen and is used only in the journal.
    explicit GridScreen(int number) : m_number(number) {}
    // This entry lets the test see when the screen is actually destroyed.
    ~GridScreen() override { journal.push_back("grid--dealloc"); }

    void viewDidLoad() override
    {
        journal.push_back("grid.load " + std::to_string(m_number));
        grid = std::make_shared<CollectionView>(view()->bounds());
        grid->setAutoresizingMask(AutoresizingFlexibleWidth | AutoresizingFlexibleHeight);
        grid->registerNib("DemoGridCell", "nomalCell");
        // sharedAs needs the screen to be owned by a shared_ptr, which the make_shared in
        // didSelectRowAtIndexPath provides.
        grid->setDataSource(sharedAs<GridScreen>());
        grid->setDelegate(sharedAs<GridScreen>());
        view()->addSubview(grid);
        // The recognizer and the back button capture only this weak pointer. The grid holds them
        // and the screen holds the grid, so a strong capture would keep the screen alive after it
        // is popped.
        std::weak_ptr<GridScreen> weak = sharedAs<GridScreen>();
        grid->addGestureRecognizer(LongPressGestureRecognizer::make([weak](GestureRecognizer& r) {
            auto self = weak.lock();
            // Nothing happens once the screen is gone, or in any state other than Began.
            if (!self || r.state() != GestureState::Began) return;
            if (auto ip = self->grid->indexPathForItemAtPoint(r.locationInView(self->grid.get()))) {
                journal.push_back("long press " + std::to_string(ip->item()));
            }
        }));
        // Its centre is (25, 39), where the test taps to go back.
        auto back = Button::make(ButtonType::System, Rect{10, 24, 30, 30});
        back->addTarget(weak, [weak](Control&) {
            if (auto self = weak.lock()) self->navigationController()->popViewController(true);
        }, ControlEventTouchUpInside);
        view()->addSubview(back);
    }
    void viewDidAppear(bool) override { setHidesBottomBarWhenPushed(true); }

    int numberOfItemsInSection(CollectionView&, int) override { return 60; }
    std::shared_ptr<CollectionViewCell> cellForItemAtIndexPath(CollectionView& view, const IndexPath& ip) override
    {
        auto cell = std::static_pointer_cast<GridCell>(view.dequeueReusableCell("nomalCell", ip));
        cell->title->setText("漫画 " + std::to_string(ip.item()));
        return cell;
    }
    std::optional<Size> sizeForItemAtIndexPath(CollectionView& view, const IndexPath&) override
    {
        // At 375 wide each item is 118.33 points, so the row ends at 5 + 3 * 118.33 + 2 * 5 = 370,
        // leaving the 5-point right inset.
        double w = (view.bounds().width() - 20) / 3;
        return Size{w, w * 1.3};
    }
    // The 64-point top inset keeps the first row below the screen's own back button.
    std::optional<EdgeInsets> insetForSectionAtIndex(CollectionView&, int) override { return EdgeInsets{64, 5, 5, 5}; }
    std::optional<double> minimumLineSpacingForSectionAtIndex(CollectionView&, int) override { return 10; }
    std::optional<double> minimumInteritemSpacingForSectionAtIndex(CollectionView&, int) override { return 5; }
    void didSelectItemAtIndexPath(CollectionView&, const IndexPath& ip) override
    {
        journal.push_back("item " + std::to_string(ip.item()));
    }

    std::shared_ptr<CollectionView> grid;

private:
    int m_number;
};

class ListScreen : public ViewController, public TableViewDataSource, public TableViewDelegate {
public:
    void viewDidLoad() override
    {
        journal.push_back("list.load");
        // Screens draw their own navigation view; the system bar stays hidden.
        navigationController()->setNavigationBarHidden(true);
        // table is stored by the ListScreen interface file's factory and must be set before this
        // runs.
        table->setDataSource(sharedAs<ListScreen>());
        table->setDelegate(sharedAs<ListScreen>());
        table->registerClass("cell", [] { return std::make_shared<TableViewCell>(); });
    }
    void viewWillAppear(bool) override { journal.push_back("list.willAppear"); }
    void viewDidDisappear(bool) override
    {
        journal.push_back("list.didDisappear");
        setHidesBottomBarWhenPushed(false);
    }
    void viewDidAppear(bool) override { setHidesBottomBarWhenPushed(true); }

    // 40 rows of 60 points give 2400 points of content, enough to scroll.
    int numberOfRowsInSection(TableView&, int) override { return 40; }
    std::shared_ptr<TableViewCell> cellForRowAtIndexPath(TableView& view, const IndexPath& ip) override
    {
        return view.dequeueReusableCell("cell", ip);
    }
    void didSelectRowAtIndexPath(TableView& view, const IndexPath& ip) override
    {
        // The row is deselected with animation before the push; the test checks this after the
        // transition.
        view.deselectRowAtIndexPath(ip, true);
        journal.push_back("row " + std::to_string(ip.row));
        // The row number goes to the new screen, which appears in its "grid.load" journal entry.
        navigationController()->pushViewController(std::make_shared<GridScreen>(ip.row), true);
    }

    std::shared_ptr<TableView> table;
};

// The list's interface file: a table filling the screen, wired to its owner.
const NibRegistration kListFile("ListScreen", [](ViewController* owner) {
    auto root = View::make(Rect{0, 0, 375, 667});
    auto table = std::make_shared<TableView>(root->bounds());
    table->setRowHeight(60);
    table->setAutoresizingMask(AutoresizingFlexibleWidth | AutoresizingFlexibleHeight);
    root->addSubview(table);
    // owner must be a ListScreen. The table is handed to it here so that viewDidLoad can wire it.
    static_cast<ListScreen*>(owner)->table = table;
    return root;
});

} // namespace demo

namespace {

class DemoScreensTest : public UiTest {
protected:
    void SetUp() override
    {
        UiTest::SetUp();
        // journal is global, so entries from an earlier test are dropped first.
        demo::journal.clear();
        tabs = std::make_shared<TabBarController>();
        list = std::make_shared<demo::ListScreen>();
        listNav = std::make_shared<NavigationController>(list);
        listNav->tabBarItem().setTitle("首页");
        // A second stack with a plain screen gives the tab bar two tabs.
        auto other = std::make_shared<NavigationController>(std::make_shared<ViewController>());
        other->tabBarItem().setTitle("书架");
        tabs->addChildViewController(listNav);
        tabs->addChildViewController(other);
        window = std::make_shared<Window>();
        window->setRootViewController(tabs);
        window->makeKeyAndVisible();
        // Running the work queued at time zero lets the list load and begin appearing before the
        // test starts.
        advance(0);
    }
    std::shared_ptr<TabBarController> tabs;
    std::shared_ptr<demo::ListScreen> list;
    std::shared_ptr<NavigationController> listNav;
    std::shared_ptr<Window> window;
};

} // namespace

TEST_F(DemoScreensTest, PushScrollTapLongPressAndPopThroughTouches)
{
    TouchSimulator finger(*window);
    EXPECT_EQ(demo::journal, (std::vector<std::string>{"list.load", "list.willAppear"}));
    demo::journal.clear();

    // Scroll the list, then tap a row: it opens a grid.
    finger.drag({200, 500}, {200, 200}, 0.3, 12, 0.2);
    double offset = list->table->contentOffset().y;
    // The drag covers 300 points, and the list's offset must end 10 points short of that.
    EXPECT_NEAR(offset, 300 - 10, 1e-6);
    finger.tap({200, 100});
    // The tap at y = 100 hits content at 290 + 100 = 390, and 390 / 60 gives row 6.
    int row = static_cast<int>((offset + 100) / 60);
    ASSERT_GE(demo::journal.size(), 2u);
    EXPECT_EQ(demo::journal[0], "row " + std::to_string(row));
    // The push loads the grid during the tap, right after the row is journaled, and the tab bar is
    // already hidden.
    EXPECT_EQ(demo::journal[1], "grid.load " + std::to_string(row));
    EXPECT_TRUE(tabs->isTabBarHidden());
    // After the transition the grid screen is at the top of the stack.
    advance(NavigationController::kTransitionDuration);
    auto grid = std::dynamic_pointer_cast<demo::GridScreen>(listNav->viewControllers().back());
    ASSERT_TRUE(grid);
    EXPECT_FALSE(list->table->indexPathForSelectedRow()) << "the row was deselected";
    demo::journal.clear();

    // The grid: three items a row, a tap selects, a long press finds the item, a drag scrolls.
    Rect third = grid->grid->frameForItemAtIndexPath({0, 2});
    // The third item ends at 370, 5 points from the edge, so three items fit in a row.
    EXPECT_NEAR(third.maxX(), 370, 1e-9);
    finger.tap(third.center());
    finger.longPress(grid->grid->frameForItemAtIndexPath({0, 4}).center());
    // This is a fast 500-point drag over 0.1 seconds, and advancing 3 seconds lets the scroll
    // coast past an offset of 400.
    finger.drag({200, 600}, {200, 100}, 0.1, 5);
    advance(3);
    EXPECT_GT(grid->grid->contentOffset().y, 400);
    // The drag selects nothing: only the tap and the long press are journaled.
    EXPECT_EQ(demo::journal, (std::vector<std::string>{"item 2", "long press 4"}));
    demo::journal.clear();

    // Back: the grid is popped and released, the list comes back with the tab bar.
    std::weak_ptr<demo::GridScreen> weakGrid = grid;
    // Dropping the test's own reference lets the pop be what releases the grid screen.
    grid.reset();
    finger.tap({25, 39});
    advance(NavigationController::kTransitionDuration);
    EXPECT_TRUE(weakGrid.expired());
    // The list's willAppear is journaled before the grid screen is destroyed.
    EXPECT_EQ(demo::journal, (std::vector<std::string>{"list.willAppear", "grid--dealloc"}));
    EXPECT_FALSE(tabs->isTabBarHidden());
    EXPECT_DOUBLE_EQ(list->table->contentOffset().y, offset) << "the list is where it was left";

    // The second tab, by a tap on the bar.
    finger.tap({375 * 0.75, 667 - 24});
    // (281.25, 643) is three quarters of the way across, in the right half where the second of two
    // tabs sits. Switching tabs makes the list disappear.
    EXPECT_EQ(tabs->selectedIndex(), 1);
    EXPECT_EQ(demo::journal.back(), "list.didDisappear");
}
