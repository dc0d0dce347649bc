/*
 * Checks that the app's vector assets load by bare name into premultiplied ARGB bitmaps at scale
 * 2, that repeated and concurrent lookups share one image, and that bad names or broken files give
 * null. Each fixture owns a TestEnvironment, so every test reads through fresh services and a new
 * temporary home. The folder fixture also points LUMEKO_ASSETS_DIR at that home for the test's
 * length, so the files it writes are what Image::named finds. Pixels are read as 32-bit words with
 * alpha in the top byte.
 */
#include "platform/foundation/Log.h"
#include "platform/ui/Image.h"
#include "platform/ui/ImageAssets.h"
#include "support/TestEnvironment.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <fstream>
#include <optional>
#include <thread>

using ui::Image;

namespace {

// The top byte of a pixel word is its alpha: 0xFFFF0000 gives 255.
std::uint32_t alphaOf(std::uint32_t pixel) { return pixel >> 24; }
// The low three bytes are the colour channels, red highest: 0xFFFF0000 gives 0xFF0000.
std::uint32_t rgbOf(std::uint32_t pixel) { return pixel & 0xFFFFFFu; }

constexpr std::uint32_t kBrandRed = 0xF76151;
constexpr std::uint32_t kInactiveGrey = 0x9D9D9D;

// Only fully opaque pixels are compared. In premultiplied storage a partly transparent pixel's
// channels are scaled down, so they would never equal the exact colour.
bool hasOpaquePixelOf(const Image& image, std::uint32_t rgb)
{
    return std::any_of(image.pixels().begin(), image.pixels().end(),
                       [rgb](std::uint32_t p) { return alphaOf(p) == 255 && rgbOf(p) == rgb; });
}

// One asset name with the size in points its screens expect.
struct AssetCase {
    const char* name;
    double width;
    double height;
};

// Every name the application asks for, with the size in points its screens lay it out at.
const AssetCase kAppAssets[] = {
    {"home_bg", 40, 40},
    {"banner_loading", 300, 200},
    {"mpic_loading", 180, 320},
    {"diy_paint_back", 30, 30},
    {"nav_search_n", 40, 40},
    {"nav_search_h", 40, 40},
    {"nav_search_s", 40, 40},
    {"wp_share", 30, 30},
    {"wp_save", 30, 30},
    {"read_last_chapter_n", 50, 50},
    {"read_last_chapter_h", 50, 50},
    {"read_next_chapter_n", 50, 50},
    {"read_next_chapter_h", 50, 50},
    {"author", 80, 80},
    {"login_qq", 60, 60},
    {"login_sina", 60, 60},
    {"tabADeselected", 30, 30},
    {"tabASelected", 30, 30},
    {"tabBDeselected", 30, 30},
    {"tabBSelected", 30, 30},
    {"tabCDeselected", 30, 30},
    {"tabCSelected", 30, 30},
    {"tabDDeselected", 30, 30},
    {"tabDSelected", 30, 30},
    {"load1", 375, 667},
    {"load2", 375, 667},
    {"load3", 375, 667},
    {"load4", 375, 667},
    {"load5", 375, 667},
    {"launch_image", 375, 667},
};

} // namespace

// Every case reads the assets through a fresh environment, so none sees what another drew.
class ImageAssetsTest : public ::testing::Test {
protected:
    testsupport::TestEnvironment environment;
};

// For each asset the test checks scale 2 and the point size from the table. It also checks twice
// as many pixels across (375 points gives 750), a buffer of exactly width times height, and at
// least one pixel that is not fully transparent.
TEST_F(ImageAssetsTest, EveryAppAssetLoadsAtItsPointSizeAndTheScreenScale)
{
    for (const auto& asset : kAppAssets) {
        SCOPED_TRACE(asset.name);
        auto image = Image::named(asset.name);
        ASSERT_NE(image, nullptr);
        EXPECT_EQ(image->scale(), 2.0);
        EXPECT_EQ(image->size().width, asset.width);
        EXPECT_EQ(image->size().height, asset.height);
        EXPECT_EQ(image->pixelWidth(), static_cast<int>(asset.width * 2));
        // A wrong buffer length stops this asset here, before the scan below reads the buffer.
        ASSERT_EQ(image->pixels().size(), static_cast<std::size_t>(image->pixelWidth() * image->pixelHeight()));
        EXPECT_TRUE(std::any_of(image->pixels().begin(), image->pixels().end(),
                                [](std::uint32_t p) { return alphaOf(p) > 0; }))
            << "fully transparent";
    }
}

TEST_F(ImageAssetsTest, UnknownOrPathLikeNamesGiveNothing)
{
    // Names are looked up only as bare asset names: empty, relative, parent-directory,
    // extension-bearing and absolute forms all give null.
    for (const char* name : {"no_such_image", "", "../images/home_bg", "images/home_bg", "home_bg.svg", "/etc/passwd"}) {
        SCOPED_TRACE(name);
        EXPECT_EQ(Image::named(name), nullptr);
    }
}

TEST_F(ImageAssetsTest, RepeatedAndConcurrentCallsShareOneImage)
{
    // A second call for the same name returns the very same shared object, not an equal copy.
    auto first = Image::named("launch_image");
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(Image::named("launch_image"), first);

    // Several threads asking for a name at once must still end up with a single bitmap.
    std::vector<std::shared_ptr<Image>> seen(6);
    std::vector<std::thread> threads;
    // Each thread writes only its own slot of seen, and every thread is joined before any slot is
    // read.
    for (std::size_t i = 0; i < seen.size(); ++i)
        threads.emplace_back([&seen, i] { seen[i] = Image::named("load3"); });
    for (auto& thread : threads)
        thread.join();
    ASSERT_NE(seen[0], nullptr);
    // seen[0] is already known to be non-null, so matching it shows all six threads got one
    // object.
    for (const auto& image : seen)
        EXPECT_EQ(image, seen[0]);
}

TEST_F(ImageAssetsTest, ScreenBackgroundIsOpaqueAndTilesWithoutASeam)
{
    auto image = Image::named("home_bg");
    ASSERT_NE(image, nullptr);
    const int w = image->pixelWidth();
    const int h = image->pixelHeight();
    const auto& px = image->pixels();
    auto at = [&](int x, int y) { return px[static_cast<std::size_t>(y * w + x)]; };
    // Every pixel must be fully opaque.
    EXPECT_TRUE(std::all_of(px.begin(), px.end(), [](std::uint32_t p) { return alphaOf(p) == 255; }));
    // Where two tiles meet, the last column of one lies next to the first column of the next:
    // the two must look the same, and so must the last and first rows.
    for (int y = 0; y < h; ++y)
        ASSERT_EQ(at(0, y), at(w - 1, y)) << "row " << y;
    for (int x = 0; x < w; ++x)
        ASSERT_EQ(at(x, 0), at(x, h - 1)) << "column " << x;
    // It is a pattern, not a flat colour.
    EXPECT_TRUE(std::any_of(px.begin(), px.end(), [&](std::uint32_t p) { return p != px[0]; }));
}

TEST_F(ImageAssetsTest, TabIconsKeepTheirOwnColours)
{
    // Names are built as tab + letter + Selected or Deselected, matching tabASelected through
    // tabDDeselected in the table.
    for (const char* tab : {"A", "B", "C", "D"}) {
        SCOPED_TRACE(tab);
        auto selected = Image::named(std::string("tab") + tab + "Selected");
        auto deselected = Image::named(std::string("tab") + tab + "Deselected");
        ASSERT_NE(selected, nullptr);
        ASSERT_NE(deselected, nullptr);
        // Each selected icon has opaque brand red and no inactive grey; each deselected icon has
        // the reverse.
        EXPECT_TRUE(hasOpaquePixelOf(*selected, kBrandRed));
        EXPECT_FALSE(hasOpaquePixelOf(*selected, kInactiveGrey));
        EXPECT_TRUE(hasOpaquePixelOf(*deselected, kInactiveGrey));
        EXPECT_FALSE(hasOpaquePixelOf(*deselected, kBrandRed));
    }
}

// Assets read from a folder of the test's own through $LUMEKO_ASSETS_DIR.
class ImageAssetsFolderTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // Any value the process already had is kept so that TearDown can put it back.
        if (const char* old = std::getenv("LUMEKO_ASSETS_DIR"))
            m_previous = old;
        // m_environment is a member, built before SetUp runs, so its home already exists here. The
        // final 1 overwrites any old value.
        setenv("LUMEKO_ASSETS_DIR", m_environment.home().c_str(), 1);
    }
    void TearDown() override
    {
        // This runs before m_environment's destructor deletes the home, leaving the variable as it
        // was before the test.
        if (m_previous)
            setenv("LUMEKO_ASSETS_DIR", m_previous->c_str(), 1);
        else
            unsetenv("LUMEKO_ASSETS_DIR");
    }
    void write(const std::string& name, const std::string& content)
    {
        // The ofstream is a temporary, closed at the end of this statement, so the file is
        // complete on disk before Image::named reads it.
        std::ofstream(m_environment.home() / (name + ".svg")) << content;
    }

    testsupport::TestEnvironment m_environment;
    std::optional<std::string> m_previous;
};

// The file declares 10 by 20 points, so at scale 2 the bitmap is 20 by 40 pixels. The red rect
// covers pixel rows 0 to 19 and the half-opaque blue covers rows 20 to 39.
TEST_F(ImageAssetsFolderTest, DrawsPremultipliedArgbAtTwicePointSize)
{
    write("folder_solid", R"(<svg xmlns="http://www.w3.org/2000/svg" width="10" height="20">
        <rect width="10" height="10" fill="#FF0000"/>
        <rect y="10" width="10" height="10" fill="#0000FF" fill-opacity="0.5"/></svg>)");
    auto image = Image::named("folder_solid");
    ASSERT_NE(image, nullptr);
    EXPECT_EQ(image->pixelWidth(), 20);
    EXPECT_EQ(image->pixelHeight(), 40);
    const auto& px = image->pixels();
    // The index is y * 20 + x. Pixel (5, 5) lies in the red half and is opaque red.
    EXPECT_EQ(px[5 * 20 + 5], 0xFFFF0000u);
    // Half-transparent blue is stored premultiplied: alpha and blue both about half.
    const std::uint32_t blue = px[30 * 20 + 5];
    // Pixel (5, 30) is in the blue half. At 0.5 opacity both alpha and blue come out near 128,
    // with one step allowed for rounding, and red and green must be zero.
    EXPECT_NEAR(static_cast<int>(alphaOf(blue)), 128, 1);
    EXPECT_NEAR(static_cast<int>(blue & 0xFF), 128, 1);
    EXPECT_EQ(blue & 0xFFFF00u, 0u);
}

TEST_F(ImageAssetsFolderTest, BrokenFilesGiveNothingAndAreLogged)
{
    write("folder_garbage", "this is not an svg");
    write("folder_empty", "");
    write("folder_truncated", R"(<svg xmlns="http://www.w3.org/2000/svg" width="10" height="10"><rect width=)");
    write("folder_sizeless", R"(<svg xmlns="http://www.w3.org/2000/svg"><rect width="10" height="10"/></svg>)");
    // The capture starts after the files are written and before any read, so what it holds comes
    // from the loads below.
    foundation::LogCapture log;
    for (const char* name : {"folder_garbage", "folder_empty", "folder_truncated", "folder_sizeless"}) {
        SCOPED_TRACE(name);
        EXPECT_EQ(Image::named(name), nullptr);
        // Each failed load must be logged under the asset's name.
        EXPECT_TRUE(log.contains(name));
    }
    // A name with no file in the folder also gives null; this case has no log check.
    EXPECT_EQ(Image::named("home_bg_missing_here"), nullptr);
}
