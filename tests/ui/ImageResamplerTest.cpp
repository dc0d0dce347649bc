/*
 * Checks that ImageResampler::resampled produces an image of the requested pixel size and scale
 * while keeping colours and opacity, and that it returns nothing for empty sizes. `halves` builds
 * a two-colour source image and `at` reads back one pixel by row-major index.
 */
#include "platform/ui/Image.h"
#include "platform/ui/ImageResampler.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <vector>

namespace {

// Left half one colour, right half another, premultiplied ARGB32.
std::shared_ptr<ui::Image> halves(int width, int height, std::uint32_t left, std::uint32_t right, bool opaque)
{
    // The product is taken in size_t so that width times height cannot overflow int.
    std::vector<std::uint32_t> pixels(static_cast<std::size_t>(width) * static_cast<std::size_t>(height));
    for (int y = 0; y < height; ++y) {
        // For width 800, columns 0..399 get `left` and columns 400..799 get `right`.
        for (int x = 0; x < width; ++x) pixels[static_cast<std::size_t>(y * width + x)] = x < width / 2 ? left : right;
    }
    auto image = std::make_shared<ui::Image>(width, height, 1.0, std::move(pixels));
    image->setOpaque(opaque);
    return image;
}

std::uint32_t at(const ui::Image& image, int x, int y)
{
    // Row-major indexing assumes rows packed pixelWidth() pixels apart with no padding.
    return image.pixels()[static_cast<std::size_t>(y * image.pixelWidth() + x)];
}

// A page of 800 pixels shown 750 wide at 2x keeps its picture, its aspect and its opacity.
TEST(ImageResamplerTest, APageComesOutAtTheShownSizeWithItsColours)
{
    struct Case {
        const char* name;
        bool opaque;
        std::uint32_t left, right;
    };
    for (const Case& c : {Case{"opaque page", true, 0xFF2040A0u, 0xFFF0E0D0u},
                          Case{"translucent picture", false, 0x80400000u, 0x00000000u}}) {
        SCOPED_TRACE(c.name);
        auto page = halves(800, 1200, c.left, c.right, c.opaque);

        // 800x1200 to 750x1125 keeps the 2:3 aspect. Scale 2 makes the point height 1125 / 2 =
        // 562.5, as checked below.
        auto shown = ui::ImageResampler::resampled(*page, 750, 1125, 2.0);

        ASSERT_TRUE(shown);
        EXPECT_EQ(shown->pixelWidth(), 750);
        EXPECT_EQ(shown->pixelHeight(), 1125);
        EXPECT_EQ(shown->scale(), 2.0);
        EXPECT_EQ(shown->size().height, 562.5);
        EXPECT_EQ(shown->isOpaque(), c.opaque);
        // x 100 sits well inside the left half (0..374) and x 650 inside the right half. The
        // bottom-right corner shows the last pixel keeps its exact colour.
        EXPECT_EQ(at(*shown, 100, 500), c.left);
        EXPECT_EQ(at(*shown, 650, 500), c.right);
        EXPECT_EQ(at(*shown, 749, 1124), c.right) << "the far edge is not faded";
    }
}

TEST(ImageResamplerTest, EmptySizesGiveNothing)
{
    auto page = halves(8, 8, 0xFF000000u, 0xFFFFFFFFu, true);
    // A zero or negative target dimension, or a source with no pixels, must give a null result.
    EXPECT_FALSE(ui::ImageResampler::resampled(*page, 0, 8, 1.0));
    EXPECT_FALSE(ui::ImageResampler::resampled(*page, 8, -1, 1.0));
    EXPECT_FALSE(ui::ImageResampler::resampled(ui::Image(0, 0, 1.0, {}), 8, 8, 1.0));
}

} // namespace
