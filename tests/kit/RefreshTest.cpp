/*
 * Tests the pull-to-refresh header and load-more footer that Refresh attaches to a scroll view or
 * table, driven by simulated drags on a list filling the window. The header runs its callback when
 * pulled past its height and let go, then widens the top inset so it stays in view until it is
 * ended. The footer adds its height to the bottom inset and runs its callback when scrolling
 * reaches the end of the content. The fixture counts callback runs in pulls and loads, and lets
 * the clock run after each drag so springing and deceleration settle before the checks.
 */
#include "KitTestSupport.h"

#include "platform/kit/Refresh.h"
#include "platform/ui/ScrollView.h"
#include "platform/ui/TableView.h"
#include "platform/ui/TouchSimulator.h"

#include <memory>

using kit::RefreshFooter;
using kit::RefreshHeader;
namespace Refresh = kit::Refresh;

namespace {

// Rows of 100 points, as many as `rows`.
class Rows : public ui::TableViewDataSource {
public:
    // Read on each reloadData, so changing rows and reloading changes the table's height by 100
    // points a row.
    int numberOfRowsInSection(ui::TableView&, int) override { return rows; }
    std::shared_ptr<ui::TableViewCell> cellForRowAtIndexPath(ui::TableView& table, const ui::IndexPath&) override
    {
        return table.dequeueReusableCell("cell");
    }
    int rows = 0;
};

class RefreshTest : public KitTest {
protected:
    std::shared_ptr<ui::ScrollView> makeList(double contentHeight, ui::EdgeInsets inset = {})
    {
        list = std::make_shared<ui::ScrollView>(window->bounds());
        list->setContentSize({375, contentHeight});
        list->setContentInset(inset);
        // Starting at minus the top inset leaves the list resting at its top.
        list->setContentOffset({0, -inset.top});
        window->addSubview(list);
        return list;
    }
    // A table of 100-point rows, as many as `rows` says at each reload.
    std::shared_ptr<ui::TableView> makeTable(int count)
    {
        auto table = std::make_shared<ui::TableView>(window->bounds());
        rows->rows = count;
        table->registerClass("cell", [] { return std::make_shared<ui::TableViewCell>(); });
        table->setRowHeight(100);
        table->setDataSource(rows);
        window->addSubview(table);
        table->reloadData();
        list = table;
        return table;
    }
    void installHeader(double ignoredTop = 0)
    {
        // The ignored part of the top inset is space the header sits above rather than under, as
        // the banner test shows.
        auto header = RefreshHeader::make([this] { ++pulls; });
        header->setIgnoredContentInsetTop(ignoredTop);
        Refresh::setHeader(*list, header);
    }
    void installFooter() { Refresh::setFooter(*list, RefreshFooter::make([this] { ++loads; })); }

    // A finger pulling the list down by `distance` points, held still before it lets go.
    void pull(double distance)
    {
        ui::TouchSimulator finger(*window);
        // The 0.2 s hold before lifting leaves no speed at release, so only the pulled distance
        // counts.
        finger.drag({180, 200}, {180, 200 + distance}, 0.4, 20, 0.2);
        advance(1.5);
    }
    // A finger pushing the list up by `distance` points and letting go, at speed or after
    // holding still for `hold` seconds.
    void push(double distance, double hold = 0)
    {
        ui::TouchSimulator finger(*window);
        finger.drag({180, 600}, {180, 600 - distance}, 0.3, 15, hold);
        // Three seconds lets a released fling decelerate to rest.
        advance(3);
    }

    std::shared_ptr<ui::ScrollView> list;
    std::shared_ptr<Rows> rows = std::make_shared<Rows>();
    int pulls = 0;
    int loads = 0;
};

} // namespace

TEST_F(RefreshTest, PullingPastTheHeaderAndLettingGoRefreshesOnceAndKeepsTheHeaderInView)
{
    makeList(2000, {64, 0, 0, 0});
    installHeader();
    auto header = Refresh::header(*list);
    pull(200);
    EXPECT_EQ(pulls, 1);
    EXPECT_TRUE(header->isRefreshing());
    EXPECT_EQ(header->state(), RefreshHeader::State::Refreshing);
    // The header's height is added to the 64-point inset, which keeps the header showing while it
    // refreshes.
    EXPECT_DOUBLE_EQ(list->contentInset().top, 64 + RefreshHeader::kHeight);
    EXPECT_DOUBLE_EQ(list->contentOffset().y, -64 - RefreshHeader::kHeight) << "resting with the header in view";

    pull(200);
    EXPECT_EQ(pulls, 1) << "a refreshing header does not start again";

    // Ending gives the inset back at once; the offset follows over the next second.
    Refresh::endHeaderRefreshing(*list);
    EXPECT_FALSE(Refresh::isHeaderRefreshing(*list));
    EXPECT_DOUBLE_EQ(list->contentInset().top, 64);
    advance(1);
    EXPECT_DOUBLE_EQ(list->contentOffset().y, -64) << "the list slides back over the header";
}

TEST_F(RefreshTest, AShortPullDoesNothing)
{
    makeList(2000);
    installHeader();
    pull(60); // the rubber band gives less than the header's height
    EXPECT_EQ(pulls, 0);
    EXPECT_EQ(Refresh::header(*list)->state(), RefreshHeader::State::Idle);
    EXPECT_DOUBLE_EQ(list->contentOffset().y, 0);
}

TEST_F(RefreshTest, AListShorterThanItsViewCanBePulled)
{
    makeList(150);
    installHeader();
    pull(250);
    EXPECT_EQ(pulls, 1);
}

TEST_F(RefreshTest, TheHeaderSitsAboveTheIgnoredPartOfTheInset)
{
    double banner = 0.6 * 375;
    makeList(2000, {banner, 0, 0, 0});
    installHeader(banner);
    auto header = Refresh::header(*list);
    // Here 0.6 × 375 = 225, so the header's top is at -(225 + its height): above the ignored
    // banner, not at minus its own height.
    EXPECT_EQ(header->frame(), (ui::Rect{0, -banner - RefreshHeader::kHeight, 375, RefreshHeader::kHeight}));
    pull(250);
    EXPECT_EQ(pulls, 1);
    EXPECT_DOUBLE_EQ(list->contentOffset().y, -banner - RefreshHeader::kHeight);
}

TEST_F(RefreshTest, TheFooterLoadsOnceWhenTheListReachesItsEnd)
{
    makeList(1500);
    installFooter();
    auto footer = Refresh::footer(*list);
    EXPECT_DOUBLE_EQ(list->contentInset().bottom, RefreshFooter::kHeight);
    // A held 400-point push stops well short of the end of 1500 points of content; the 1200-point
    // fling that follows carries the list to the end.
    push(400, 0.2);
    EXPECT_EQ(loads, 0) << "not at the end yet";
    push(1200);
    EXPECT_EQ(loads, 1);
    EXPECT_TRUE(Refresh::isFooterRefreshing(*list));
    ui::TouchSimulator finger(*window);
    finger.drag({180, 600}, {180, 300}, 0.3, 15, 0.2);
    EXPECT_GT(list->contentOffset().y, list->maximumContentOffset().y) << "pulled past the end";
    EXPECT_EQ(loads, 1) << "no second load while the first runs";

    // An empty page arrives while the list springs back from past its end: that loads nothing.
    Refresh::endFooterRefreshing(*list);
    advance(2);
    EXPECT_EQ(loads, 1);
    EXPECT_EQ(footer->state(), RefreshFooter::State::Idle);
    // More rows arrived: scrolling on to the new end loads the next page.
    list->setContentSize({375, 2500});
    push(1200);
    EXPECT_EQ(loads, 2);
}

TEST_F(RefreshTest, NoMoreDataStopsAutomaticLoadsUntilReset)
{
    makeList(1500);
    installFooter();
    Refresh::endFooterRefreshingWithNoMoreData(*list);
    EXPECT_EQ(Refresh::footer(*list)->state(), RefreshFooter::State::NoMoreData);
    push(1600);
    EXPECT_EQ(loads, 0);

    Refresh::resetFooterNoMoreData(*list);
    // The push before left the list at its end, so it goes back to the top for the next push to
    // travel to the end again.
    list->setContentOffset({0, 0});
    push(1600);
    EXPECT_EQ(loads, 1);
}

TEST_F(RefreshTest, AShortListLoadsMoreWhenDraggedUpAndLetGo)
{
    // 300 points of content is less than the 667-point window, yet dragging up and letting go
    // still loads.
    makeList(300);
    installFooter();
    push(100, 0.2);
    EXPECT_EQ(loads, 1);
}

TEST_F(RefreshTest, WorksOnATableWhoseContentComesFromItsRows)
{
    // Twenty rows of 100 points make 2000 points of content, which a 2500-point push passes.
    auto table = makeTable(20);
    installHeader();
    installFooter();
    push(2500);
    EXPECT_EQ(loads, 1);
    Refresh::endFooterRefreshing(*table);
    // Back at the top after the load, so the pull reaches the header.
    list->setContentOffset({0, 0});
    pull(250);
    EXPECT_EQ(pulls, 1);
}

TEST_F(RefreshTest, CallsOnAListWithoutHeaderOrFooterDoNothing)
{
    makeList(1500, {64, 0, 0, 0});
    std::size_t subviews = list->subviews().size();
    EXPECT_FALSE(Refresh::hasHeader(*list));
    EXPECT_FALSE(Refresh::hasFooter(*list));
    EXPECT_FALSE(Refresh::isHeaderRefreshing(*list));
    EXPECT_FALSE(Refresh::isFooterRefreshing(*list));
    Refresh::endHeaderRefreshing(*list);
    Refresh::endFooterRefreshing(*list);
    Refresh::endFooterRefreshingWithNoMoreData(*list);
    Refresh::resetFooterNoMoreData(*list);
    EXPECT_EQ(list->contentInset(), (ui::EdgeInsets{64, 0, 0, 0}));
    EXPECT_EQ(list->subviews().size(), subviews);
}

TEST_F(RefreshTest, AReplacedHeaderNoLongerActs)
{
    makeList(2000);
    int oldPulls = 0;
    auto old = RefreshHeader::make([&] { ++oldPulls; });
    Refresh::setHeader(*list, old);
    installHeader();
    // Setting the header the list already has leaves one header among the subviews.
    Refresh::setHeader(*list, Refresh::header(*list));
    int headers = 0;
    for (auto& sub : list->subviews()) headers += std::dynamic_pointer_cast<RefreshHeader>(sub) ? 1 : 0;
    EXPECT_EQ(headers, 1);
    EXPECT_NE(Refresh::header(*list), old);
    EXPECT_EQ(old->superview(), nullptr);
    pull(250);
    EXPECT_EQ(pulls, 1);
    EXPECT_EQ(oldPulls, 0);
    EXPECT_FALSE(old->isRefreshing());

    Refresh::setFooter(*list, RefreshFooter::make([] {}));
    Refresh::setFooter(*list, nullptr);
    EXPECT_FALSE(Refresh::hasFooter(*list));
    EXPECT_DOUBLE_EQ(list->contentInset().bottom, 0) << "the footer gives its room back";
}

TEST_F(RefreshTest, TheFooterFollowsTheEndOfTheContentWhenRowsArriveWithoutAScroll)
{
    auto table = makeTable(0);
    installFooter();
    auto footer = Refresh::footer(*list);
    // With no rows the content is 0 points high, so the footer sits at 0. It follows to 12 × 100 =
    // 1200, then back to 3 × 100 = 300.
    EXPECT_DOUBLE_EQ(footer->frame().y(), 0);

    // The first page arrives and the list reloads in place: the footer goes below its rows,
    // not left behind them at the top.
    rows->rows = 12;
    table->reloadData();
    window->layoutIfNeeded();
    EXPECT_DOUBLE_EQ(footer->frame().y(), 1200);
    rows->rows = 3;
    table->reloadData();
    window->layoutIfNeeded();
    EXPECT_DOUBLE_EQ(footer->frame().y(), 300);
}
