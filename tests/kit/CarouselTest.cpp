/*
 * Runs kit::Carousel in its Rotary type with paging on. Banner is both data source and delegate:
 * it creates or reuses image views tagged with their item index and records fills, reuses,
 * current-index changes and selections. makeCarousel places a carousel in the window and lays it
 * out. The tests then move it with scrollToItem plus advance, with TouchSimulator drags and taps,
 * or with reloadData, and check the current index, scroll offset, loaded views and reported
 * changes. One test calls CarouselLayout::place directly to check where the side items sit.
 */
#include "KitTestSupport.h"

#include "platform/kit/Carousel.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/ScrollView.h"
#include "platform/ui/TouchSimulator.h"

#include <cmath>
#include <vector>

using kit::Carousel;

namespace {

// A banner-like owner: image views over the carousel's bounds, tagged with their item.
class Banner : public kit::CarouselDataSource, public kit::CarouselDelegate {
public:
    explicit Banner(int items) : count(items) {}

    int numberOfItemsInCarousel(Carousel&) override { return count; }
    // A non-null reusing is a view handed back for another item; it is retagged with the new
    // index, and filled counts every call whether or not it reuses.
    std::shared_ptr<ui::View> carouselViewForItem(Carousel& carousel, int index, std::shared_ptr<ui::View> reusing) override
    {
        if (reusing) ++reused;
        auto view = reusing ? reusing : std::make_shared<ui::ImageView>(carousel.bounds());
        view->setTag(index);
        ++filled;
        return view;
    }
    // One entry is pushed per change, so a scroll that passes several items leaves one entry for
    // each.
    void carouselCurrentItemIndexDidChange(Carousel& carousel) override { changes.push_back(carousel.currentItemIndex()); }
    void carouselDidSelectItem(Carousel&, int index) override { selected.push_back(index); }

    int count;
    int filled = 0;
    int reused = 0;
    std::vector<int> changes;
    std::vector<int> selected;
};

class CarouselTest : public KitTest {
protected:
    // Replaces banner and carousel on each call; the layout pass makes the carousel ask for its
    // item views before any test reads the counts.
    std::shared_ptr<Carousel> makeCarousel(int count, ui::Rect frame = {0, 100, 375, 225})
    {
        banner = std::make_shared<Banner>(count);
        carousel = std::make_shared<Carousel>(frame);
        carousel->setType(kit::CarouselType::Rotary);
        carousel->setPagingEnabled(true);
        carousel->setDataSource(banner);
        carousel->setDelegate(banner);
        window->addSubview(carousel);
        window->layoutIfNeeded();
        return carousel;
    }
    // Where the carousel's middle lies in the window.
    ui::Point middle() const { return carousel->convertPointTo(carousel->bounds().center(), nullptr); }

    std::shared_ptr<Banner> banner;
    std::shared_ptr<Carousel> carousel;
};

} // namespace

TEST_F(CarouselTest, ShowsTheFirstItemInFrontAndLoadsOnlyItemsNearIt)
{
    makeCarousel(20);
    EXPECT_EQ(carousel->numberOfItems(), 20);
    EXPECT_EQ(carousel->currentItemIndex(), 0);
    ASSERT_NE(carousel->currentItemView(), nullptr);
    EXPECT_EQ(carousel->currentItemView()->tag(), 0);
    // Only the front item and two on each side are filled, wrapping round the end, so item 19 has
    // a view and item 10 does not.
    EXPECT_EQ(banner->filled, 5) << "items 18, 19, 0, 1, 2";
    EXPECT_NE(carousel->itemViewAtIndex(19), nullptr);
    EXPECT_EQ(carousel->itemViewAtIndex(10), nullptr);
    // The front item is on top, full size, in the middle.
    auto front = carousel->currentItemView();
    // In the carousel's coordinates the front view starts at x 0 and spans the full 375 points, so
    // it is neither scaled nor shifted.
    ui::Rect shown = front->convertRectTo(front->bounds(), carousel.get());
    EXPECT_NEAR(shown.x(), 0, 1e-6);
    EXPECT_NEAR(shown.width(), 375, 1e-6);
}

TEST_F(CarouselTest, SidesAreSmallerAndFurtherOutOnBothSides)
{
    for (int count : {3, 5, 20}) {
        SCOPED_TRACE(count);
        // Offsets of +1, -1 and 0 at a width of 375, for 3, 5 and 20 items; the sides must shrink,
        // mirror each other in dx and sit deeper than the front.
        auto next = kit::CarouselLayout::place(kit::CarouselType::Rotary, 1, 375, count);
        auto previous = kit::CarouselLayout::place(kit::CarouselType::Rotary, -1, 375, count);
        auto front = kit::CarouselLayout::place(kit::CarouselType::Rotary, 0, 375, count);
        EXPECT_DOUBLE_EQ(front.scale, 1);
        EXPECT_DOUBLE_EQ(front.dx, 0);
        EXPECT_LT(next.scale, 1);
        EXPECT_GT(next.dx, 0);
        EXPECT_NEAR(previous.dx, -next.dx, 1e-9);
        EXPECT_GT(next.depth, front.depth);
    }
}

TEST_F(CarouselTest, AnAnimatedScrollFromTheLastItemWrapsForwardToTheFirst)
{
    makeCarousel(4);
    carousel->setCurrentItemIndex(3);
    banner->changes.clear();
    carousel->scrollToItem(0, true);
    advance(Carousel::kScrollDuration / 2);
    // With 4 items, going from 3 to 0 forwards is one step, so midway the offset lies between 3
    // and 4; at the end it wraps to 0.
    EXPECT_GT(carousel->scrollOffset(), 3.0) << "the short way round from 3 to 0 is forwards";
    advance(Carousel::kScrollDuration);
    EXPECT_EQ(carousel->currentItemIndex(), 0);
    EXPECT_DOUBLE_EQ(carousel->scrollOffset(), 0.0);
    // Only the arrival at 0 is reported, not the passage through the wrap.
    EXPECT_EQ(banner->changes, std::vector<int>({0}));
}

TEST_F(CarouselTest, AScrollReportsEveryItemItPassesAndScrollingToTheCurrentItemMovesNothing)
{
    makeCarousel(5);
    banner->changes.clear();
    carousel->scrollToItem(2, true);
    advance(1);
    // A scroll from 0 to 2 reports item 1 and then item 2.
    EXPECT_EQ(banner->changes, std::vector<int>({1, 2}));

    banner->changes.clear();
    carousel->scrollToItem(2, true);
    // Scrolling to the item already in front does not start a scroll.
    EXPECT_FALSE(carousel->isScrolling());
    advance(1);
    EXPECT_TRUE(banner->changes.empty());

    // With one item, the timer's tick to that item again changes nothing.
    makeCarousel(1);
    banner->changes.clear();
    carousel->scrollToItem(0, true);
    advance(1);
    EXPECT_EQ(carousel->currentItemIndex(), 0);
    EXPECT_TRUE(banner->changes.empty());
}

TEST_F(CarouselTest, ADragTurnsByOneItemInItsDirectionAndWraps)
{
    struct Case {
        const char* name;
        double dx;          // finger movement
        double hold;        // seconds held still before lifting (takes the flick out)
        int expected;
    };
    // Going by the case names, a slow drag turns once it passes a fifth of the width (75 points)
    // and snaps back otherwise. A drag over one and a half items still turns only one, and a short
    // flick with no hold turns as well.
    const Case cases[] = {
        {"left past a fifth", -120, 0.3, 1},
        {"left across one and a half items", -560, 0.3, 1},
        {"right from the first wraps to the last", 120, 0.3, 4},
        {"short slow drag snaps back", -40, 0.3, 0},
        {"short quick flick turns", -40, 0, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        makeCarousel(5);
        ui::TouchSimulator finger(*window);
        ui::Point from = middle();
        finger.drag(from, {from.x + c.dx, from.y}, 0.1, 10, c.hold);
        // One simulated second lets the snap finish before the index and offset are read.
        advance(1);
        EXPECT_EQ(carousel->currentItemIndex(), c.expected);
        EXPECT_DOUBLE_EQ(carousel->scrollOffset(), double(c.expected));
        EXPECT_FALSE(carousel->isDragging());
    }
}

TEST_F(CarouselTest, ATapSelectsTheItemInFront)
{
    makeCarousel(5);
    carousel->setCurrentItemIndex(3);
    ui::TouchSimulator finger(*window);
    // A tap on the middle selects the front item and does not turn the carousel.
    finger.tap(middle());
    EXPECT_EQ(banner->selected, std::vector<int>({3}));
    EXPECT_EQ(carousel->currentItemIndex(), 3);
}

TEST_F(CarouselTest, AVerticalDragScrollsTheListAroundTheCarousel)
{
    // The carousel sits inside a vertical scroll view; a drag mostly upwards (20 left, 150 up)
    // must move the list and leave the carousel at item 0.
    auto list = std::make_shared<ui::ScrollView>(window->bounds());
    list->setContentSize({375, 2000});
    window->addSubview(list);
    banner = std::make_shared<Banner>(5);
    carousel = std::make_shared<Carousel>(ui::Rect{0, 100, 375, 225});
    carousel->setDataSource(banner);
    list->addSubview(carousel);
    window->layoutIfNeeded();

    ui::TouchSimulator finger(*window);
    ui::Point from = middle();
    finger.drag(from, {from.x - 20, from.y - 150}, 0.2, 10, 0.3);
    EXPECT_GT(list->contentOffset().y, 100);
    EXPECT_EQ(carousel->currentItemIndex(), 0);
}

TEST_F(CarouselTest, ATransformTheAppGivesTheCurrentItemViewStaysThroughRelayout)
{
    makeCarousel(4);
    auto front = carousel->currentItemView();
    // A transform the app sets on the front view must survive the frame change, with the view
    // still centred at half the new height of 300.
    front->setTransform(ui::AffineTransform::scale(1.333, 1.333));
    // The banner stretches as the list is pulled: the carousel grows with it.
    carousel->setFrame({0, 25, 375, 300});
    window->layoutIfNeeded();
    EXPECT_EQ(carousel->currentItemView(), front);
    EXPECT_EQ(front->transform(), ui::AffineTransform::scale(1.333, 1.333));
    ui::Point centre = front->convertPointTo(front->bounds().center(), carousel.get());
    EXPECT_NEAR(centre.y, 150, 1e-6) << "the front item stays centred in the grown carousel";
}

TEST_F(CarouselTest, AReloadKeepsTheCurrentItemWithoutReportingAndClampsWhenItemsGo)
{
    makeCarousel(5);
    carousel->setCurrentItemIndex(3);
    banner->changes.clear();
    int filledBefore = banner->filled;
    // A reload at the same count keeps item 3 without reporting it and refills all five loaded
    // views.
    carousel->reloadData();
    EXPECT_EQ(carousel->currentItemIndex(), 3);
    EXPECT_TRUE(banner->changes.empty());
    EXPECT_EQ(banner->filled, filledBefore + 5) << "every item view is filled again";

    banner->count = 2;
    // Two items clamp index 3 to 1 and report it; no items give index -1 and no current view.
    carousel->reloadData();
    EXPECT_EQ(carousel->currentItemIndex(), 1);
    EXPECT_EQ(banner->changes, std::vector<int>({1}));

    banner->count = 0;
    carousel->reloadData();
    EXPECT_EQ(carousel->currentItemIndex(), -1);
    EXPECT_EQ(carousel->currentItemView(), nullptr);
}

TEST_F(CarouselTest, ViewsOfItemsOutOfReachAreOfferedForReuse)
{
    makeCarousel(20);
    // Jumping to item 4 leaves earlier views out of reach, and those are offered back for reuse.
    // Ten single steps then bring it to 14 with at most six views held.
    carousel->setCurrentItemIndex(4);
    EXPECT_EQ(carousel->currentItemView()->tag(), 4);
    EXPECT_GT(banner->reused, 0);
    for (int step = 0; step < 10; ++step) {
        carousel->scrollToItem(carousel->currentItemIndex() + 1, true);
        advance(1);
    }
    EXPECT_EQ(carousel->currentItemIndex(), 14);
    EXPECT_EQ(carousel->currentItemView()->tag(), 14);
    EXPECT_LE(carousel->subviews().size(), 6u) << "only the items near the front hold views";
}

TEST_F(CarouselTest, TheCarouselTakesNoDragWithOneItem)
{
    makeCarousel(1);
    ui::TouchSimulator finger(*window);
    ui::Point from = middle();
    // With one item, a drag of 200 points starts no scroll.
    finger.drag(from, {from.x - 200, from.y}, 0.1, 10, 0.3);
    EXPECT_FALSE(carousel->isScrolling());
    EXPECT_EQ(carousel->currentItemIndex(), 0);
}
