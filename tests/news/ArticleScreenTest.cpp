/*
 * Tests the headline article screen. It opens a headline record on the navigation stack and loads
 * that article's page from the article host into a web view below the bar. The spinner hides once
 * the page is in and stays up while a missing article fails to load. open and record build the
 * screen and its record as the news list would, from catalogue headlines shaped like the server's
 * answers. inkShare reads a window snapshot's pixels to check that pictures and text were actually
 * painted.
 */
#include "NewsTestSupport.h"

#include "news/LKHeadLineNewsController.h"
#include "platform/ui/Image.h"

namespace {

using newstest::NewsScreenTest;

class ArticleScreenTest : public NewsScreenTest {
protected:
    // The screen is pushed without settling, so a test can still see the spinner before the page
    // arrives.
    std::shared_ptr<LKHeadLineNewsController> open(std::shared_ptr<LKHeadLineModel> record)
    {
        auto article = std::make_shared<LKHeadLineNewsController>(LKHeadLineNewsController::kNibName);
        article->setHeadLineModel(std::move(record));
        push(article);
        return article;
    }

    std::shared_ptr<LKHeadLineModel> record(const contentserver::Headline& headline) const
    {
        // The headline is dumped and parsed again, so the record is parsed from plain JSON in the
        // server's own shape.
        return LKHeadLineModel::fromJSON(
            nlohmann::json::parse(contentserver::JsonShapes::headline(headline, server.baseURL()).dump()));
    }

    // The share of pixels in a rectangle of the window (points) that are not near white.
    static double inkShare(const ui::Image& image, const ui::Rect& rect)
    {
        // The rectangle is given in points and turned into pixels with the image's scale, then
        // clamped to the image. A rectangle entirely outside it counts no pixels and gives 0.
        double scale = image.scale();
        int x0 = static_cast<int>(rect.x() * scale), y0 = static_cast<int>(rect.y() * scale);
        int x1 = std::min(image.pixelWidth(), static_cast<int>(rect.maxX() * scale));
        int y1 = std::min(image.pixelHeight(), static_cast<int>(rect.maxY() * scale));
        int inked = 0, all = 0;
        for (int y = std::max(0, y0); y < y1; ++y) {
            for (int x = std::max(0, x0); x < x1; ++x, ++all) {
                std::uint32_t p = image.pixels()[static_cast<std::size_t>(y * image.pixelWidth() + x)];
                // Red, green and blue are read from bits 16 to 23, 8 to 15 and 0 to 7; a pixel
                // counts as ink when any channel is below 230.
                int r = (p >> 16) & 0xFF, g = (p >> 8) & 0xFF, b = p & 0xFF;
                if (r < 230 || g < 230 || b < 230) ++inked;
            }
        }
        return all ? static_cast<double>(inked) / all : 0;
    }
};

TEST_F(ArticleScreenTest, TheArticleIsLaidOutWithItsPicturesAndTheSpinnerGoesWhenItIsIn)
{
    const auto& headline = server.catalogue().headlines()[2];
    // The page is held back a moment so the spinner is seen while it loads, however quick the server.
    server.setFault(contentserver::Catalogue::articlePath(headline.id), contentserver::Fault{.delaySeconds = 0.3});
    auto article = open(record(headline));
    EXPECT_TRUE(hud()->isVisible());
    EXPECT_EQ(article->navigationTitle()->text(), headline.title);
    auto web = article->webView();
    ASSERT_TRUE(web);
    EXPECT_FALSE(web->scrollView()->showsVerticalScrollIndicator());
    EXPECT_FALSE(web->scrollView()->showsHorizontalScrollIndicator());
    // The address is the article host followed by the catalogue's path for this headline id.
    EXPECT_EQ(web->URLString(), server.articleHost() + contentserver::Catalogue::articlePath(headline.id));
    settle();
    EXPECT_FALSE(hud()->isVisible());
    // A second of simulated time passes before the page's title is read.
    advance(1.0);
    EXPECT_EQ(web->title(), headline.title);
    // The web view fills the window below the 64-point bar, which leaves a height of 667 - 64 =
    // 603.
    EXPECT_EQ(web->frame(), (ui::Rect{0, 64, 375, 667 - 64}));

    auto pictures = web->elementFrames("img");
    // The served article carries exactly two pictures, each over 100 points tall and within the
    // 375-point width.
    ASSERT_EQ(pictures.size(), 2u);
    for (const auto& picture : pictures) {
        EXPECT_GT(picture.height(), 100);
        EXPECT_LE(picture.maxX(), 375);
    }
    auto image = snapshot("article.png");
    ASSERT_TRUE(image);
    // The lead picture is painted where the page put it, below the bar.
    ui::Rect lead = web->scrollView()->convertRectTo(pictures[0], nullptr);
    ASSERT_LT(lead.maxY(), 667);
    EXPECT_GT(inkShare(*image, lead), 0.5);
    EXPECT_GT(inkShare(*image, {0, 64, 375, 40}), 0.01) << "the headline is written at the top";
}

TEST_F(ArticleScreenTest, AnArticleHostGivenAsHostAndPortLoadsThePage)
{
    const std::string address = server.articleHost();
    // Only the part after "//" is stored, a bare host and port, so the screen must add the scheme
    // itself.
    foundation::Settings::shared().set(LKNewsSettingKeys::kArticleHost, address.substr(address.find("//") + 2));
    const auto& headline = server.catalogue().headlines()[1];
    auto article = open(record(headline));
    EXPECT_EQ(article->webView()->URLString(), address + contentserver::Catalogue::articlePath(headline.id));
    settle();
    EXPECT_FALSE(hud()->isVisible());
    EXPECT_EQ(article->webView()->title(), headline.title);
}

TEST_F(ArticleScreenTest, AnArticleThatDoesNotLoadKeepsTheSpinnerUntilTheScreenGoes)
{
    auto missing = record(server.catalogue().headlines()[0]);
    // An id the server has no article for, so the page never loads.
    missing->setNewsId("999999");
    std::weak_ptr<LKHeadLineNewsController> weak = open(missing);
    settle();
    EXPECT_TRUE(hud()->isVisible());
    EXPECT_FALSE(weak.lock()->webView()->hasDocument());
    // Popping the screen hides the spinner and releases the screen, which the weak pointer then
    // shows as expired.
    navigation->popViewController(true);
    finishTransition();
    settle();
    EXPECT_FALSE(hud()->isVisible());
    EXPECT_TRUE(weak.expired());
}

} // namespace
