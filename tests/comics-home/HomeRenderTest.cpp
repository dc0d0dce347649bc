/*
 * Renders the window headlessly into images, saves them as PNG artifacts and checks their pixels
 * coarsely. A band counts as showing a picture when it holds many distinct colours, and the
 * navigation view counts as faded in when most of its band is the brand red. Before the first
 * snapshot the test waits until every visible tile and the banner's front view have left the
 * placeholder image. Snapshots are taken at the top of the page, after scrolling by 200 points,
 * and on the search screen.
 */
#include "support/ArtifactsDir.h"
#include "HomeTestSupport.h"

#include "comics/LKNomalCell.h"
#include "comics/LKSearchViewController.h"
#include "platform/render/HeadlessHost.h"
#include "platform/render/ImageSurface.h"

#include <filesystem>
#include <set>

using hometest::HomeScreenTest;

namespace {

// Keeps a picture for a person to look at, and returns it for the checks.
std::shared_ptr<ui::Image> snapshot(ui::Window& window, const std::string& name)
{
    // A failed PNG write is reported through EXPECT with its error text but does not stop the
    // test, and the image is returned either way.
    auto image = render::HeadlessHost::renderImage(window);
    std::filesystem::path dir = testsupport::artifactsDir();
    std::filesystem::create_directories(dir);
    std::string error;
    EXPECT_TRUE(render::ImageSurface::writePng(*image, dir / name, &error)) << error;
    return image;
}

// How many different colours a band of the picture (in points) holds: a blank band has one.
std::size_t coloursIn(const ui::Image& image, double top, double bottom)
{
    // Raw 32-bit pixel values are collected with no tolerance, so any shading at edges adds to the
    // count.
    std::set<std::uint32_t> colours;
    int scale = static_cast<int>(image.scale());
    // Top and bottom are truncated to whole points, then scaled to pixel rows. Example: points 70
    // to 110 at scale 2 cover rows 140 to 219. Only every third row and column is sampled.
    for (int y = static_cast<int>(top) * scale; y < static_cast<int>(bottom) * scale; y += 3) {
        for (int x = 0; x < image.pixelWidth(); x += 3)
            colours.insert(image.pixels()[static_cast<std::size_t>(y * image.pixelWidth() + x)]);
    }
    return colours.size();
}

// The share of a band of the picture (in points) painted in an opaque colour, within a small
// tolerance per channel.
double shareOf(const ui::Image& image, double top, double bottom, const ui::Color& colour)
{
    // A channel matches when it is within 3 of value * 255. Example: 0.5 gives 127.5, so channels
    // 125 to 130 match.
    auto near = [](std::uint32_t channel, double value) { return std::abs(double(channel) - value * 255) <= 3; };
    std::size_t all = 0, matching = 0;
    int scale = static_cast<int>(image.scale());
    for (int y = static_cast<int>(top) * scale; y < static_cast<int>(bottom) * scale; y += 2) {
        for (int x = 0; x < image.pixelWidth(); x += 2, ++all) {
            std::uint32_t pixel = image.pixels()[static_cast<std::size_t>(y * image.pixelWidth() + x)];
            // Red is read from bits 16 to 23, green from 8 to 15 and blue from 0 to 7; the top
            // byte is not compared.
            if (near((pixel >> 16) & 0xFF, colour.red()) && near((pixel >> 8) & 0xFF, colour.green()) &&
                near(pixel & 0xFF, colour.blue()))
                ++matching;
        }
    }
    // An empty band gives 0 instead of dividing by zero.
    return all ? double(matching) / double(all) : 0;
}

class HomeRenderTest : public HomeScreenTest {
protected:
    // True only when no visible tile shows the placeholder and the banner's current view is an
    // image view with some other image; a banner view of another type counts as not arrived.
    bool coversArrived()
    {
        auto placeholder = ui::Image::named("banner_loading");
        for (const auto& cell : grid().visibleCells()) {
            auto comic = std::dynamic_pointer_cast<LKNomalCell>(cell);
            if (comic && comic->iconImage()->image() == placeholder) return false;
        }
        auto front = std::dynamic_pointer_cast<ui::ImageView>(content().banner()->getCurrentView());
        return front && front->image() != placeholder;
    }
};

} // namespace

TEST_F(HomeRenderTest, TheHomePageAndTheSearchScreenPaintTheirContent)
{
    openHome();
    waitForHomePage();
    ASSERT_TRUE(foundation::RunLoop::main().runUntil([&] { return coversArrived(); }, hometest::kIoTimeout));
    window->layoutIfNeeded();
    auto home = snapshot(*window, "home.png");
    ASSERT_NE(home, nullptr);
    EXPECT_GT(coloursIn(*home, 0, 225), 20u) << "the banner shows its picture";
    EXPECT_GT(coloursIn(*home, 260, 600), 20u) << "the covers show";
    EXPECT_LT(shareOf(*home, 0, LKViewController::kNavigationHeight, LKViewController::brandRed()), 0.1)
        << "at the top the navigation view is clear over the banner";

    // Scrolled up: the navigation view with its title has faded in over the grid.
    grid().setContentOffset({0, 200});
    window->layoutIfNeeded();
    // The result is not checked here, so the scrolled snapshot is taken even if some covers have
    // not arrived within kIoTimeout.
    foundation::RunLoop::main().runUntil([&] { return coversArrived(); }, hometest::kIoTimeout);
    auto scrolled = snapshot(*window, "home-scrolled.png");
    ASSERT_NE(scrolled, nullptr);
    EXPECT_GT(shareOf(*scrolled, 0, LKViewController::kNavigationHeight, LKViewController::brandRed()), 0.8)
        << "the navigation view has faded in";
    EXPECT_GT(coloursIn(*scrolled, 0, LKViewController::kNavigationHeight), 2u) << "with its title";
    EXPECT_GT(coloursIn(*scrolled, 100, 600), 20u) << "the covers show under it";

    tap(searchButtonCenter());
    ASSERT_NE(dynamic_cast<LKSearchViewController*>(top()), nullptr);
    auto search = snapshot(*window, "search.png");
    // Points 70 to 110 are the band of the search bar's frame, {0, 70, 375, 40}.
    EXPECT_GT(coloursIn(*search, 70, 110), 2u) << "the search bar with its placeholder";
}
