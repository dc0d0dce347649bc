/*
 * Tests ScrollView dragging, flinging, bouncing, paging, animated offset changes, nested
 * scrolling, run-loop tracking mode and pinch zooming. Touches come from TouchSimulator on a key
 * window, and time passes through TouchSimulator::wait. A shared Recorder delegate logs offsets
 * and lifecycle event names, so tests can assert the exact order of callbacks.
 */
#include "UiTestSupport.h"

#include "platform/foundation/Timer.h"
#include "platform/ui/PanGestureRecognizer.h"
#include "platform/ui/ScrollView.h"
#include "platform/ui/TouchSimulator.h"
#include "platform/ui/Window.h"

#include <cmath>
#include <string>
#include <vector>

using namespace ui;

namespace {

// Keeps every didScroll offset and the names of lifecycle callbacks in arrival order. `zoomed` is
// the view it hands back for zooming.
class Recorder : public ScrollViewDelegate {
public:
    void scrollViewDidScroll(ScrollView& s) override { offsets.push_back(s.contentOffset()); }
    void scrollViewDidEndDecelerating(ScrollView&) override { events.push_back("endDecelerating"); }
    void scrollViewDidEndScrollingAnimation(ScrollView&) override { events.push_back("endAnimation"); }
    void scrollViewWillBeginDragging(ScrollView&) override { events.push_back("beginDragging"); }
    void scrollViewDidEndDragging(ScrollView&, bool decelerate) override
    {
        // The "+" suffix marks a drag end that will go on to decelerate.
        events.push_back(decelerate ? "endDragging+" : "endDragging");
    }
    std::shared_ptr<View> viewForZoomingInScrollView(ScrollView&) override { return zoomed; }

    std::vector<Point> offsets;
    std::vector<std::string> events;
    std::shared_ptr<View> zoomed;
};

class ScrollViewTest : public UiTest {
protected:
    void SetUp() override
    {
        UiTest::SetUp();
        window = std::make_shared<Window>();
        window->makeKeyAndVisible();
        recorder = std::make_shared<Recorder>();
    }
    // Every scroll view built here shares the fixture's Recorder as delegate, so each test sees
    // one combined event log.
    std::shared_ptr<ScrollView> addScrollView(Rect frame, Size content)
    {
        auto s = std::make_shared<ScrollView>(frame);
        s->setContentSize(content);
        s->setDelegate(recorder);
        window->addSubview(s);
        return s;
    }
    std::shared_ptr<Window> window;
    std::shared_ptr<Recorder> recorder;
};

} // namespace

TEST_F(ScrollViewTest, DragFollowsTheFingerAndAFlingDeceleratesToRest)
{
    auto list = addScrollView({0, 0, 375, 667}, {375, 5000});
    TouchSimulator finger(*window);
    finger.drag({200, 500}, {200, 300}, 0.2, 10, 0.2);
    // The finger's slack before the drag was recognized does not move the content.
    const double kDragged = 200 - PanGestureRecognizer::kHysteresis;
    EXPECT_NEAR(list->contentOffset().y, kDragged, 1e-6) << "a slow release stays where the finger left it";
    EXPECT_EQ(recorder->events, (std::vector<std::string>{"beginDragging", "endDragging"}));

    recorder->events.clear();
    // The same 200 points in 0.1 s over 5 steps is a fling, leaving the view decelerating after
    // the lift.
    finger.drag({200, 500}, {200, 300}, 0.1, 5);
    double released = list->contentOffset().y;
    EXPECT_TRUE(list->isDecelerating());
    // Five simulated seconds let the deceleration run out, and endDecelerating must be the last
    // event.
    TouchSimulator::wait(5.0);
    EXPECT_FALSE(list->isDecelerating());
    EXPECT_GT(list->contentOffset().y, released + 100) << "the fling carries on after the finger lifts";
    EXPECT_EQ(recorder->events.back(), "endDecelerating");
}

TEST_F(ScrollViewTest, PullPastTheTopBouncesBackToRestAtMinusTheInset)
{
    auto list = addScrollView({0, 0, 375, 667}, {375, 2000});
    list->setContentInset({225, 0, 0, 0});
    EXPECT_DOUBLE_EQ(list->contentOffset().y, -225) << "a view at rest moves to rest at the new top inset";
    TouchSimulator finger(*window);
    finger.down({100, 100});
    // Ten 30-point moves, 0.02 s apart, pull the finger 300 points down from the rest position at
    // -225.
    for (int i = 1; i <= 10; ++i) {
        TouchSimulator::wait(0.02);
        finger.move({100, 100 + 30.0 * i});
    }
    // Together with the next check, the offset lands between -275 and -515. It overshoots the top,
    // yet by less than the finger's travel.
    EXPECT_LT(list->contentOffset().y, -225 - 50) << "a pull goes below -inset.top";
    EXPECT_GT(list->contentOffset().y, -225 - 290) << "with resistance";
    list->setContentOffset({0, -300});
    EXPECT_DOUBLE_EQ(list->contentOffset().y, -300) << "setting the offset during a drag takes effect";
    finger.up({100, 400});
    // Two seconds after the lift are enough for the bounce to settle exactly at -inset.top.
    TouchSimulator::wait(2.0);
    EXPECT_DOUBLE_EQ(list->contentOffset().y, -225);
}

TEST_F(ScrollViewTest, PagingSwipeStopsOnTheNextPageAndEndsDecelerating)
{
    // Four pages wide and zero high, so only horizontal motion is possible.
    auto pager = addScrollView({0, 0, 375, 600}, {375 * 4, 0});
    pager->setPagingEnabled(true);
    TouchSimulator finger(*window);
    // A quick 100-point flick, well under half the 375-point page, must still settle on page one
    // at x 375.
    finger.drag({300, 300}, {200, 300}, 0.1, 5);
    TouchSimulator::wait(1.0);
    EXPECT_DOUBLE_EQ(pager->contentOffset().x, 375);
    EXPECT_DOUBLE_EQ(pager->contentOffset().y, 0) << "no content height: no vertical motion";
    EXPECT_EQ(recorder->events.back(), "endDecelerating");

    finger.drag({100, 300}, {300, 300}, 0.1, 5);  // back
    TouchSimulator::wait(1.0);
    EXPECT_DOUBLE_EQ(pager->contentOffset().x, 0);
    // Dragging right from page zero overshoots the left edge, and paging brings it back to 0.
    finger.drag({100, 300}, {300, 300}, 0.1, 5);  // past the first page: bounces back
    TouchSimulator::wait(1.0);
    EXPECT_DOUBLE_EQ(pager->contentOffset().x, 0);
}

TEST_F(ScrollViewTest, AnimatedOffsetChangeScrollsEachStepThenEnds)
{
    auto pager = addScrollView({0, 0, 375, 600}, {375 * 4, 0});
    // An animated change leaves the offset where it is at first, and the clock then carries it to
    // 750.
    pager->setContentOffset({750, 0}, true);
    EXPECT_DOUBLE_EQ(pager->contentOffset().x, 0);
    TouchSimulator::wait(ScrollView::kAnimationDuration + 0.05);
    EXPECT_DOUBLE_EQ(pager->contentOffset().x, 750);
    // At least ten didScroll calls, including one between 300 and 450, show the animation passed
    // through intermediate steps.
    EXPECT_GE(recorder->offsets.size(), 10u);
    bool passedPageOne = false;
    for (auto& o : recorder->offsets) passedPageOne |= o.x > 300 && o.x < 450;
    EXPECT_TRUE(passedPageOne);
    EXPECT_EQ(recorder->events, std::vector<std::string>{"endAnimation"});
    recorder->events.clear();
    // Asking to animate to the current offset must produce no events.
    pager->setContentOffset({750, 0}, true);
    TouchSimulator::wait(1);
    EXPECT_TRUE(recorder->events.empty()) << "an animation to where it is does nothing";
}

TEST_F(ScrollViewTest, NestedDragGoesToTheScrollViewOfItsDirection)
{
    // A horizontal pager holds a vertical list of the same frame, so each touch lands on both.
    auto pager = addScrollView({0, 0, 375, 667}, {375 * 4, 0});
    pager->setPagingEnabled(true);
    auto list = std::make_shared<ScrollView>(Rect{0, 0, 375, 667});
    list->setContentSize({375, 3000});
    pager->addSubview(list);
    TouchSimulator finger(*window);
    finger.drag({200, 500}, {200, 300}, 0.2, 10, 0.2);
    const double kDragged = 200 - PanGestureRecognizer::kHysteresis;
    EXPECT_NEAR(list->contentOffset().y, kDragged, 1e-6);
    EXPECT_DOUBLE_EQ(pager->contentOffset().x, 0);
    // Mostly horizontal motion (200 left, 10 down) must page the pager and leave the list's offset
    // alone.
    finger.drag({300, 300}, {100, 310}, 0.1, 5);
    TouchSimulator::wait(1.0);
    EXPECT_DOUBLE_EQ(pager->contentOffset().x, 375);
    EXPECT_NEAR(list->contentOffset().y, kDragged, 1e-6);
}

TEST_F(ScrollViewTest, DefaultModeTimersWaitWhileDraggingCommonModeOnesFire)
{
    addScrollView({0, 0, 375, 667}, {375, 5000});
    int defaultFired = 0, commonFired = 0;
    auto a = foundation::Timer::scheduled(0.1, true, [&](foundation::Timer&) { ++defaultFired; });
    auto b = foundation::Timer::scheduled(0.1, true, [&](foundation::Timer&) { ++commonFired; },
                                          foundation::RunLoopMode::Common);
    TouchSimulator finger(*window);
    finger.down({100, 500});
    // A 20-point move starts a drag, and the main run loop must switch to Tracking mode.
    finger.move({100, 480});
    EXPECT_EQ(foundation::RunLoop::main().currentMode(), foundation::RunLoopMode::Tracking);
    TouchSimulator::wait(1.0);
    // Over one second at a 0.1 s interval, the default-mode timer stays silent while the
    // common-mode one fires about ten times; nine are allowed.
    EXPECT_EQ(defaultFired, 0);
    EXPECT_GE(commonFired, 9);
    finger.up({100, 480});
    EXPECT_EQ(foundation::RunLoop::main().currentMode(), foundation::RunLoopMode::Default);
    // Both timers repeat, so they are invalidated before the counters they capture by reference go
    // out of scope.
    a->invalidate();
    b->invalidate();
}

TEST_F(ScrollViewTest, PinchZoomsTheDelegatesViewWithinLimits)
{
    auto zoomer = addScrollView({0, 0, 375, 667}, {375, 667});
    zoomer->setMinimumZoomScale(1.0);
    zoomer->setMaximumZoomScale(2.0);
    recorder->zoomed = View::make(Rect{0, 0, 375, 667});
    zoomer->addSubview(recorder->zoomed);
    TouchSimulator finger(*window);
    // Spreading from 100 to 300 asks for 3x, which is clamped to the maximum of 2. Content and
    // zoomed view then double to 750x1334.
    finger.pinch({187, 333}, 100, 300);
    EXPECT_DOUBLE_EQ(zoomer->zoomScale(), 2.0);
    EXPECT_EQ(zoomer->contentSize(), (Size{750, 1334}));
    EXPECT_EQ(recorder->zoomed->frame(), (Rect{0, 0, 750, 1334}));
    // Closing from 300 to 50 would be 1/6, which is clamped to the minimum of 1.
    finger.pinch({187, 333}, 300, 50);
    EXPECT_DOUBLE_EQ(zoomer->zoomScale(), 1.0);
}

TEST_F(ScrollViewTest, ReleasingAScrollViewMidFlingStopsItsTimer)
{
    std::weak_ptr<ScrollView> weak;
    {
        auto list = addScrollView({0, 0, 375, 667}, {375, 5000});
        weak = list;
        TouchSimulator finger(*window);
        finger.drag({200, 500}, {200, 300}, 0.1, 5);
        // Removed while the fling is still running, so the last strong reference goes at the end
        // of the block.
        list->removeFromSuperview();
    }
    EXPECT_TRUE(weak.expired());
    // Passes only when nextDeadline() is negative, which the test takes to mean no timer is left
    // on the main run loop.
    EXPECT_EQ(foundation::RunLoop::main().nextDeadline() < 0 ? 0 : 1, 0);
}
