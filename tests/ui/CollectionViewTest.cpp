/*
 * Tests the collection view's flow layout, section headers and footers, hit testing, taps and long
 * presses, batch deletion and cell reuse. Grid serves as both data source and flow-layout
 * delegate. Each test sets Grid's public fields first and then calls build, which makes a new view
 * at the given width, registers the cell and supplementary classes, attaches Grid and reloads.
 * Item sizes are computed from the view's own width, so one Grid serves every screen width.
 */
#include "UiTestSupport.h"

#include "platform/ui/CollectionView.h"
#include "platform/ui/LongPressGestureRecognizer.h"
#include "platform/ui/TouchSimulator.h"
#include "platform/ui/Window.h"

#include <cmath>
#include <vector>

using namespace ui;

namespace {

// One screen's grid: its width, the item size as a function of that width, the section insets,
// line spacing, interitem gap and how many items must fit in a row.
struct GridCase {
    const char* name;
    double screenWidth;
    std::function<Size(double w)> itemSize;
    EdgeInsets insets;
    double line;
    double gap;
    int perRow;
};

class Grid : public CollectionViewDelegateFlowLayout, public CollectionViewDataSource {
public:
    // Items per section, one entry per section. Section s reads counts[s], so the vector's length
    // is the number of sections.
    std::vector<int> counts{7};
    // At 375 wide each item is (375 - 20) / 3 = 118.33 points, so 5 + 3 * 118.33 + 2 * 5 + 5 fills
    // 375 exactly.
    std::function<Size(double)> itemSize = [](double w) { return Size{(w - 20) / 3, (w - 20) / 3 * 1.3}; };
    EdgeInsets insets{5, 5, 5, 5};
    double line = 10;
    double gap = 5;
    // These are zero by default, so sections get no header or footer space unless a test sets
    // them.
    Size header{0, 0};
    Size footer{0, 0};
    std::vector<IndexPath> selected;

    int numberOfSectionsInCollectionView(CollectionView&) override { return static_cast<int>(counts.size()); }
    int numberOfItemsInSection(CollectionView&, int s) override { return counts[static_cast<std::size_t>(s)]; }
    std::shared_ptr<CollectionViewCell> cellForItemAtIndexPath(CollectionView& view, const IndexPath& ip) override
    {
        // The identifier must match the one build registers.
        return view.dequeueReusableCell("nomalCell", ip);
    }
    std::shared_ptr<CollectionReusableView> viewForSupplementaryElementOfKind(CollectionView& view,
                                                                              const std::string& kind,
                                                                              const IndexPath& ip) override
    {
        if (kind == CollectionView::kElementKindSectionHeader) return view.dequeueReusableSupplementaryView(kind, "header", ip);
        if (kind == CollectionView::kElementKindSectionFooter) return view.dequeueReusableSupplementaryView(kind, "footer", ip);
        // Any other kind has no view.
        return nullptr;
    }
    std::optional<Size> sizeForItemAtIndexPath(CollectionView& view, const IndexPath&) override
    {
        return itemSize(view.bounds().width());
    }
    std::optional<EdgeInsets> insetForSectionAtIndex(CollectionView&, int) override { return insets; }
    std::optional<double> minimumLineSpacingForSectionAtIndex(CollectionView&, int) override { return line; }
    std::optional<double> minimumInteritemSpacingForSectionAtIndex(CollectionView&, int) override { return gap; }
    std::optional<Size> referenceSizeForHeaderInSection(CollectionView&, int) override { return header; }
    std::optional<Size> referenceSizeForFooterInSection(CollectionView&, int) override { return footer; }
    // Records every selection in order, so a test can count them and check which item was chosen.
    void didSelectItemAtIndexPath(CollectionView&, const IndexPath& ip) override { selected.push_back(ip); }
};

class CollectionViewTest : public UiTest {
protected:
    void SetUp() override
    {
        UiTest::SetUp();
        // The window is made key and visible so that touches sent through it reach the view.
        window = std::make_shared<Window>();
        window->makeKeyAndVisible();
        grid = std::make_shared<Grid>();
    }
    void build(double width)
    {
        // A new view is made on each call, so a case can rebuild at another width.
        view = std::make_shared<CollectionView>(Rect{0, 0, width, 667});
        view->registerClass("nomalCell", [] { return std::make_shared<CollectionViewCell>(); });
        view->registerClassForSupplementaryView(CollectionView::kElementKindSectionHeader, "header",
                                                [] { return std::make_shared<CollectionReusableView>(); });
        view->registerClassForSupplementaryView(CollectionView::kElementKindSectionFooter, "footer",
                                                [] { return std::make_shared<CollectionReusableView>(); });
        // Registration comes before the data source is set and before reloadData, because cells
        // and supplementary views are dequeued by these identifiers.
        view->setDataSource(grid);
        view->setDelegate(grid);
        window->addSubview(view);
        view->reloadData();
    }
    std::shared_ptr<Window> window;
    std::shared_ptr<Grid> grid;
    std::shared_ptr<CollectionView> view;
};

} // namespace

TEST_F(CollectionViewTest, FractionalItemsFillEachRowExactly)
{
    // Each case must lay out three rows with nothing left over. For "anime" each item is (375 -
    // 30) / 2 = 172.5 points wide, so column 1 starts at 10 + 172.5 + 10 = 192.5 and ends at 365,
    // which is 375 - 10.
    const GridCase cases[] = {
        {"home 375", 375, [](double w) { double s = (w - 20) / 3; return Size{s, s * 1.3}; }, {5, 5, 5, 5}, 10, 5, 3},
        {"home 320", 320, [](double w) { double s = (w - 20) / 3; return Size{s, s * 1.3}; }, {5, 5, 5, 5}, 10, 5, 3},
        {"home 414", 414, [](double w) { double s = (w - 20) / 3; return Size{s, s + 30}; }, {5, 5, 5, 5}, 10, 5, 3},
        {"anime", 375, [](double w) { double s = (w - 30) / 2; return Size{s, s}; }, {10, 10, 0, 10}, 10, 10, 2},
        {"anime 320", 320, [](double w) { double s = (w - 30) / 2; return Size{s, s}; }, {10, 10, 0, 10}, 10, 10, 2},
        {"wallpaper", 375, [](double w) { double s = (w - 3) / 2; return Size{s, s * 16 / 9}; }, {1, 1, 1, 1}, 1, 1, 2},
        {"wallpaper 320", 320, [](double w) { double s = (w - 3) / 2; return Size{s, s * 16 / 9}; }, {1, 1, 1, 1}, 1, 1, 2},
    };
    for (const auto& gridCase : cases) {
        grid->itemSize = gridCase.itemSize;
        grid->insets = gridCase.insets;
        grid->line = gridCase.line;
        grid->gap = gridCase.gap;
        // Three full rows are made, so both the row step and the column step are checked.
        grid->counts = {gridCase.perRow * 3};
        build(gridCase.screenWidth);
        Size item = gridCase.itemSize(gridCase.screenWidth);
        for (int i = 0; i < gridCase.perRow * 3; ++i) {
            Rect f = view->frameForItemAtIndexPath({0, i});
            int row = i / gridCase.perRow, column = i % gridCase.perRow;
            EXPECT_NEAR(f.y(), gridCase.insets.top + row * (item.height + gridCase.line), 1e-6) << gridCase.name << " item " << i;
            EXPECT_NEAR(f.x(), gridCase.insets.left + column * (item.width + gridCase.gap), 1e-6) << gridCase.name << " item " << i;
        }
        Rect lastInRow = view->frameForItemAtIndexPath({0, gridCase.perRow - 1});
        // The row's last item must end exactly at the right inset, so fractional widths leave no
        // gap and no overflow.
        EXPECT_NEAR(lastInRow.maxX(), gridCase.screenWidth - gridCase.insets.right, 1e-6) << gridCase.name;
        // The view is removed before the next case builds its own, so the window holds one grid at
        // a time.
        view->removeFromSuperview();
    }
}

TEST_F(CollectionViewTest, HeadersAndFootersShowForEmptySections)
{
    // Three empty sections come before one with four items, and every section has a 30-point
    // header and a 10-point footer.
    grid->counts = {0, 0, 0, 4};
    grid->header = {375, 30};
    grid->footer = {375, 10};
    build(375);
    for (int s = 0; s < 4; ++s) {
        auto header = view->supplementaryView(CollectionView::kElementKindSectionHeader, s);
        ASSERT_TRUE(header) << "section " << s;
        // Sections 0 to 2 take 30 + 10 = 40 points each, so header s starts at s * 40.
        EXPECT_DOUBLE_EQ(header->frame().y(), s * 40.0) << "empty sections take only their header and footer";
        EXPECT_DOUBLE_EQ(header->alpha(), 1);
        EXPECT_TRUE(view->supplementaryView(CollectionView::kElementKindSectionFooter, s));
    }
    // Section 3's header spans 120 to 150, and its first item sits below the 5-point top inset at
    // 155, which is 4 * 40 - 10 + 5.
    EXPECT_DOUBLE_EQ(view->frameForItemAtIndexPath({3, 0}).y(), 4 * 40.0 - 10 + 5);
}

TEST_F(CollectionViewTest, TapSelectsTheItemUnderTheFingerAndPointsOutsideItemsHaveNone)
{
    build(375);
    TouchSimulator finger(*window);
    Rect second = view->frameForItemAtIndexPath({0, 1});
    // Tapping the middle of item 1 must report exactly one selection, for that item.
    finger.tap(second.center());
    ASSERT_EQ(grid->selected.size(), 1u);
    EXPECT_EQ(grid->selected[0], (IndexPath{0, 1}));
    // (2, 2) lies in the 5-point inset, above and to the left of item 0.
    EXPECT_FALSE(view->indexPathForItemAtPoint({2, 2})) << "the inset holds no item";
    EXPECT_EQ(view->indexPathForItemAtPoint(second.center()), (IndexPath{0, 1}));
}

TEST_F(CollectionViewTest, LongPressInTheGridFindsTheItem)
{
    build(375);
    std::vector<IndexPath> pressed;
    auto press = LongPressGestureRecognizer::make([&](GestureRecognizer& r) {
        // The handler acts only on Began, so one long press records one item however many state
        // changes follow.
        if (r.state() != GestureState::Began) return;
        // The location is taken in the view's own coordinates, the space that
        // indexPathForItemAtPoint uses.
        if (auto ip = view->indexPathForItemAtPoint(r.locationInView(view.get()))) pressed.push_back(*ip);
    });
    view->addGestureRecognizer(press);
    TouchSimulator finger(*window);
    // Item 4 is the middle item of the second row.
    finger.longPress(view->frameForItemAtIndexPath({0, 4}).center());
    EXPECT_EQ(pressed, std::vector<IndexPath>{IndexPath(0, 4)});
    EXPECT_TRUE(grid->selected.empty()) << "a long press is not a tap";
}

TEST_F(CollectionViewTest, BatchDeletionCompletesAndReflowsTheGrid)
{
    build(375);
    auto fourth = view->cellForItemAtIndexPath({0, 3});
    // The data source gets its new count before the batch runs, so the count agrees with the
    // deletion.
    grid->counts = {6};
    std::optional<bool> finished;
    // Deleting item 1 moves items 2 to 6 up one place, and the completion records whether the
    // animation finished.
    view->performBatchUpdates([&] { view->deleteItemsAtIndexPaths({{0, 1}}); }, [&](bool f) { finished = f; });
    EXPECT_EQ(view->numberOfItemsInSection(0), 6);
    // The cell that was fourth is the same object, now at index 2.
    EXPECT_EQ(view->cellForItemAtIndexPath({0, 2}), fourth);
    EXPECT_EQ(fourth->frame(), view->frameForItemAtIndexPath({0, 2}));
    // The model frame changes at once, while the presentation frame is still on its way between
    // the old and new places.
    EXPECT_NE(fourth->presentationFrame(), fourth->frame()) << "the item slides to its new place";
    // Advancing by the full duration ends the animation and calls the completion with true, and
    // the presentation frame then matches the model frame.
    advance(CollectionView::kUpdateAnimationDuration);
    ASSERT_TRUE(finished.has_value());
    EXPECT_TRUE(*finished);
    EXPECT_EQ(fourth->presentationFrame(), fourth->frame());
}

TEST_F(CollectionViewTest, CellsAreReusedWhenScrolling)
{
    // With 300 items there are about 100 rows, so an offset of 5000 lies well inside the content.
    grid->counts = {300};
    build(375);
    std::size_t shown = view->visibleCells().size();
    std::set<CollectionViewCell*> first;
    for (auto& c : view->visibleCells()) first.insert(c.get());
    view->setContentOffset({0, 5000});
    // After the scroll the same number of cells is shown, and each one is an object from the first
    // screen, so cells were reused rather than made anew.
    EXPECT_EQ(view->visibleCells().size(), shown);
    for (auto& c : view->visibleCells()) EXPECT_TRUE(first.count(c.get()));
}
