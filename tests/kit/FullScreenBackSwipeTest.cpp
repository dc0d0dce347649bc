/*
 * Drives a navigation stack with a full-screen back swipe installed and checks, through simulated
 * touches on the 375-point-wide window, when a rightward drag starting anywhere on the top screen
 * pops it and when the screen snaps back. The fixture pushes one screen at a time onto a fresh
 * root and hands back only a weak reference, so a test can see the popped screen freed, then reads
 * the stack depth. Each test lets the clock run after the finger lifts so the pop or snap-back
 * finishes before anything is checked.
 */
#include "KitTestSupport.h"

#include "platform/kit/Carousel.h"
#include "platform/kit/FullScreenBackSwipe.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/ScrollView.h"
#include "platform/ui/TouchSimulator.h"

#include <memory>

using kit::FullScreenBackSwipe;

namespace {

// Carousel data source with five items; it returns the view offered for reuse when there is one
// and otherwise makes a new view the size of the carousel.
class Items : public kit::CarouselDataSource {
public:
    int numberOfItemsInCarousel(kit::Carousel&) override { return 5; }
    std::shared_ptr<ui::View> carouselViewForItem(kit::Carousel& c, int, std::shared_ptr<ui::View> reusing) override
    {
        return reusing ? reusing : std::make_shared<ui::View>(c.bounds());
    }
};

class FullScreenBackSwipeTest : public KitTest {
protected:
    void SetUp() override
    {
        KitTest::SetUp();
        root = std::make_shared<ui::ViewController>();
        navigation = std::make_shared<ui::NavigationController>(root);
        window->setRootViewController(navigation);
        window->layoutIfNeeded();
        // Installed once per stack here; a second install hands back this same object, as the last
        // test checks.
        FullScreenBackSwipe::install(*navigation);
    }
    // Pushes without animation, then runs one second of clock and lays out so the new screen fills
    // the window before a drag starts. The returned weak pointer leaves the navigation controller
    // as the only owner, so it expires once the screen is popped.
    std::weak_ptr<ui::ViewController> pushScreen()
    {
        auto screen = std::make_shared<ui::ViewController>();
        navigation->pushViewController(screen, false);
        advance(1);
        window->layoutIfNeeded();
        return screen;
    }
    double width() const { return window->bounds().width(); }
    std::size_t depth() const { return navigation->viewControllers().size(); }

    std::shared_ptr<ui::ViewController> root;
    std::shared_ptr<ui::NavigationController> navigation;
};

} // namespace

TEST_F(FullScreenBackSwipeTest, ADragFromTheMiddlePopsPastAThirdOrWithAFlickAndSnapsBackOtherwise)
{
    struct Case {
        const char* name;
        double fraction; // of the width, to the right
        double dy;
        double duration; // of the drag
        double hold;     // seconds held still before lifting (no flick)
        bool pops;
    };
    // With a width of 375 a third is 125 points: 0.4 moves 150 and pops, 0.25 moves about 94 and
    // snaps back, and 0.15 moves about 56 in 0.05 s with no hold, roughly 1100 points a second,
    // which pops as a flick. The downward case goes 75 right but 300 down, so it does not pop.
    const Case cases[] = {
        {"past a third", 0.4, 0, 0.15, 0.3, true},
        {"short of a third", 0.25, 0, 0.15, 0.3, false},
        {"short but flicked", 0.15, 0, 0.05, 0, true},
        {"far and fast", 0.6, 0, 0.1, 0, true},
        {"past a third, slightly slanted", 0.45, 40, 0.15, 0.3, true},
        {"leftwards", -0.5, 0, 0.15, 0.3, false},
        {"mostly downwards", 0.2, 300, 0.15, 0.3, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto screen = pushScreen();
        ASSERT_EQ(depth(), 2u);
        ui::TouchSimulator finger(*window);
        ui::Point from{150, 300};
        finger.drag(from, {from.x + c.fraction * width(), from.y + c.dy}, c.duration, 10, c.hold);
        advance(1);
        EXPECT_EQ(depth(), c.pops ? 1u : 2u);
        EXPECT_FALSE(navigation->isInteractivePopRunning());
        EXPECT_FALSE(navigation->isTransitioning());
        if (c.pops) {
            EXPECT_TRUE(screen.expired()) << "a popped screen is released";
        } else if (auto kept = screen.lock()) {
            EXPECT_EQ(kept->view()->frame(), window->bounds()) << "snapped back into place";
        }
        // Popping to the root without animation leaves depth 1, so the next case's push starts
        // again from depth 2.
        navigation->popToRootViewController(false);
        advance(1);
    }
}

TEST_F(FullScreenBackSwipeTest, TheTopScreenFollowsTheFinger)
{
    auto screen = pushScreen();
    ui::TouchSimulator finger(*window);
    finger.down({100, 300});
    for (int x = 110; x <= 200; x += 10) {
        ui::TouchSimulator::wait(0.02);
        finger.move({double(x), 300});
    }
    EXPECT_TRUE(navigation->isInteractivePopRunning());
    // The finger went 100 points; the slack before a drag starts is taken out.
    EXPECT_NEAR(screen.lock()->view()->frame().x(), 100, 1e-6);
    // 100 of 375 points is short of a third, so lifting after this 0.3 s hold snaps the screen
    // back.
    ui::TouchSimulator::wait(0.3);
    finger.up({200, 300});
    advance(1);
    EXPECT_EQ(depth(), 2u);
}

TEST_F(FullScreenBackSwipeTest, AFlickBackToTheLeftKeepsTheScreenEvenPastAThird)
{
    auto screen = pushScreen();
    ui::TouchSimulator finger(*window);
    finger.down({50, 300});
    for (int x = 70; x <= 310; x += 20) {
        ui::TouchSimulator::wait(0.02);
        finger.move({double(x), 300});
    }
    ui::TouchSimulator::wait(0.2);
    // After 260 points to the right, well past a third, the finger goes 40 points back left in
    // 0.03 s. That leftward speed at release keeps the screen, although it still rests 200 points
    // out.
    for (int x = 290; x >= 250; x -= 20) {
        ui::TouchSimulator::wait(0.01);
        finger.move({double(x), 300});
    }
    finger.up({250, 300});
    advance(1);
    EXPECT_EQ(depth(), 2u);
    EXPECT_FALSE(screen.expired());
}

TEST_F(FullScreenBackSwipeTest, TheRootOfAStackCannotBeSwipedAway)
{
    ui::TouchSimulator finger(*window);
    finger.drag({100, 300}, {350, 300}, 0.15);
    advance(1);
    EXPECT_EQ(depth(), 1u);
    EXPECT_EQ(root->view()->frame(), window->bounds());
}

TEST_F(FullScreenBackSwipeTest, ScrollViewsAndCarouselsKeepTheirOwnDrags)
{
    auto screen = pushScreen().lock();
    // The list is 300 points tall over 3000 of content. The strip holds four 375-point pages and
    // starts on the second, so it can still move left. The carousel below them shows the five
    // Items.
    auto list = std::make_shared<ui::ScrollView>(ui::Rect{0, 0, 375, 300});
    list->setContentSize({375, 3000});
    auto strip = std::make_shared<ui::ScrollView>(ui::Rect{0, 300, 375, 100});
    strip->setContentSize({375 * 4, 100});
    strip->setContentOffset({375, 0});
    auto items = std::make_shared<Items>();
    auto carousel = std::make_shared<kit::Carousel>(ui::Rect{0, 420, 375, 200});
    carousel->setDataSource(items);
    screen->view()->addSubview(list);
    screen->view()->addSubview(strip);
    screen->view()->addSubview(carousel);
    window->layoutIfNeeded();
    ui::TouchSimulator finger(*window);

    finger.drag({150, 250}, {170, 50}, 0.2, 10, 0.3);
    EXPECT_GT(list->contentOffset().y, 100) << "a vertical drag scrolls the list";

    finger.drag({100, 350}, {300, 350}, 0.2, 10, 0.3);
    advance(1);
    EXPECT_LT(strip->contentOffset().x, 375) << "a strip that can still scroll left takes the drag";

    finger.drag({100, 500}, {300, 500}, 0.2, 10, 0.3);
    advance(1);
    EXPECT_EQ(carousel->currentItemIndex(), 4) << "the carousel turns back one item";

    EXPECT_EQ(depth(), 2u);
}

TEST_F(FullScreenBackSwipeTest, TheNavigationBarStaysHiddenWhenAsked)
{
    EXPECT_FALSE(FullScreenBackSwipe::of(*navigation)->navigationBarStaysHidden());
    FullScreenBackSwipe::setNavigationBarStaysHidden(*navigation, true);
    EXPECT_TRUE(navigation->isNavigationBarHidden());
    EXPECT_EQ(FullScreenBackSwipe::install(*navigation), FullScreenBackSwipe::of(*navigation)) << "one swipe per stack";

    pushScreen();
    ui::TouchSimulator finger(*window);
    finger.drag({100, 300}, {300, 300}, 0.15, 10, 0.3);
    advance(1);
    EXPECT_EQ(depth(), 1u);
    EXPECT_TRUE(navigation->isNavigationBarHidden());
}
