/*
 * Drives the news screen in the headless window and checks how the content scroll offset steers
 * the title strip: each title's scale, the frame of the pill (BGView) that slides between titles,
 * and which child pages have loaded their views. The fixture opens the screen with push and then
 * settle, so the headline request has finished before any check. Tests set content offsets
 * directly, call the end-of-scroll delegate method, tap a title or drag a finger, then advance the
 * run loop and settle before reading the settled state. The last test checks LKTitleLabel on its
 * own.
 */
#include "NewsTestSupport.h"

#include "news/LKHeadLineViewController.h"
#include "news/LKNewsViewController.h"
#include "news/LKTitleLabel.h"
#include "data/LKColors.h"

#include <cmath>

namespace {

using newstest::NewsScreenTest;

class NewsTabTest : public NewsScreenTest {
protected:
    // Pushes a fresh news controller and settles, so the first page's request and reload are done
    // before the caller looks at it.
    std::shared_ptr<LKNewsViewController> open()
    {
        auto news = std::make_shared<LKNewsViewController>();
        push(news);
        settle();
        return news;
    }

    static std::vector<double> scales(const LKNewsViewController& news)
    {
        std::vector<double> all;
        // Entries follow the order of titleLabelArrM, so entry i is title i and a whole vector can
        // be compared at once.
        for (const auto& label : news.titleLabelArrM()) all.push_back(label->scale());
        return all;
    }

    static std::vector<bool> loadedPages(const LKNewsViewController& news)
    {
        std::vector<bool> loaded;
        // A child whose view was never asked for reports false, which is how the tests see that
        // pages load only when reached.
        for (const auto& child : news.childViewControllers()) loaded.push_back(child->isViewLoaded());
        return loaded;
    }

    // The pill's frame when it lies `fraction` of the way from title `left` to the next title.
    static ui::Rect pillBetween(const LKNewsViewController& news, std::size_t left, double fraction)
    {
        // Blends the two title frames linearly, then pads 5 points on each side, at a fixed y of 7
        // and height of 26. Example: left x 0 width 60, right x 90 width 70, fraction 0.5 gives x
        // 45 - 5 = 40 and width 65 + 10 = 75.
        ui::Rect l = news.titleLabelArrM()[left]->frame();
        // For the last title there is no next one and a default rect is used, which adds nothing
        // only when fraction is 0, as the callers pass it.
        ui::Rect r = left + 1 < news.titleLabelArrM().size() ? news.titleLabelArrM()[left + 1]->frame() : ui::Rect{};
        return {(1 - fraction) * l.x() + fraction * r.x() - 5, 7,
                (1 - fraction) * l.width() + fraction * r.width() + 10, 26};
    }

    // Each component is compared within 1e-6, since frames come from floating arithmetic on
    // fractional scales.
    static void expectRect(const ui::Rect& actual, const ui::Rect& expected)
    {
        EXPECT_NEAR(actual.x(), expected.x(), 1e-6);
        EXPECT_NEAR(actual.y(), expected.y(), 1e-6);
        EXPECT_NEAR(actual.width(), expected.width(), 1e-6);
        EXPECT_NEAR(actual.height(), expected.height(), 1e-6);
    }
};

TEST_F(NewsTabTest, StartsOnTheHeadlinePageWithTheFirstTitleOnThePill)
{
    auto news = open();
    // ASSERT stops the test here, before the loops below index four labels.
    ASSERT_EQ(news->titleLabelArrM().size(), 4u);
    std::vector<std::string> titles;
    for (const auto& label : news->titleLabelArrM()) titles.push_back(label->text());
    EXPECT_EQ(titles, (std::vector<std::string>{"头条", "动漫视频", "游戏视频", "图片"}));
    // Only the first title starts fully selected; the other three rest at scale 0.
    EXPECT_EQ(scales(*news), (std::vector<double>{1, 0, 0, 0}));
    EXPECT_TRUE(showsText("资讯"));

    // The centres sit at W/8, 3W/8, 5W/8 and 7W/8, half way down the strip.
    double width = ui::Screen::main().bounds().width();
    for (std::size_t i = 0; i < 4; ++i) {
        // On a 375-point-wide screen, title 2 is centred at 5 × 375 / 8 = 234.375.
        EXPECT_NEAR(news->titleLabelArrM()[i]->center().x, width / 8 * static_cast<double>(2 * i + 1), 1e-9);
        EXPECT_NEAR(news->titleLabelArrM()[i]->center().y, news->titleScrollView()->frame().height() / 2, 1e-9);
    }
    expectRect(news->BGView()->frame(), pillBetween(*news, 0, 0));
    // At scale 1 the label is 1.2 times its measured text width; together with 1.1 at scale 0.5
    // below, both checks fit a width of 1 + 0.2 × scale times the text.
    EXPECT_NEAR(news->titleLabelArrM()[0]->frame().width(),
                1.2 * LKNewsViewController::getWidthWithText("头条").width, 1e-9);

    // Only the headline page is loaded, and it is the headline list made from its file.
    EXPECT_EQ(loadedPages(*news), (std::vector<bool>{true, false, false, false}));
    EXPECT_NE(dynamic_cast<LKHeadLineViewController*>(news->childViewControllers()[0].get()), nullptr);
    // Exactly one request reaches the headline path, so opening the screen fetches the list only
    // once.
    EXPECT_EQ(server.requestCount(newstest::kHeadlinePath), 1);
}

TEST_F(NewsTabTest, HalfwayBetweenTwoPagesBothTitlesAreHalfGrownAndThePillLiesBetween)
{
    auto news = open();
    auto content = news->contentScrollView();
    double w = content->frame().width();
    // Half a page width lies midway between pages 0 and 1, so the selection splits evenly between
    // their titles.
    content->setContentOffset({w / 2, 0});
    EXPECT_EQ(scales(*news), (std::vector<double>{0.5, 0.5, 0, 0}));
    EXPECT_NEAR(news->titleLabelArrM()[1]->frame().width(), 1.1 * LKNewsViewController::getWidthWithText("动漫视频").width, 1e-9);
    expectRect(news->BGView()->frame(), pillBetween(*news, 0, 0.5));

    // At 2.25 pages, title 2 keeps 1 - 0.25 = 0.75, title 3 takes 0.25, and the pill is a quarter
    // of the way from title 2 to title 3.
    content->setContentOffset({2.25 * w, 0});
    EXPECT_NEAR(news->titleLabelArrM()[2]->scale(), 0.75, 1e-12);
    EXPECT_NEAR(news->titleLabelArrM()[3]->scale(), 0.25, 1e-12);
    expectRect(news->BGView()->frame(), pillBetween(*news, 2, 0.25));
    // Nothing settled: no page but the first is loaded yet.
    EXPECT_EQ(loadedPages(*news), (std::vector<bool>{true, false, false, false}));
}

TEST_F(NewsTabTest, PullingBeyondEitherEndOrAZeroWidthContentChangesNothing)
{
    auto news = open();
    auto content = news->contentScrollView();
    double w = content->frame().width();
    ui::Rect pill = news->BGView()->frame();
    // Offsets 40 points before the first page and 40 past the start of the last page, 3w; neither
    // may move the selection or the pill.
    for (double x : {-40.0, 3 * w + 40}) {
        content->setContentOffset({x, 0});
        EXPECT_EQ(scales(*news), (std::vector<double>{1, 0, 0, 0})) << x;
        expectRect(news->BGView()->frame(), pill);
    }
    // A content view without width has no pages to divide by.
    content->setFrame({0, content->frame().y(), 0, content->frame().height()});
    // With a width of 0, an offset of 10 cannot be turned into a page index.
    content->setContentOffset({10, 0});
    // Calls the delegate method directly, as if a scroll had ended; the checks below expect no
    // scale change and no new page.
    news->scrollViewDidEndScrollingAnimation(*content);
    EXPECT_EQ(scales(*news), (std::vector<double>{1, 0, 0, 0}));
    EXPECT_EQ(loadedPages(*news), (std::vector<bool>{true, false, false, false}));
}

TEST_F(NewsTabTest, TappingTheLastTitleScrollsAcrossAndLoadsOnlyTheLastPage)
{
    auto news = open();
    ASSERT_TRUE(tapText("图片"));
    // While the content passes pages 1 and 2 their titles grow and shrink in turn.
    double peak1 = 0, peak2 = 0;
    // Steps one frame at a time, at most 40 frames, while the tap's scroll animates, keeping the
    // highest scale titles 1 and 2 reach.
    for (int step = 0; step < 40 && news->contentScrollView()->isScrollAnimating(); ++step) {
        advance(ui::ScrollView::kFrameInterval);
        peak1 = std::max(peak1, news->titleLabelArrM()[1]->scale());
        peak2 = std::max(peak2, news->titleLabelArrM()[2]->scale());
    }
    // Lets the animation finish and the last page's work run to its end.
    advance(1.0);
    settle();
    // Peaks above 0.5 show that the content passed close to the middle of each page on the way.
    EXPECT_GT(peak1, 0.5);
    EXPECT_GT(peak2, 0.5);
    EXPECT_EQ(scales(*news), (std::vector<double>{0, 0, 0, 1}));
    EXPECT_EQ(loadedPages(*news), (std::vector<bool>{true, false, false, true}));
    double w = news->contentScrollView()->frame().width();
    // The loaded page sits in its own slot, three content widths from the left edge.
    EXPECT_NEAR(news->childViewControllers()[3]->view()->frame().x(), 3 * w, 1e-9);
    // The strip is exactly as wide as the screen, so it never scrolls.
    EXPECT_EQ(news->titleScrollView()->contentOffset().x, 0);
    expectRect(news->BGView()->frame(), pillBetween(*news, 3, 0));

    // Settling on the same page again adds nothing.
    std::size_t subviews = news->contentScrollView()->subviews().size();
    // Repeating the end-of-scroll call on the page already shown must not add its view a second
    // time.
    news->scrollViewDidEndScrollingAnimation(*news->contentScrollView());
    EXPECT_EQ(news->contentScrollView()->subviews().size(), subviews);
}

TEST_F(NewsTabTest, ASwipeSettlesOnTheNextPageAndLoadsIt)
{
    auto news = open();
    // The content bounds in window coordinates, so the drag points are screen positions.
    ui::Rect content = news->contentScrollView()->convertRectTo(news->contentScrollView()->bounds(), nullptr);
    double y = content.y() + content.height() / 2;
    // Drags from near the right edge to near the left edge, 40 points in from each, pushing the
    // content toward the next page.
    finger().drag({content.maxX() - 40, y}, {content.x() + 40, y}, 0.2, 10);
    advance(1.0);
    settle();
    EXPECT_EQ(scales(*news), (std::vector<double>{0, 1, 0, 0}));
    EXPECT_EQ(loadedPages(*news), (std::vector<bool>{true, true, false, false}));
}

TEST_F(NewsTabTest, TheUnusedTitleLabelColoursOnlyAFullSelection)
{
    // Built directly, outside the news screen.
    LKTitleLabel label({0, 0, 80, 40});
    EXPECT_EQ(label.textColor(), LKColors::inactiveGrey());
    // 0.99 is still grey: the colour changes only at a scale of exactly 1.0.
    label.setScale(0.99);
    EXPECT_EQ(label.textColor(), LKColors::inactiveGrey());
    label.setScale(1.0);
    EXPECT_EQ(label.textColor(), LKColors::brandRed());
    // Even at scale 1 the transform stays identity, so for this label scale changes the colour and
    // nothing else.
    EXPECT_EQ(label.transform(), ui::AffineTransform::identity());
}

} // namespace
