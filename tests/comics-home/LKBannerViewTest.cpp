/*
 * Tests the auto-scrolling banner view alone in a key window on the manual clock. Banners are
 * built locally from numbered records. Each view is made the way the home screen makes it: the
 * list is set before the first layout pass, and the push callback records every comic handed on.
 * The tests cover the timer (interval, wrapping, tracking mode, release), the title strip and
 * dots, layout when stretched, and what happens for empty, null and out-of-range input.
 */
#include "HomeTestSupport.h"

#include "comics/LKBannerView.h"
#include "platform/ui/ImageView.h"

#include <vector>

using hometest::HomeViewTest;

namespace {

// Each field gets the index in its text, so a pushed comic can be matched field by field against
// its source banner.
std::shared_ptr<LKBannerModel> bannerRecord(int i)
{
    auto banner = std::make_shared<LKBannerModel>();
    std::string n = std::to_string(i);
    banner->setComic_id("1" + n);
    banner->setName("横幅" + n);
    banner->setIcon("http://127.0.0.1:9/icon" + n + ".jpg");
    banner->setAuthor("作者" + n);
    banner->setTheme("热血");
    banner->setRegion("国漫");
    banner->setRanking("99" + n);
    banner->setState("连载中");
    banner->setCover("http://127.0.0.1:9/cover" + n + ".jpg");
    banner->setIntroduction("简介" + n);
    return banner;
}

std::shared_ptr<LKBannerView::BannerList> banners(int count)
{
    auto list = std::make_shared<LKBannerView::BannerList>();
    for (int i = 0; i < count; ++i) list->push_back(bannerRecord(i));
    return list;
}

// The fixture keeps the banner and every comic handed to its push callback, in order.
class LKBannerViewTest : public HomeViewTest {
protected:
    // A banner as the home screen makes it, fed before its first layout pass.
    void makeBanner(int count)
    {
        // The frame is 375 × 225, the banner's size on the home screen.
        banner = LKBannerView::initWithFrame({0, 0, 375, 225});
        banner->setPush([this](const std::shared_ptr<LKComicModel>& model) { pushed.push_back(model); });
        window->addSubview(banner);
        banner->setBannerArrM(banners(count));
        // The layout pass after the list is set lays out the carousel, strip and dots for that
        // list.
        window->layoutIfNeeded();
    }
    int current() const { return banner->carouselView()->currentItemIndex(); }

    std::shared_ptr<LKBannerView> banner;
    std::vector<std::shared_ptr<LKComicModel>> pushed;
};

} // namespace

TEST_F(LKBannerViewTest, AdvancesEveryFourSecondsAndWrapsToTheFirstAfterTheLast)
{
    makeBanner(4);
    EXPECT_EQ(current(), 0);
    EXPECT_EQ(banner->titleLabel()->text(), "  横幅0");

    // Half a second after each tick its scroll animation is over.
    advance(0.5);
    // Four banners: five ticks go to 1, 2, 3, wrap to 0, then 1. Page dot and title follow each
    // move.
    for (int expected : {1, 2, 3, 0, 1}) {
        advance(LKBannerView::kBannerInterval);
        EXPECT_EQ(current(), expected);
        EXPECT_EQ(banner->titleLabel()->text(), "  横幅" + std::to_string(expected));
        EXPECT_EQ(banner->page()->currentPage(), expected);
    }
}

TEST_F(LKBannerViewTest, KeepsMovingWhileTheUserDrags)
{
    makeBanner(3);
    // A drag puts the run loop into its tracking mode; the timer runs in the common modes.
    foundation::RunLoop::main().setCurrentMode(foundation::RunLoopMode::Tracking);
    // One interval plus the half second moves the carousel even though the run loop is in tracking
    // mode.
    advance(LKBannerView::kBannerInterval + 0.5);
    EXPECT_EQ(current(), 1);
}

TEST_F(LKBannerViewTest, WithOneBannerATickMovesNothing)
{
    makeBanner(1);
    advance(LKBannerView::kBannerInterval);
    EXPECT_EQ(current(), 0);
    // With one banner the tick starts no scroll at all.
    EXPECT_FALSE(banner->carouselView()->isScrolling());
    EXPECT_EQ(banner->titleLabel()->text(), "  横幅0");
}

TEST_F(LKBannerViewTest, WithoutBannersTheStripIsEmptyAndNoDotsShow)
{
    makeBanner(0);
    advance(3 * LKBannerView::kBannerInterval);
    // With no banners the strip is empty, there are no dots and there is no current view.
    EXPECT_EQ(banner->titleLabel()->text(), "");
    EXPECT_EQ(banner->page()->numberOfPages(), 0);
    EXPECT_TRUE(banner->page()->dotFrames().empty());
    EXPECT_EQ(banner->getCurrentView(), nullptr);

    // A tap in the middle of an empty banner pushes nothing.
    ui::TouchSimulator(*window).tap({187, 112});
    EXPECT_TRUE(pushed.empty());
}

TEST_F(LKBannerViewTest, StripAndDotsSitAlongTheBottomInFrontOfTheCarousel)
{
    makeBanner(4);
    // The strip spans the bottom 30 points: 225 - 30 = 195.
    EXPECT_EQ(banner->titleLabel()->frame(), (ui::Rect{0, 195, 375, 30}));
    // The dots take the strip's right 80 points, 10 points in from the edge: 375 - 10 - 80 = 285.
    EXPECT_EQ(banner->page()->frame(), (ui::Rect{285, 195, 80, 30}));
    const auto& subviews = banner->subviews();
    ASSERT_EQ(subviews.size(), 3u);
    EXPECT_EQ(subviews[0], banner->carouselView());
    EXPECT_EQ(subviews[2], banner->page()) << "the dots lie in front of the strip";
    // The page control takes no input, so taps reach the carousel.
    EXPECT_FALSE(banner->page()->isEnabled());

    // A stretched banner keeps them at its bottom.
    banner->setFrame({0, -300, 375, 300});
    window->layoutIfNeeded();
    // Stretched to 300 points, the strip follows the bottom (300 - 30 = 270) and the carousel
    // fills the new height.
    EXPECT_EQ(banner->titleLabel()->frame(), (ui::Rect{0, 270, 375, 30}));
    EXPECT_EQ(banner->carouselView()->frame(), (ui::Rect{0, 0, 375, 300}));
}

TEST_F(LKBannerViewTest, DotsKeepTheCountTheyWereMadeWith)
{
    makeBanner(4);
    EXPECT_EQ(banner->page()->numberOfPages(), 4);
    // Setting a new list of 6 reloads the carousel but leaves the page control at the 4 dots it
    // was made with.
    banner->setBannerArrM(banners(6));
    EXPECT_EQ(banner->page()->numberOfPages(), 4);
    EXPECT_EQ(banner->carouselView()->numberOfItems(), 6);
}

TEST_F(LKBannerViewTest, ATapHandsOnTheComicWithoutCoverOrIntroduction)
{
    makeBanner(3);
    // One tick moves to banner 1, so the tap has to select the current item and not the first.
    advance(LKBannerView::kBannerInterval + 0.5);
    ASSERT_EQ(current(), 1);
    ui::TouchSimulator(*window).tap({187, 100});

    ASSERT_EQ(pushed.size(), 1u);
    const LKComicModel& comic = *pushed[0];
    const LKBannerModel& source = *banner->bannerArrM()->at(1);
    EXPECT_EQ(comic.comic_id(), source.comic_id());
    EXPECT_EQ(comic.name(), source.name());
    EXPECT_EQ(comic.icon(), source.icon());
    EXPECT_EQ(comic.author(), source.author());
    EXPECT_EQ(comic.theme(), source.theme());
    EXPECT_EQ(comic.region(), source.region());
    EXPECT_EQ(comic.ranking(), source.ranking());
    EXPECT_EQ(comic.state(), source.state());
    // The comic handed on leaves introduction and order unset and has no chapters, even though the
    // banner has an introduction.
    EXPECT_FALSE(comic.introduction().has_value());
    EXPECT_FALSE(comic.order().has_value());
    EXPECT_TRUE(comic.chapter().empty());
}

TEST_F(LKBannerViewTest, ItemsAndTapsOutsideTheListGetNothing)
{
    makeBanner(2);
    auto& carousel = *banner->carouselView();
    // Index 7 is outside a two-banner list; the view asked for it still comes back, showing the
    // loading placeholder.
    auto view = std::dynamic_pointer_cast<ui::ImageView>(banner->carouselViewForItem(carousel, 7, nullptr));
    ASSERT_NE(view, nullptr);
    EXPECT_EQ(view->image(), ui::Image::named("banner_loading"));
    banner->carouselDidSelectItem(carousel, 7);
    // Selecting an index past the end or below zero pushes nothing.
    banner->carouselDidSelectItem(carousel, -1);
    EXPECT_TRUE(pushed.empty());
}

TEST_F(LKBannerViewTest, ANullListClearsTheBannersAndReloadsNothing)
{
    makeBanner(3);
    banner->setBannerArrM(nullptr);
    // A null list is stored as an empty list.
    EXPECT_TRUE(banner->bannerArrM()->empty());
    // The carousel is not reloaded, so it still reports the three items it had.
    EXPECT_EQ(banner->carouselView()->numberOfItems(), 3) << "the carousel keeps what it loaded";
    advance(LKBannerView::kBannerInterval + 0.5);
    // The timer still fires, but with an empty stored list the index stays at 0.
    EXPECT_EQ(current(), 0) << "with no banner stored a tick does nothing";
}

TEST_F(LKBannerViewTest, AReleasedBannerStopsItsTimer)
{
    makeBanner(3);
    std::weak_ptr<LKBannerView> weak = banner;
    // Both the window's hold and the fixture's hold are dropped, so no strong reference is left.
    banner->removeFromSuperview();
    banner.reset();
    EXPECT_TRUE(weak.expired());
    advance(3 * LKBannerView::kBannerInterval);
    // A next deadline of -1 means the main run loop has no timer left to fire.
    EXPECT_EQ(foundation::RunLoop::main().nextDeadline(), -1) << "no timer is left running";
}
