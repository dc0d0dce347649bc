#pragma once

#include "support/ArtifactsDir.h"
#include "support/UiTestFixture.h"
#include "platform/foundation/RunLoop.h"
#include "platform/render/FrameRenderer.h"
#include "platform/render/HeadlessHost.h"
#include "platform/render/ImageSurface.h"
#include "platform/ui/Application.h"
#include "platform/ui/Image.h"
#include "platform/ui/Screen.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>

namespace rendertest {

// One pixel, unpremultiplied, components 0-255.
struct Rgba {
    int r = 0, g = 0, b = 0, a = 0;
};

inline Rgba pixelAt(const ui::Image& image, int px, int py)
{
    std::uint32_t p = image.pixels()[static_cast<std::size_t>(py) * image.pixelWidth() + px];
    int a = static_cast<int>(p >> 24);
    auto un = [a](std::uint32_t c) { return a == 0 ? 0 : static_cast<int>((c * 255 + a / 2) / a); };
    return {un((p >> 16) & 0xFF), un((p >> 8) & 0xFF), un(p & 0xFF), a};
}

// The pixel under a point (in points), sampled at the pixel's centre.
inline Rgba colorAt(const ui::Image& image, double x, double y)
{
    return pixelAt(image, static_cast<int>(x * image.scale()), static_cast<int>(y * image.scale()));
}

inline bool near(const Rgba& c, int r, int g, int b, int a = 255, int tolerance = 6)
{
    return std::abs(c.r - r) <= tolerance && std::abs(c.g - g) <= tolerance && std::abs(c.b - b) <= tolerance &&
           std::abs(c.a - a) <= tolerance;
}

// The bounding box, in points, of the pixels that differ from `background` by more than a
// little, inside the area `within` (in points).
inline ui::Rect inkBounds(const ui::Image& image, const ui::Rect& within, Rgba background)
{
    double s = image.scale();
    int x0 = std::max(0, static_cast<int>(within.minX() * s)), y0 = std::max(0, static_cast<int>(within.minY() * s));
    int x1 = std::min(image.pixelWidth(), static_cast<int>(within.maxX() * s));
    int y1 = std::min(image.pixelHeight(), static_cast<int>(within.maxY() * s));
    int minX = x1, minY = y1, maxX = -1, maxY = -1;
    for (int y = y0; y < y1; ++y) {
        for (int x = x0; x < x1; ++x) {
            if (near(pixelAt(image, x, y), background.r, background.g, background.b, background.a, 40)) continue;
            minX = std::min(minX, x);
            minY = std::min(minY, y);
            maxX = std::max(maxX, x);
            maxY = std::max(maxY, y);
        }
    }
    if (maxX < 0) return {};
    return {minX / s, minY / s, (maxX + 1 - minX) / s, (maxY + 1 - minY) / s};
}

inline std::filesystem::path artifactsDir()
{
    std::filesystem::path dir = testsupport::artifactsDir();
    std::filesystem::create_directories(dir);
    return dir;
}

// Keeps a picture a test made, for a person to look at.
inline void keepArtifact(const ui::Image& image, const std::string& name)
{
    std::string error;
    EXPECT_TRUE(render::ImageSurface::writePng(image, artifactsDir() / name, &error)) << error;
}

// The next frame `renderer` paints of `root`, as a picture.
inline std::shared_ptr<ui::Image> frameOf(render::FrameRenderer& renderer, const ui::View& root, double scale = 2.0)
{
    return render::ImageSurface::toImage(renderer.render(root, scale), scale);
}

// How many pixels of two pictures of one size differ, and where the first one is; empty when
// none does.
inline std::string difference(const ui::Image& a, const ui::Image& b)
{
    int count = 0, first = -1;
    for (std::size_t i = 0; i < a.pixels().size(); ++i) {
        if (a.pixels()[i] == b.pixels()[i]) continue;
        if (first < 0) first = static_cast<int>(i);
        ++count;
    }
    if (count == 0) return "";
    return std::to_string(count) + " pixels differ, the first at (" + std::to_string(first % a.pixelWidth()) + ", " +
           std::to_string(first / a.pixelWidth()) + ")";
}

// Every rendering test runs in an environment of its own, on the manual clock with the phone's
// default screen.
using RenderTest = testsupport::UiTestFixture;

} // namespace rendertest
