/*
 * Drives the home tab end to end against the local content server on the manual clock.
 * HomeScreenTest opens the tab itself, so the first test can see the tab before the home page
 * answers. HomeScreenFilledTest builds on HomePageTest, which has already waited for the answer.
 * The filled tests check the grid's four sections, the layout, the banner's timer and stretch, the
 * navigation view's fade and pushes from the root. They read the expected comics from the server's
 * catalogue rather than from fixed values.
 */
#include "HomeTestSupport.h"

#include "comics/LKClassificationCell.h"
#include "comics/LKHomeHeaderView.h"
#include "comics/LKNomalCell.h"
#include "comics/LKSearchViewController.h"
#include "platform/foundation/Sandbox.h"

#include <algorithm>
#include <cmath>

using hometest::HomePageTest;
using hometest::HomeScreenTest;

namespace {

constexpr double kBanner = 225; // 0.6 of the 375-point screen

// Adds only access to the catalogue the server answered with, so that expectations come from the
// same data the screen was given.
class HomeScreenFilledTest : public HomePageTest {
protected:
    const contentserver::Catalogue& catalogue() const { return server.catalogue(); }
};

} // namespace

TEST_F(HomeScreenTest, UntilTheAnswerTheTabShowsOnlyTheSpinnerThenEmbedsTheContentOnce)
{
    // The answer is held back so the tab can be seen before it.
    server.setFault("/api/mh/getCartoonHomePage.php", {.delaySeconds = 0.3});
    // openHome runs one turn of the clock; the answer is still 0.3 seconds away, so what follows
    // sees the screen before any content.
    openHome();
    // The captured log must already hold the sandbox home directory, written while the tab opened.
    EXPECT_TRUE(log->contains("根目录  " + foundation::Sandbox::home().string()));
    EXPECT_EQ(kit::ProgressHUD::shared()->kind(), kit::HUDKind::Spinner);
    ASSERT_NE(root->HomeContent(), nullptr);
    // The content controller exists before the answer, but its view has not been loaded yet.
    EXPECT_FALSE(root->HomeContent()->isViewLoaded());
    EXPECT_DOUBLE_EQ(root->navigationView()->backgroundColor().alpha(), 0.0);

    // After the wait and settle, the content has been embedded, so its view fills the root's
    // bounds and lies above the root's own subviews.
    waitForHomePage();
    EXPECT_FALSE(kit::ProgressHUD::shared()->isVisible());
    EXPECT_EQ(root->childViewControllers().size(), 1u);
    EXPECT_EQ(content().view()->frame(), root->view()->bounds());
    EXPECT_EQ(root->view()->subviews().back(), content().view()) << "on top of the root's own views";

    // The network answered the home page: a network change does not ask for it again.
    auto first = content().HomePageModel();
    // The request count is taken before the status change, so an equal count afterwards proves no
    // second request was sent.
    int before = server.requestCount("/api/mh/getCartoonHomePage.php");
    // A change of reachability is forced; the model object must stay the same one, not a reloaded
    // copy.
    net::ReachabilityMonitor::shared().forceStatus(net::ReachabilityStatus::ReachableViaWWAN);
    settle();
    EXPECT_EQ(content().HomePageModel(), first);
    EXPECT_EQ(server.requestCount("/api/mh/getCartoonHomePage.php"), before);
}

TEST_F(HomeScreenFilledTest, FillsItsFourSectionsFromTheAnswer)
{
    // Four sections: the three comic lists and the categories.
    ASSERT_EQ(grid().numberOfSections(), 4);
    // Sections 0 to 2 take boutique, ranking(1) and newest from the catalogue, in that order.
    std::vector<const contentserver::Comic*> sections[] = {catalogue().boutique(), catalogue().ranking(1),
                                                           catalogue().newest()};
    for (int s = 0; s < 3; ++s) {
        // Each expected list is cut to kHomeSectionSize, because the grid shows at most that many
        // items per section even when the catalogue holds more.
        sections[s].resize(std::min(sections[s].size(), contentserver::Catalogue::kHomeSectionSize));
        ASSERT_EQ(grid().numberOfItemsInSection(s), static_cast<int>(sections[s].size())) << "section " << s;
    }
    // The categories section is not cut; it shows every category.
    EXPECT_EQ(grid().numberOfItemsInSection(3), static_cast<int>(catalogue().categories().size()));

    // The featured section is on screen under the banner: its cells show the server's comics.
    for (int i = 0; i < 3; ++i) {
        // The first three featured cells are on screen without scrolling, so
        // cellForItemAtIndexPath returns them.
        auto cell = std::dynamic_pointer_cast<LKNomalCell>(grid().cellForItemAtIndexPath({0, i}));
        ASSERT_NE(cell, nullptr);
        EXPECT_EQ(cell->titleLabel()->text(), sections[0][static_cast<std::size_t>(i)]->name);
        // The cell's model carries the id as a string, so the server's numeric id is converted
        // before comparing.
        EXPECT_EQ(cell->comicModel()->comic_id(), std::to_string(sections[0][static_cast<std::size_t>(i)]->id));
    }
    ASSERT_NE(header(0), nullptr);
    EXPECT_EQ(header(0)->titleLabel()->text(), catalogue().boutiqueTitle());
    // The featured header has a visible more button; the categories header further down hides it.
    EXPECT_FALSE(header(0)->moreButton()->isHidden());

    // Lower down: the ranking and new headings, then the categories under "分类" without a link.
    scrollToItem({1, 0});
    ASSERT_NE(header(1), nullptr);
    EXPECT_EQ(header(1)->titleLabel()->text(), catalogue().rankingTitle());
    scrollToItem({2, 0});
    EXPECT_EQ(header(2)->titleLabel()->text(), catalogue().newTitle());
    scrollToItem({3, 0});
    ASSERT_NE(header(3), nullptr);
    EXPECT_EQ(header(3)->titleLabel()->text(), "分类");
    EXPECT_TRUE(header(3)->moreButton()->isHidden());
    auto category = std::dynamic_pointer_cast<LKClassificationCell>(grid().cellForItemAtIndexPath({3, 0}));
    ASSERT_NE(category, nullptr);
    EXPECT_EQ(category->titleLabel()->text(), catalogue().categories()[0].name);

    // The banner holds every banner of the answer.
    EXPECT_EQ(content().banner()->bannerArrM()->size(), catalogue().banners().size());
    // The content controller and its banner view must share one list object, not just equal
    // contents.
    EXPECT_EQ(content().bannerArrM(), content().banner()->bannerArrM()) << "the same list";
}

TEST_F(HomeScreenFilledTest, ThreeItemsFillARowUnderTheBannerInTheGridsTopInset)
{
    // Three items share 375 points minus 20 points of margins: (375 - 20) / 3 ≈ 118.33 points
    // each.
    double w = (375.0 - 20) / 3;
    EXPECT_DOUBLE_EQ(grid().contentInset().top, kBanner);
    // The grid starts scrolled up by the whole inset, so the banner that sits in the inset is
    // fully visible.
    EXPECT_DOUBLE_EQ(grid().contentOffset().y, -kBanner);
    EXPECT_EQ(content().banner()->frame(), (ui::Rect{0, -kBanner, 375, kBanner}));
    // The banner is the grid's first subview, so the cells are drawn over it.
    EXPECT_EQ(grid().subviews().front(), content().banner()) << "behind the cells";

    ui::Rect first = grid().frameForItemAtIndexPath({0, 0});
    ui::Rect third = grid().frameForItemAtIndexPath({0, 2});
    EXPECT_NEAR(first.x(), 5, 1e-9);
    EXPECT_NEAR(first.y(), 5 + 30, 1e-9) << "below the 30-point header and the inset";
    EXPECT_NEAR(first.width(), w, 1e-9);
    // Items are 1.3 times as tall as wide: 118.33 × 1.3 ≈ 153.83.
    EXPECT_NEAR(first.height(), w * 1.3, 1e-9);
    // Margins of 5 on each side and two gaps of 5 between items: 5 + 3 × 118.33 + 2 × 5 = 370.
    EXPECT_NEAR(third.maxX(), 370, 1e-9);
    ui::Rect category = grid().frameForItemAtIndexPath({3, 0});
    // Category cells are 30 points taller than they are wide: about 148.33.
    EXPECT_NEAR(category.height(), w + 30, 1e-9);
}

TEST_F(HomeScreenFilledTest, TheBannerAdvancesEveryFourSecondsAndWraps)
{
    auto& banner = *content().banner();
    int count = static_cast<int>(banner.bannerArrM()->size());
    // Wrapping can only be seen with at least two banners.
    ASSERT_GE(count, 2);
    // The first half second is run before the ticks, so each check falls after a scroll animation
    // has ended rather than during it.
    advance(0.5);
    for (int tick = 1; tick <= count + 1; ++tick) {
        advance(LKBannerView::kBannerInterval);
        // With count ticks plus one, the index wraps past the last banner: for 3 banners the ticks
        // give 1, 2, 0, 1.
        int expected = tick % count;
        EXPECT_EQ(banner.carouselView()->currentItemIndex(), expected) << "tick " << tick;
        const auto& shown = *banner.bannerArrM()->at(static_cast<std::size_t>(expected));
        // The strip title is the banner's name after two spaces.
        EXPECT_EQ(banner.titleLabel()->text(), "  " + *shown.name());
    }
}

TEST_F(HomeScreenFilledTest, PullingTheGridStretchesTheBannerAndStopsAtAHundredPoints)
{
    auto& banner = *content().banner();
    ui::TouchSimulator finger(*window);
    finger.down({187, 400});
    double lastY = -kBanner;
    // Forty moves of 10 points pull 400 points, far past the 100-point limit, so the clamp is
    // reached.
    for (int step = 1; step <= 40; ++step) {
        finger.move({187, 400 + 10.0 * step});
        advance(1.0 / 60);
        double y = grid().contentOffset().y;
        EXPECT_GE(y, -kBanner - 100) << "never further than 100 points past the banner";
        // Frame and scale are checked only strictly between the resting offset and the limit,
        // where the banner is stretching.
        if (y < -kBanner && y > -kBanner - 100) {
            EXPECT_EQ(banner.frame(), (ui::Rect{0, y, 375, -y})) << "from the visible top to the first section";
            auto front = banner.getCurrentView();
            ASSERT_NE(front, nullptr);
            // The front view is scaled by -y / 225, so at y = -275 it is about 1.22 times its
            // size.
            EXPECT_NEAR(front->transform().a, -y / kBanner, 1e-9);
            EXPECT_NEAR(front->transform().d, -y / kBanner, 1e-9);
        }
        lastY = y;
    }
    EXPECT_DOUBLE_EQ(lastY, -kBanner - 100) << "a long pull stops at the limit";
    finger.up({187, 800});
    // A second after the finger lifts, the grid has sprung back to the resting offset.
    advance(1.0);
    EXPECT_DOUBLE_EQ(grid().contentOffset().y, -kBanner) << "let go, the grid springs back";
}

TEST_F(HomeScreenFilledTest, AnOffsetOfThreeHundredScalesTheBannerByAThird)
{
    grid().setContentOffset({0, -300});
    EXPECT_EQ(content().banner()->frame(), (ui::Rect{0, -300, 375, 300}));
    // At offset -300 the banner is 300 points tall, and the scale is 300 / 225 = 4/3.
    EXPECT_NEAR(content().banner()->getCurrentView()->transform().a, 300.0 / 225, 1e-9);
    grid().setContentOffset({0, -400});
    // -400 is clamped to -325, which is 100 points past the banner's 225.
    EXPECT_DOUBLE_EQ(grid().contentOffset().y, -325);
    // Scrolling back past the banner's top leaves the last stretch as it was.
    grid().setContentOffset({0, 0});
    EXPECT_EQ(content().banner()->frame(), (ui::Rect{0, -300, 375, 300}));
}

TEST_F(HomeScreenFilledTest, TheNavigationViewFadesInWithTheOffset)
{
    struct Case {
        double offset;
        double alpha;
    };
    // The alpha is (offset + 225) / 289 clamped to 0…1, where 289 = 225 + 64. For example -80.5
    // gives 144.5 / 289 = 0.5, 64 gives 1, and 500 stays at 1. The last case checks that the alpha
    // goes back down when the grid scrolls back up.
    const Case cases[] = {{-225, 0}, {-80.5, 0.5}, {0, 225.0 / 289}, {64, 1}, {500, 1}, {-100, 125.0 / 289}};
    for (Case c : cases) {
        grid().setContentOffset({0, c.offset});
        EXPECT_NEAR(content().navigationView()->alpha(), c.alpha, 1e-9) << "offset " << c.offset;
    }
    EXPECT_EQ(content().navigationTitle()->text(), "首页");
}

TEST_F(HomeScreenFilledTest, ScrollEventsOfOtherScrollViewsChangeNothing)
{
    grid().setContentOffset({0, 0});
    double alpha = content().navigationView()->alpha();
    // Another scroll view is passed straight to the delegate method; the content screen must react
    // only to its own grid.
    ui::ScrollView other({0, 0, 100, 100});
    other.setContentOffset({0, 300});
    content().scrollViewDidScroll(other);
    EXPECT_DOUBLE_EQ(content().navigationView()->alpha(), alpha);
    other.setContentOffset({0, -300});
    content().scrollViewDidScroll(other);
    // After a -300 offset from the other view, the banner keeps its resting 225-point frame.
    EXPECT_EQ(content().banner()->frame(), (ui::Rect{0, -kBanner, 375, kBanner}));
}

TEST_F(HomeScreenFilledTest, TheRootKeepsTheTabBarWhileScreensPushedAboveItHideIt)
{
    // At offset 0 the navigation view is mostly visible, so its search button can be tapped.
    grid().setContentOffset({0, 0});
    tap(searchButtonCenter());
    ASSERT_NE(dynamic_cast<LKSearchViewController*>(top()), nullptr);
    EXPECT_TRUE(tabs->isTabBarHidden());
    // The search screen hides the tab bar while the root does not ask for it to be hidden, so the
    // flag comes from the pushed screen.
    EXPECT_FALSE(root->hidesBottomBarWhenPushed());

    navigation->popViewController(true);
    // The pop animates; waiting out the transition lets the tab bar come back.
    advance(ui::NavigationController::kTransitionDuration + 0.05);
    EXPECT_FALSE(tabs->isTabBarHidden());
}
