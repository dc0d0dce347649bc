/*
 * Tests TableView cell reuse, row geometry, reloading, estimated heights, selection by touch,
 * batch deletion and section header/footer placement. Cells come from a registered factory for
 * InsetCell, which records the frames and selection states the table gives it. One Rows object is
 * both data source and delegate: its fields steer row count, heights and headers, and also record
 * which heights and rows the table asked for. The fixture lays the window out before each test, so
 * visible cells exist from the start.
 */
#include "UiTestSupport.h"

#include "platform/ui/Label.h"
#include "platform/ui/Nib.h"
#include "platform/ui/TableView.h"
#include "platform/ui/TouchSimulator.h"
#include "platform/ui/Window.h"

#include <set>
#include <string>
#include <vector>

using namespace ui;

namespace {

// A cell made from an interface file that insets itself inside the frame the table gives.
class InsetCell : public TableViewCell {
public:
    // These fields only record calls, so tests can see how often and with what the table drove
    // this cell object.
    int awakenings = 0;
    std::vector<Rect> framesGiven;
    std::vector<bool> selections;
    std::shared_ptr<Label> titleLabel;

    void awakeFromNib() override
    {
        ++awakenings;
        setBackgroundColor(Color::gray());
    }
    void setFrame(const Rect& frame) override
    {
        framesGiven.push_back(frame);
        // Insets 10 points on each side and 5 top and bottom, so the table's (0, 100, 375, 100)
        // becomes (10, 105, 355, 90).
        TableViewCell::setFrame({frame.x() + 10, frame.y() + 5, frame.width() - 20, frame.height() - 10});
    }
    void setSelected(bool selected, bool animated) override
    {
        selections.push_back(selected);
        TableViewCell::setSelected(selected, animated);
    }
};

// Registered under "InsetCell", the name SetUp passes to registerNib. The factory builds the cell
// and puts its title label inside contentView.
const NibRegistration kInsetCellNib("InsetCell", [](ViewController*) {
    auto cell = std::make_shared<InsetCell>();
    cell->titleLabel = std::make_shared<Label>(Rect{8, 8, 200, 20});
    cell->contentView().addSubview(cell->titleLabel);
    return cell;
});

class Rows : public TableViewDataSource, public TableViewDelegate {
public:
    int count = 100;
    // Rows missing from this map return nullopt, and the table then uses its own row height, 100
    // here.
    std::map<int, double> heights;  // rows with their own height
    std::vector<int> heightsAsked;
    std::vector<int> selected;
    int cellsMade = 0;
    std::shared_ptr<View> header;
    std::shared_ptr<View> footer;

    int numberOfRowsInSection(TableView&, int) override { return count; }
    std::shared_ptr<TableViewCell> cellForRowAtIndexPath(TableView& table, const IndexPath& ip) override
    {
        ++cellsMade;
        // The cast holds because reuse identifier "cell" is registered with the InsetCell factory
        // in SetUp.
        auto cell = std::static_pointer_cast<InsetCell>(table.dequeueReusableCell("cell", ip));
        cell->titleLabel->setText("row " + std::to_string(ip.row));
        return cell;
    }
    std::optional<double> heightForRowAtIndexPath(TableView&, const IndexPath& ip) override
    {
        heightsAsked.push_back(ip.row);
        auto it = heights.find(ip.row);
        if (it == heights.end()) return std::nullopt;
        return it->second;
    }
    void didSelectRowAtIndexPath(TableView&, const IndexPath& ip) override { selected.push_back(ip.row); }
    std::shared_ptr<View> viewForHeaderInSection(TableView&, int) override { return header; }
    std::shared_ptr<View> viewForFooterInSection(TableView&, int) override { return footer; }
};

class TableViewTest : public UiTest {
protected:
    void SetUp() override
    {
        UiTest::SetUp();
        window = std::make_shared<Window>();
        window->makeKeyAndVisible();
        rows = std::make_shared<Rows>();
        // With row height 100, a 667-point frame shows rows 0..6, seven cells, the last one
        // partly.
        table = std::make_shared<TableView>(Rect{0, 0, 375, 667});
        table->registerNib("InsetCell", "cell");
        table->setRowHeight(100);
        table->setDataSource(rows);
        table->setDelegate(rows);
        window->addSubview(table);
        window->layoutIfNeeded();
    }
    std::shared_ptr<InsetCell> cellAt(int row) const
    {
        return std::static_pointer_cast<InsetCell>(table->cellForRowAtIndexPath({0, row}));
    }
    std::shared_ptr<Window> window;
    std::shared_ptr<Rows> rows;
    std::shared_ptr<TableView> table;
};

} // namespace

TEST_F(TableViewTest, OnlyRowsInViewHaveCellsAndScrolledAwayCellsAreReused)
{
    EXPECT_EQ(table->visibleCells().size(), 7u);  // 667 / 100
    EXPECT_EQ(table->contentSize().height, 100 * 100);
    std::set<TableViewCell*> firstCells;
    for (auto& c : table->visibleCells()) firstCells.insert(c.get());

    // Offset 2000 shows rows 20..26, and every one of them must reuse a cell from the first
    // screen.
    table->setContentOffset({0, 2000});
    EXPECT_EQ(table->visibleCells().size(), 7u);
    for (auto& c : table->visibleCells()) {
        EXPECT_TRUE(firstCells.count(c.get())) << "cells are recycled, not made anew";
        EXPECT_EQ(static_cast<InsetCell&>(*c).awakenings, 1) << "awakeFromNib once per cell object";
    }
    // Two screens of seven rows allow at most 14 cellForRow calls.
    EXPECT_LE(rows->cellsMade, 14);
    EXPECT_EQ(cellAt(20)->titleLabel->text(), "row 20");
    EXPECT_EQ(cellAt(20)->backgroundColor(), Color::gray()) << "what awakeFromNib did stays on reuse";
}

TEST_F(TableViewTest, TheTableCallsTheCellsSetFrameWhichMayInsetIt)
{
    auto cell = cellAt(1);
    ASSERT_TRUE(cell);
    EXPECT_EQ(cell->framesGiven.back(), (Rect{0, 100, 375, 100}));
    EXPECT_EQ(cell->frame(), (Rect{10, 105, 355, 90}));
    // (5, 102) lies outside the inset cell frame yet is still row 1, so hit-testing uses the
    // table's row slots.
    EXPECT_EQ(table->indexPathForRowAtPoint({5, 102}), (IndexPath{0, 1})) << "rows keep the table's geometry";
}

TEST_F(TableViewTest, ReloadIsSynchronousAndAsksAgain)
{
    rows->count = 3;
    rows->cellsMade = 0;
    rows->heightsAsked.clear();
    table->reloadData();
    EXPECT_EQ(table->numberOfRowsInSection(0), 3);
    EXPECT_EQ(table->visibleCells().size(), 3u);
    EXPECT_EQ(rows->cellsMade, 3);
    EXPECT_EQ(rows->heightsAsked.size(), 3u);
    EXPECT_EQ(table->contentSize().height, 300);
}

TEST_F(TableViewTest, EstimatedHeightAsksHeightsLazilyAsRowsComeIntoView)
{
    rows->count = 50;
    // Rows 0 and 1 get their own heights; every other row reports none and falls back to the row
    // height of 100.
    rows->heights = {{0, 562}, {1, 300}};
    table->setEstimatedRowHeight(375);
    rows->heightsAsked.clear();
    table->reloadData();
    // 562 + 300 = 862 already exceeds the 667-point view, so only rows 0 and 1 are measured.
    EXPECT_EQ(rows->heightsAsked, (std::vector<int>{0, 1})) << "only rows in view are asked";
    EXPECT_DOUBLE_EQ(table->contentSize().height, 562 + 300 + 48 * 375);
    EXPECT_FALSE(table->isRowHeightKnown({0, 10}));

    // 862 plus eight estimated rows (2..9, 3000 points) puts row 10 at the top, so it gets
    // measured and placed with height 100.
    table->setContentOffset({0, 562 + 300 + 375 * 8});
    EXPECT_TRUE(table->isRowHeightKnown({0, 10}));
    EXPECT_FALSE(table->isRowHeightKnown({0, 5})) << "rows skipped over are still estimated";
    EXPECT_EQ(cellAt(10)->framesGiven.back().height(), 100) << "the row's own height once known";

    rows->heightsAsked.clear();
    table->reloadData();
    EXPECT_FALSE(rows->heightsAsked.empty()) << "each reload asks again";
}

TEST_F(TableViewTest, ScrollToRowAtTopWithEstimatedHeights)
{
    table->setEstimatedRowHeight(375);
    table->reloadData();
    table->scrollToRowAtIndexPath({0, 20}, TableViewScrollPosition::Top, false);
    // Rows 0-6 were in view (100 each, now known); rows 7-19 still count with the estimate.
    EXPECT_DOUBLE_EQ(table->contentOffset().y, 7 * 100 + 13 * 375);
    ASSERT_TRUE(cellAt(20));
    // The cell's slot starts at the same y the table scrolled to, placing row 20 exactly at the
    // top.
    EXPECT_DOUBLE_EQ(cellAt(20)->framesGiven.back().y(), 7 * 100 + 13 * 375);
}

TEST_F(TableViewTest, TapSelectsARowAndDeselectKeepsItOff)
{
    TouchSimulator finger(*window);
    // At offset 0, window y 250 falls in row 2's slot (200..300).
    finger.tap({100, 250});
    EXPECT_EQ(rows->selected, std::vector<int>{2});
    EXPECT_EQ(table->indexPathForSelectedRow(), (IndexPath{0, 2}));
    EXPECT_TRUE(cellAt(2)->isSelected());
    table->deselectRowAtIndexPath({0, 2}, true);
    EXPECT_FALSE(cellAt(2)->isSelected());
    EXPECT_FALSE(table->indexPathForSelectedRow());

    finger.drag({100, 500}, {100, 300});
    EXPECT_EQ(rows->selected.size(), 1u) << "a drag selects nothing";
    // A fast 400-point drag leaves the table decelerating. The next tap stops it where it is
    // without selecting, and only the tap after that selects.
    finger.drag({100, 500}, {100, 100}, 0.1, 4);
    ASSERT_TRUE(table->isDecelerating());
    double caught = table->contentOffset().y;
    finger.tap({100, 250});
    EXPECT_FALSE(table->isDecelerating()) << "a finger catches the fling";
    EXPECT_DOUBLE_EQ(table->contentOffset().y, caught);
    EXPECT_EQ(rows->selected.size(), 1u) << "and that tap selects nothing";
    finger.tap({100, 250});
    EXPECT_EQ(rows->selected.size(), 2u);

    // With selection off, a tap reaches no didSelect call.
    table->setAllowsSelection(false);
    finger.tap({100, 250});
    EXPECT_EQ(rows->selected.size(), 2u);
}

TEST_F(TableViewTest, BatchDeletionMovesLaterRowsUpAndCompletesFromTheClock)
{
    // Held so the same cell object can be followed through the deletion.
    auto third = cellAt(3);
    // The data source is updated to 99 before the batch, so its count matches the table after one
    // row is removed.
    rows->count = 99;
    std::optional<bool> finished;
    table->performBatchUpdates([&] { table->deleteRowsAtIndexPaths({{0, 1}}, TableViewRowAnimation::Fade); },
                               [&](bool f) { finished = f; });
    EXPECT_EQ(table->numberOfRowsInSection(0), 99);
    EXPECT_EQ(cellAt(2), third) << "the cell of old row 3 now shows row 2";
    EXPECT_FALSE(finished.has_value());
    // Once the clock passes the update duration, completion runs with true, the presentation frame
    // has caught up, and the cell sits in row 2's slot at y 200.
    advance(TableView::kUpdateAnimationDuration);
    ASSERT_TRUE(finished.has_value());
    EXPECT_TRUE(*finished);
    EXPECT_EQ(third->presentationFrame(), third->frame());
    EXPECT_EQ(third->framesGiven.back(), (Rect{0, 200, 375, 100}));
}

TEST_F(TableViewTest, HeaderAndFooterShowForAnEmptySection)
{
    rows->count = 0;
    rows->header = View::make(Rect{0, 0, 10, 30});
    rows->footer = View::make(Rect{0, 0, 10, 10});
    table->reloadData();
    EXPECT_EQ(rows->header->superview(), table.get());
    // The header is given the full table width and the default header height, whatever its own
    // size. With no rows, the footer starts right below it.
    EXPECT_EQ(rows->header->frame(), (Rect{0, 0, 375, TableView::kDefaultSectionHeaderHeight}));
    EXPECT_EQ(rows->footer->frame().y(), TableView::kDefaultSectionHeaderHeight);
}

TEST_F(TableViewTest, ATableFillsItsScreenAfterTheContainerResizesIt)
{
    auto screenView = View::make(Rect{0, 0, 375, 667});
    table->removeFromSuperview();
    table->setAutoresizingMask(AutoresizingFlexibleWidth | AutoresizingFlexibleHeight);
    screenView->addSubview(table);
    window->addSubview(screenView);
    // The container loses 64 points of height, and flexible sizing makes the table 375x603. Rows
    // 0..6 still show, seven cells.
    screenView->setFrame({0, 64, 375, 667 - 64});
    window->layoutIfNeeded();
    EXPECT_EQ(table->frame(), (Rect{0, 0, 375, 667 - 64}));
    EXPECT_EQ(table->visibleCells().size(), 7u);
}
