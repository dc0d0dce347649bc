/*
 * Renders small view trees off screen and checks their pixels. The tests cover label placement and
 * truncation, rounded corners and clipping, pattern and gradient fills, group alpha, transforms,
 * borders, shadows and image content modes. They also cover the cache of shrunk images, PNG
 * output, and the skipping of views that are off screen or covered by opaque content. Most tests
 * build a tree under a white canvas view, render it once with HeadlessHost::renderImage, and
 * measure the result with the support helpers. colorAt takes point coordinates, pixelAt takes
 * pixel coordinates, and inkBounds gives the box of pixels that differ from a background colour.
 * Tests that read render counters use a HeadlessHost or FrameRenderer instance and read its stats
 * after the render.
 */
#include "RenderTestSupport.h"

#include "platform/render/FrameRenderer.h"
#include "platform/render/HeadlessHost.h"
#include "platform/render/ScaledImageCache.h"
#include "platform/ui/Font.h"
#include "platform/ui/GradientLayer.h"
#include "platform/ui/Image.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"
#include "platform/ui/View.h"

#include <gtest/gtest.h>

using namespace rendertest;
using render::HeadlessHost;

namespace {

class PainterTest : public RenderTest {
protected:
    // A white 200 x 120 canvas to put views on.
    std::shared_ptr<ui::View> canvas(double width = 200, double height = 120)
    {
        auto root = ui::View::make(ui::Rect{0, 0, width, height});
        root->setBackgroundColor(ui::Color::white());
        return root;
    }

    std::shared_ptr<ui::Label> label(const std::string& text, const ui::Rect& frame, ui::TextAlignment alignment)
    {
        auto l = std::make_shared<ui::Label>(frame);
        l->setText(text);
        l->setTextAlignment(alignment);
        // All labels start in the 20-point system font, which is the font the alignment test
        // measures its text with.
        l->setFont(ui::Font::systemFont(20));
        return l;
    }
};

// The canvas colour, which inkBounds ignores when it looks for ink.
const Rgba kWhite{255, 255, 255, 255};

// A solid image of `w` x `h` points at scale 2.
std::shared_ptr<ui::Image> solidImage(int w, int h, std::uint32_t argb)
{
    // At scale 2, w x h points take 2w x 2h pixels, so the vector holds w * h * 4 entries;
    // solidImage(20, 10, ...) is 40 x 20 pixels, 800 entries.
    return std::make_shared<ui::Image>(w * 2, h * 2, 2.0, std::vector<std::uint32_t>(static_cast<std::size_t>(w * h * 4), argb));
}

} // namespace

// The name serves both as the test-name suffix and in the artifact file name.
struct AlignmentCase {
    ui::TextAlignment alignment;
    const char* name;
};

class LabelAlignmentTest : public PainterTest, public ::testing::WithParamInterface<AlignmentCase> {};

TEST_P(LabelAlignmentTest, TextInksItsOwnSideOfTheLabelAndStaysInside)
{
    auto root = canvas();
    ui::Rect frame{20, 30, 160, 40};
    root->addSubview(label("漫画 Abc", frame, GetParam().alignment));
    auto image = HeadlessHost::renderImage(*root);
    keepArtifact(*image, std::string("label-") + GetParam().name + ".png");

    // The ASSERT below stops the test if nothing was drawn, since the bounds checks would mean
    // nothing on an empty box.
    ui::Rect ink = inkBounds(*image, root->bounds(), kWhite);
    ASSERT_FALSE(ink.isEmpty());
    // All ink inside the label, vertically centred in it.
    EXPECT_GE(ink.minX(), frame.minX());
    EXPECT_LE(ink.maxX(), frame.maxX());
    EXPECT_GE(ink.minY(), frame.minY());
    EXPECT_LE(ink.maxY(), frame.maxY());
    EXPECT_NEAR(ink.midY(), frame.midY(), 4);
    // The ink should cover at least 80% of the measured width and exceed it by no more than one
    // point.
    double textWidth = ui::Font::systemFont(20).sizeOfText("漫画 Abc").width;
    EXPECT_GT(ink.width(), textWidth * 0.8);
    EXPECT_LE(ink.width(), textWidth + 1);
    switch (GetParam().alignment) {
    case ui::TextAlignment::Left: EXPECT_LT(ink.minX(), frame.minX() + 4); break;
    case ui::TextAlignment::Center: EXPECT_NEAR(ink.midX(), frame.midX(), 3); break;
    case ui::TextAlignment::Right: EXPECT_GT(ink.maxX(), frame.maxX() - 4); break;
    }
}

// The lambda names each instance by its case, for example .../left, instead of by its index.
INSTANTIATE_TEST_SUITE_P(Alignments, LabelAlignmentTest,
                         ::testing::Values(AlignmentCase{ui::TextAlignment::Left, "left"},
                                           AlignmentCase{ui::TextAlignment::Center, "center"},
                                           AlignmentCase{ui::TextAlignment::Right, "right"}),
                         [](const auto& testInfo) { return std::string(testInfo.param.name); });

TEST_F(PainterTest, LabelSizedToItsTextShowsAllOfItAndALongTextEndsInsideWithAnEllipsis)
{
    // A title label is made exactly as wide as its measured text; rounding must not cut it.
    auto root = canvas(300, 120);
    auto fitted = label("青柚漫画 Comics", {10, 10, 0, 30}, ui::TextAlignment::Left);
    fitted->setFont(ui::Font::boldSystemFont(17));
    // The bold font has to be set before measuring; measuring first would give the width of the
    // 20-point regular font. A zero size asks for the text's natural size.
    fitted->setFrame({10, 10, fitted->sizeThatFits({0, 0}).width, 30});
    auto roomy = label("青柚漫画 Comics", {10, 50, 280, 30}, ui::TextAlignment::Left);
    roomy->setFont(ui::Font::boldSystemFont(17));
    auto cut = label("一二三四五六七八九十一二三四五六七八九十", {10, 85, 120, 30}, ui::TextAlignment::Left);
    root->addSubview(fitted);
    root->addSubview(roomy);
    root->addSubview(cut);
    auto image = HeadlessHost::renderImage(*root);
    keepArtifact(*image, "label-fit-and-ellipsis.png");

    ui::Rect fittedInk = inkBounds(*image, {0, 10, 300, 30}, kWhite);
    ui::Rect roomyInk = inkBounds(*image, {0, 50, 300, 30}, kWhite);
    // Both labels show the same text in the same font, so a fitted label that clipped its last
    // glyph would come out narrower than the roomy one.
    EXPECT_NEAR(fittedInk.width(), roomyInk.width(), 0.6) << "the fitted label lost part of its text";
    ui::Rect cutInk = inkBounds(*image, {0, 85, 300, 30}, kWhite);
    // The frame ends at x 130; the extra half point allows for antialiasing. More than 100 points
    // of ink shows that the text fills the label up to the ellipsis.
    EXPECT_LE(cutInk.maxX(), 130.5);
    EXPECT_GT(cutInk.width(), 100);
}

TEST_F(PainterTest, MultiLineLabelShowsOnlyTheLinesItsHeightHolds)
{
    auto root = canvas(200, 200);
    auto l = label("第一行文字很长很长很长 第二行文字很长很长很长 第三行文字很长很长很长 第四行", {10, 10, 120, 55},
                   ui::TextAlignment::Left);
    // Zero places no limit on the line count, so the label's height alone decides how many lines
    // show: 55 points hold two lines of the 20-point font, but not three.
    l->setNumberOfLines(0);
    root->addSubview(l);
    auto image = HeadlessHost::renderImage(*root);
    keepArtifact(*image, "label-multiline.png");
    ui::Rect ink = inkBounds(*image, root->bounds(), kWhite);
    EXPECT_GE(ink.minY(), 10);
    EXPECT_LE(ink.maxY(), 65);
    EXPECT_GT(ink.height(), 35) << "two lines fit in 55 points";
}

TEST_F(PainterTest, RoundedCornersClipTheSubviewsAndLeaveTheCornersClear)
{
    // The root has no background, so anything outside the card stays fully transparent, which is
    // what the alpha checks read.
    auto root = ui::View::make(ui::Rect{0, 0, 100, 100});
    auto card = ui::View::make(ui::Rect{10, 10, 80, 80});
    card->setBackgroundColor(ui::Color(1, 0, 0));
    card->layer().setCornerRadius(20);
    card->setClipsToBounds(true);
    // The blue fill overhangs the card on every side, so only the card's clipping shape decides
    // where blue shows.
    auto fill = ui::View::make(ui::Rect{-10, -10, 100, 100});
    fill->setBackgroundColor(ui::Color(0, 0, 1));
    card->addSubview(fill);
    root->addSubview(card);
    auto image = HeadlessHost::renderImage(*root);
    keepArtifact(*image, "corner-clip.png");

    // Each point lies in a 20-point corner square outside the arc, so clipping has to leave it
    // clear.
    for (ui::Point corner : {ui::Point{11, 11}, ui::Point{88.5, 11}, ui::Point{11, 88.5}, ui::Point{88.5, 88.5}}) {
        EXPECT_EQ(colorAt(*image, corner.x, corner.y).a, 0) << corner.x << "," << corner.y;
    }
    EXPECT_TRUE(near(colorAt(*image, 50, 50), 0, 0, 255));
    EXPECT_TRUE(near(colorAt(*image, 50, 10.5), 0, 0, 255)) << "the edge's middle is inside the rounded shape";
    EXPECT_EQ(colorAt(*image, 5, 50).a, 0) << "the subview does not spill outside the card";
}

TEST_F(PainterTest, RoundedBackgroundWithoutClippingLetsSubviewsOut)
{
    auto root = ui::View::make(ui::Rect{0, 0, 100, 100});
    auto card = ui::View::make(ui::Rect{10, 10, 80, 80});
    card->setBackgroundColor(ui::Color(1, 0, 0));
    card->layer().setCornerRadius(20);
    // The badge sits at (2, 2) to (18, 18) in the root, half outside the card, which does not
    // clip.
    auto badge = ui::View::make(ui::Rect{-8, -8, 16, 16});
    badge->setBackgroundColor(ui::Color(0, 0, 1));
    card->addSubview(badge);
    root->addSubview(card);
    auto image = HeadlessHost::renderImage(*root);
    EXPECT_EQ(colorAt(*image, 88.5, 88.5).a, 0) << "the background is rounded";
    EXPECT_TRUE(near(colorAt(*image, 4, 4), 0, 0, 255)) << "the badge sticks out";
}

TEST_F(PainterTest, PatternBackgroundRepeatsItsTile)
{
    // A 10 x 10 point tile: a dark top-left quarter on white.
    std::vector<std::uint32_t> pixels(20 * 20, 0xFFFFFFFFu);
    // At scale 2 the 20 x 20 pixel tile is 10 x 10 points, and its dark top-left 10 x 10 pixels
    // are the first 5 x 5 points.
    for (int y = 0; y < 10; ++y)
        for (int x = 0; x < 10; ++x) pixels[static_cast<std::size_t>(y * 20 + x)] = 0xFF203040u;
    auto tile = std::make_shared<ui::Image>(20, 20, 2.0, pixels);
    auto root = ui::View::make(ui::Rect{0, 0, 100, 60});
    root->setBackgroundColor(ui::Color::pattern(tile));
    auto image = HeadlessHost::renderImage(*root);
    keepArtifact(*image, "pattern-tiles.png");

    for (double x : {2.5, 12.5, 52.5, 92.5}) {
        for (double y : {2.5, 22.5, 52.5}) {
            // The dark quarter covers the first 5 points of each 10-point period on both axes;
            // (12.5, 22.5), for one, lies 2.5 points into a period on each axis and is dark.
            bool dark = std::fmod(x, 10.0) < 5 && std::fmod(y, 10.0) < 5;
            Rgba c = colorAt(*image, x, y);
            EXPECT_TRUE(dark ? near(c, 0x20, 0x30, 0x40) : near(c, 255, 255, 255)) << x << "," << y;
        }
    }
}

TEST_F(PainterTest, HomeBackgroundAssetTilesWithItsOwnPeriod)
{
    auto tile = ui::Image::named("home_bg");
    // An ASSERT, because the tile's size is read below.
    ASSERT_TRUE(tile);
    auto root = ui::View::make(ui::Rect{0, 0, 375, 200});
    root->setBackgroundColor(ui::Color::pattern(tile));
    auto image = HeadlessHost::renderImage(*root);
    keepArtifact(*image, "home-bg-tiled.png");
    int period = tile->pixelWidth();
    int periodY = tile->pixelHeight();
    int mismatches = 0;
    // Each sampled pixel is compared with the pixel one tile pixel-width to the right and the one
    // a tile pixel-height below, within 2 on each channel. The loop bounds keep both partners
    // inside the image.
    for (int y = 0; y + periodY < image->pixelHeight(); y += 7) {
        for (int x = 0; x + period < image->pixelWidth(); x += 5) {
            Rgba a = pixelAt(*image, x, y), b = pixelAt(*image, x + period, y), c = pixelAt(*image, x, y + periodY);
            if (!near(a, b.r, b.g, b.b, b.a, 2) || !near(a, c.r, c.g, c.b, c.a, 2)) ++mismatches;
        }
    }
    EXPECT_EQ(mismatches, 0);
    EXPECT_EQ(pixelAt(*image, 1, 1).a, 255) << "the pattern covers the view";
}

TEST_F(PainterTest, PngAtTwiceTheScaleHasTwiceThePointsInPixels)
{
    auto root = canvas(375, 667);
    for (double scale : {1.0, 2.0}) {
        // Files are named by the integer scale, window-1x.png and window-2x.png.
        auto path = artifactsDir() / ("window-" + std::to_string(static_cast<int>(scale)) + "x.png");
        std::string error;
        ASSERT_TRUE(HeadlessHost::writePng(*root, path, scale, &error)) << error;
        render::SurfacePtr png(cairo_image_surface_create_from_png(path.c_str()));
        // When loading fails, cairo gives back a surface with an error status rather than null, so
        // the status is checked before the size is read.
        ASSERT_EQ(cairo_surface_status(png.get()), CAIRO_STATUS_SUCCESS);
        // At scale 2 the 375 x 667 point window has to come out 750 x 1334 pixels.
        EXPECT_EQ(cairo_image_surface_get_width(png.get()), static_cast<int>(375 * scale));
        EXPECT_EQ(cairo_image_surface_get_height(png.get()), static_cast<int>(667 * scale));
    }
}

TEST_F(PainterTest, WritingIntoAMissingPlaceFailsWithAReason)
{
    auto root = canvas();
    std::string error;
    // The directory does not exist under /proc, so the write cannot succeed, and writePng has to
    // say why in the error string.
    EXPECT_FALSE(HeadlessHost::writePng(*root, "/proc/no-such-place/x.png", 2.0, &error));
    EXPECT_FALSE(error.empty());
}

TEST_F(PainterTest, GradientSublayerLiesUnderTheLabelsWhiteText)
{
    auto root = canvas(200, 60);
    auto title = label("白色标题 White", {0, 0, 200, 60}, ui::TextAlignment::Center);
    title->setTextColor(ui::Color::white());
    auto gradient = ui::GradientLayer::make();
    gradient->setFrame({0, 0, 200, 60});
    // From the top of the label to its bottom, the gradient goes from fully transparent to 80%
    // black.
    gradient->setColors({ui::Color(0, 0, 0, 0), ui::Color(0, 0, 0, 0.8)});
    title->layer().addSublayer(gradient);
    root->addSubview(title);
    auto image = HeadlessHost::renderImage(*root);
    keepArtifact(*image, "gradient-under-text.png");

    EXPECT_TRUE(near(colorAt(*image, 2, 1), 255, 255, 255, 255, 10)) << "clear at the top";
    Rgba bottom = colorAt(*image, 2, 59);
    EXPECT_LT(bottom.r, 80) << "dark at the bottom";
    // Where the text crosses the dark lower half, its pixels are white: the text is on top.
    int whiteTextPixels = 0;
    // Pixel rows 60 to 79 are points 30 to 40, where the gradient is already at about 0.4 alpha
    // and turns the white canvas to about 153. Near-white pixels there can only be text drawn over
    // the gradient.
    for (int y = 60; y < 80; ++y)
        for (int x = 0; x < image->pixelWidth(); ++x)
            if (near(pixelAt(*image, x, y), 255, 255, 255, 255, 12)) ++whiteTextPixels;
    EXPECT_GT(whiteTextPixels, 20);
}

TEST_F(PainterTest, GradientLocationsBeyondTheEdgesStretchTheBlend)
{
    auto root = ui::View::make(ui::Rect{0, 0, 40, 90});
    auto gradient = ui::GradientLayer::make();
    gradient->setFrame({0, 0, 40, 90});
    gradient->setColors({ui::Color(0, 0, 0), ui::Color(1, 1, 1)});
    // Black sits half the view's height above the top edge, so the blend spans 1.5 heights. At
    // mid-height the fraction is 1 / 1.5, about 170 on a 0 to 255 scale.
    gradient->setLocations({-0.5, 1.0});
    root->layer().addSublayer(gradient);
    auto image = HeadlessHost::renderImage(*root);
    // At the top edge the blend is a third of the way from black to white.
    EXPECT_NEAR(colorAt(*image, 20, 0.25).r, 85, 6);
    EXPECT_NEAR(colorAt(*image, 20, 89.75).r, 255, 6);
    EXPECT_NEAR(colorAt(*image, 20, 45).r, 170, 8);
}

struct InvisibleCase {
    const char* name;
    // Makes the child invisible by acting on the parent, the child or both.
    void (*setUp)(ui::View& parent, ui::View& child);
};

class InvisibleViewTest : public PainterTest, public ::testing::WithParamInterface<InvisibleCase> {};

TEST_P(InvisibleViewTest, LeavesTheCanvasUntouched)
{
    auto root = canvas(100, 100);
    auto parent = ui::View::make(ui::Rect{10, 10, 80, 80});
    auto child = ui::View::make(ui::Rect{0, 0, 80, 80});
    child->setBackgroundColor(ui::Color(1, 0, 0));
    auto text = std::make_shared<ui::Label>(ui::Rect{0, 0, 80, 80});
    text->setText("不可见");
    child->addSubview(text);
    parent->addSubview(child);
    root->addSubview(parent);
    // The child is red and holds a label; after this set-up no pixel may differ from the white
    // canvas.
    GetParam().setUp(*parent, *child);
    auto image = HeadlessHost::renderImage(*root);
    EXPECT_TRUE(inkBounds(*image, root->bounds(), kWhite).isEmpty());
}

INSTANTIATE_TEST_SUITE_P(
    Cases, InvisibleViewTest,
    ::testing::Values(InvisibleCase{"hidden", [](ui::View&, ui::View& c) { c.setHidden(true); }},
                      InvisibleCase{"alphaZero", [](ui::View&, ui::View& c) { c.setAlpha(0); }},
                      InvisibleCase{"hiddenParent", [](ui::View& p, ui::View&) { p.setHidden(true); }},
                      InvisibleCase{"transparentParent", [](ui::View& p, ui::View&) { p.setAlpha(0); }},
                      InvisibleCase{"scaledToNothing",
                                    [](ui::View&, ui::View& c) { c.setTransform(ui::AffineTransform::scale(0, 0)); }},
                      InvisibleCase{"outsideAClippingParent",
                                    [](ui::View& p, ui::View& c) {
                                        p.setClipsToBounds(true);
                                        // The parent is 80 points wide, so a child starting at x
                                        // 100 lies wholly outside it.
                                        c.setFrame({100, 0, 80, 80});
                                    }}),
    [](const auto& testInfo) { return std::string(testInfo.param.name); });

TEST_F(PainterTest, AlphaAppliesToTheViewAsOneGroup)
{
    auto root = canvas(100, 50);
    auto group = ui::View::make(ui::Rect{0, 0, 100, 50});
    group->setAlpha(0.5);
    for (double x : {10.0, 40.0}) {
        auto square = ui::View::make(ui::Rect{x, 10, 50, 30});
        square->setBackgroundColor(ui::Color(0, 0, 0));
        group->addSubview(square);
    }
    root->addSubview(group);
    auto image = HeadlessHost::renderImage(*root);
    // The squares overlap from x 40 to 60. Alpha applied to each square on its own would darken
    // the overlap to 255 * 0.25, about 64; alpha applied to the group leaves it at about 128, like
    // the single square.
    Rgba single = colorAt(*image, 20, 25), overlap = colorAt(*image, 50, 25);
    EXPECT_NEAR(single.r, 128, 3);
    EXPECT_NEAR(overlap.r, single.r, 2) << "overlapping children must not darken each other";
}

TEST_F(PainterTest, ScaleTransformShrinksAboutTheCentre)
{
    auto root = canvas(200, 200);
    auto box = ui::View::make(ui::Rect{50, 50, 100, 100});
    box->setBackgroundColor(ui::Color(0, 0, 0));
    // The scale acts about the view's centre (100, 100), so the 100-point box shrinks to 50 points
    // spanning 75 to 125; 0.6 allows for about one pixel at scale 2.
    box->setTransform(ui::AffineTransform::scale(0.5, 0.5));
    root->addSubview(box);
    auto image = HeadlessHost::renderImage(*root);
    ui::Rect ink = inkBounds(*image, root->bounds(), kWhite);
    EXPECT_NEAR(ink.minX(), 75, 0.6);
    EXPECT_NEAR(ink.maxX(), 125, 0.6);
    EXPECT_NEAR(ink.minY(), 75, 0.6);
    EXPECT_NEAR(ink.maxY(), 125, 0.6);
}

TEST_F(PainterTest, BorderLiesInsideTheBounds)
{
    auto root = canvas(100, 100);
    auto box = ui::View::make(ui::Rect{20, 20, 60, 60});
    box->layer().setBorderWidth(4);
    box->layer().setBorderColor(ui::Color(0, 0, 1));
    root->addSubview(box);
    auto image = HeadlessHost::renderImage(*root);
    // The box starts at x 20, so the 4-point border covers 20 to 24. Points 21 and 23.5 are blue,
    // while 19.5 outside it and 25 inside it stay white, since the box has no background.
    EXPECT_TRUE(near(colorAt(*image, 21, 50), 0, 0, 255));
    EXPECT_TRUE(near(colorAt(*image, 23.5, 50), 0, 0, 255));
    EXPECT_TRUE(near(colorAt(*image, 19.5, 50), 255, 255, 255));
    EXPECT_TRUE(near(colorAt(*image, 25, 50), 255, 255, 255));
}

TEST_F(PainterTest, ShadowIsSoftAndFallsOffAwayFromTheBar)
{
    // The navigation bar: red, black shadow at opacity 1 and radius 10, no offset.
    auto root = canvas(375, 160);
    auto bar = ui::View::make(ui::Rect{0, 0, 375, 64});
    bar->setBackgroundColor(ui::Color::fromRGB255(247, 97, 81));
    bar->layer().setShadowColor(ui::Color::black());
    bar->layer().setShadowOpacity(1);
    bar->layer().setShadowRadius(10);
    bar->layer().setShadowOffset({0, 0});
    root->addSubview(bar);
    auto image = HeadlessHost::renderImage(*root);
    keepArtifact(*image, "navigation-shadow.png");

    EXPECT_TRUE(near(colorAt(*image, 187, 32), 247, 97, 81)) << "the bar covers its own shadow";
    int previous = -1;
    // The samples move downward from just under the bar's bottom edge at 64; each must be lighter
    // than the one before.
    for (double y : {64.5, 67.0, 70.0, 74.0, 80.0}) {
        int level = colorAt(*image, 187, y).r;
        EXPECT_GT(level, previous) << "the shadow lightens further from the bar, at y " << y;
        previous = level;
    }
    EXPECT_LT(colorAt(*image, 187, 64.5).r, 190) << "there is a shadow right under the bar";
    EXPECT_GT(colorAt(*image, 187, 100).r, 250) << "and none far away";
}

struct ContentModeCase {
    ui::ContentMode mode;
    const char* name;
    ui::Rect expectedInk;
};

class ContentModeTest : public PainterTest, public ::testing::WithParamInterface<ContentModeCase> {};

// Clipping cuts the aspect-fill image, which overflows the view, to the 40 x 40 frame.
TEST_P(ContentModeTest, PlacesTheImageAsTheModeSays)
{
    auto root = canvas(100, 100);
    auto view = std::make_shared<ui::ImageView>(ui::Rect{30, 30, 40, 40});
    view->setImage(solidImage(20, 10, 0xFF000000u));
    view->setContentMode(GetParam().mode);
    view->setClipsToBounds(true);
    root->addSubview(view);
    auto image = HeadlessHost::renderImage(*root);
    ui::Rect ink = inkBounds(*image, root->bounds(), kWhite);
    const ui::Rect& e = GetParam().expectedInk;
    EXPECT_NEAR(ink.minX(), e.minX(), 0.6);
    EXPECT_NEAR(ink.minY(), e.minY(), 0.6);
    EXPECT_NEAR(ink.maxX(), e.maxX(), 0.6);
    EXPECT_NEAR(ink.maxY(), e.maxY(), 0.6);
}

// A 20 x 10 point image in a 40 x 40 view at (30, 30). Fit scales it by 2 to 40 x 20 and centres
// it at y 40. Aspect fill scales it by 4 to 80 x 40, which is clipped to the view. Center leaves
// it at 20 x 10 at (40, 45). Top puts it centred at the top edge, (40, 30).
INSTANTIATE_TEST_SUITE_P(Modes, ContentModeTest,
                         ::testing::Values(ContentModeCase{ui::ContentMode::ScaleToFill, "fill", {30, 30, 40, 40}},
                                           ContentModeCase{ui::ContentMode::ScaleAspectFit, "fit", {30, 40, 40, 20}},
                                           ContentModeCase{ui::ContentMode::ScaleAspectFill, "aspectFill", {30, 30, 40, 40}},
                                           ContentModeCase{ui::ContentMode::Center, "center", {40, 45, 20, 10}},
                                           ContentModeCase{ui::ContentMode::Top, "top", {40, 30, 20, 10}}),
                         [](const auto& testInfo) { return std::string(testInfo.param.name); });

TEST_F(PainterTest, OnlyTheVisibleRowsOfALongListArePainted)
{
    auto root = canvas(375, 667);
    auto list = ui::View::make(ui::Rect{0, 64, 375, 603});
    list->setClipsToBounds(true);
    for (int i = 0; i < 5000; ++i) {
        auto row = ui::View::make(ui::Rect{0, i * 44.0, 375, 44});
        auto text = std::make_shared<ui::Label>(ui::Rect{15, 0, 300, 44});
        text->setText("第 " + std::to_string(i) + " 行");
        row->addSubview(text);
        list->addSubview(row);
    }
    // Scrolled far down, as a scroll view moves its bounds.
    list->setBounds({0, 44.0 * 3000, 375, 603});
    root->addSubview(list);
    render::HeadlessHost host;
    auto image = host.renderFrame(*root);
    keepArtifact(*image, "long-list.png");
    EXPECT_LT(host.lastStats().viewsPainted, 40u);
    EXPECT_GT(host.lastStats().viewsSkipped, 4900u);
    // The list starts at y 64, so the first 44 points below that are row 3000's.
    EXPECT_FALSE(inkBounds(*image, {0, 64, 375, 44}, kWhite).isEmpty()) << "row 3000 shows at the top";
}

namespace {

// A fine black and white checkerboard of one-pixel squares, `size` pixels square, at scale 2.
std::shared_ptr<ui::Image> checkerboard(int size)
{
    // size x size pixels at scale 2, so checkerboard(400) is 200 points square.
    std::vector<std::uint32_t> pixels(static_cast<std::size_t>(size * size));
    for (int y = 0; y < size; ++y)
        for (int x = 0; x < size; ++x) pixels[static_cast<std::size_t>(y * size + x)] = (x + y) % 2 ? 0xFFFFFFFFu : 0xFF000000u;
    // Neighbouring pixels alternate because the colour depends on the parity of x + y.
    return std::make_shared<ui::Image>(size, size, 2.0, pixels);
}

} // namespace

TEST_F(PainterTest, LargeImageShrunkFarDownIsAveragedNotAliased)
{
    auto root = canvas(100, 100);
    auto view = std::make_shared<ui::ImageView>(ui::Rect{10, 10, 20, 20});
    // 200 points shown in 20 points is a tenfold shrink. Averaging gives mid grey, near 128; point
    // sampling would give pure black or white.
    view->setImage(checkerboard(400));
    root->addSubview(view);
    auto image = HeadlessHost::renderImage(*root);
    for (double x = 11; x < 29; x += 1.5) {
        for (double y = 11; y < 29; y += 1.5) EXPECT_NEAR(colorAt(*image, x, y).r, 128, 24) << x << "," << y;
    }
}

TEST_F(PainterTest, ShrunkCopiesGoWithTheirImages)
{
    auto root = canvas(100, 100);
    auto view = std::make_shared<ui::ImageView>(ui::Rect{10, 10, 20, 20});
    root->addSubview(view);
    // The cache is shared across tests, so only changes in its count are checked.
    auto& cache = render::ScaledImageCache::shared();
    view->setImage(checkerboard(300));
    HeadlessHost::renderImage(*root);
    // At least one copy is made for the 300-pixel board shrunk into the 20-point view.
    std::size_t kept = cache.entryCount();
    EXPECT_GE(kept, 1u);
    HeadlessHost::renderImage(*root);
    EXPECT_EQ(cache.entryCount(), kept) << "the copy is reused";
    // The first image is let go; drawing the next one drops its copy.
    view->setImage(checkerboard(320));
    HeadlessHost::renderImage(*root);
    // A new copy is made for the 320-pixel board, and the count stays the same because the
    // 300-pixel board's copy went away with it; the test keeps no other pointer to that board.
    EXPECT_EQ(cache.entryCount(), kept);
}

// A reader page of 800 pixels shown 750 pixels wide is shrunk once, and the copy is what
// later frames draw.
TEST_F(PainterTest, APageShownALittleSmallerIsShrunkOnceAndItsCopyReused)
{
    auto root = canvas(375, 600);
    auto view = std::make_shared<ui::ImageView>(ui::Rect{0, 0, 375, 562.5});
    auto page = std::make_shared<ui::Image>(800, 1200, 1.0, std::vector<std::uint32_t>(800u * 1200u, 0xFF2040A0u));
    page->setOpaque(true);
    view->setImage(page);
    root->addSubview(view);
    auto& cache = render::ScaledImageCache::shared();
    std::size_t before = cache.entryCount();

    HeadlessHost::renderImage(*root);
    // An ASSERT, because the reuse check below depends on a copy having been made.
    ASSERT_EQ(cache.entryCount(), before + 1);
    auto image = HeadlessHost::renderImage(*root);

    EXPECT_EQ(cache.entryCount(), before + 1) << "the second frame draws the same copy";
    // (187, 280) lies inside the page's 562.5-point height; (187, 580) lies below it.
    EXPECT_TRUE(near(colorAt(*image, 187, 280), 0x20, 0x40, 0xA0));
    EXPECT_TRUE(near(colorAt(*image, 187, 580), 255, 255, 255)) << "nothing below the page";
}

// Opaque pictures are copied over what lies beneath where they cover whole pixels, and
// blended at edges that fall inside a pixel; either way their colours come out unchanged.
TEST_F(PainterTest, AnOpaquePictureShowsItsOwnColoursOverAnyBackground)
{
    struct Case {
        ui::Rect frame;
        const char* name;
    };
    // 10.25 points is half a pixel at scale 2, so the second frame puts all four edges of the
    // picture inside pixels.
    for (const Case& c : {Case{{10, 10, 50, 40}, "whole pixels"}, Case{{10.25, 10.25, 50, 40}, "between pixels"}}) {
        // Labels any failure with the case's name, since both cases run in one test.
        SCOPED_TRACE(c.name);
        auto root = canvas(100, 80);
        root->setBackgroundColor(ui::Color::fromRGB255(200, 0, 0));
        auto picture = solidImage(50, 40, 0xFF10C030u);
        picture->setOpaque(true);
        auto view = std::make_shared<ui::ImageView>(c.frame);
        view->setImage(picture);
        root->addSubview(view);

        auto image = HeadlessHost::renderImage(*root);

        EXPECT_TRUE(near(colorAt(*image, 35, 30), 0x10, 0xC0, 0x30));
        EXPECT_TRUE(near(colorAt(*image, 5, 5), 200, 0, 0)) << "the background around it stays";
        EXPECT_TRUE(near(colorAt(*image, 70, 60), 200, 0, 0));
    }
}

// A view without a background of its own casts the shadow of what it shows; the shadow
// follows the content when it changes, though masks are kept from frame to frame.
TEST_F(PainterTest, AContentShadowFollowsItsContentFrameAfterFrame)
{
    auto root = canvas(200, 120);
    auto bar = ui::View::make(ui::Rect{0, 0, 200, 60});
    // The bar has no background, so its shadow can come only from the blue box it holds.
    bar->layer().setShadowColor(ui::Color::black());
    bar->layer().setShadowOpacity(1);
    bar->layer().setShadowRadius(6);
    auto box = ui::View::make(ui::Rect{20, 20, 40, 40});
    box->setBackgroundColor(ui::Color::fromRGB255(0, 0, 255));
    bar->addSubview(box);
    root->addSubview(bar);

    auto first = HeadlessHost::renderImage(*root);
    auto again = HeadlessHost::renderImage(*root);
    box->setFrame({120, 20, 40, 40});
    auto moved = HeadlessHost::renderImage(*root);

    // The box spans x 20 to 60 and ends at y 60, so (40, 62) lies just under it, and (140, 62)
    // lies under bare bar.
    EXPECT_LT(colorAt(*first, 40, 62).r, 245) << "a shadow under the box";
    EXPECT_GT(colorAt(*first, 140, 62).r, 253) << "none where the bar shows nothing";
    // Two renders of an unchanged tree must match pixel for pixel.
    EXPECT_EQ(first->pixels(), again->pixels());
    EXPECT_GT(colorAt(*moved, 40, 62).r, 253) << "the shadow left with the box";
    EXPECT_LT(colorAt(*moved, 140, 62).r, 245);
}

// Opaque pictures and backgrounds hide what is painted before them, which is then left out;
// what they do not cover, because a parent clips them or they show through, is painted.
TEST_F(PainterTest, WhatOpaqueViewsCoverIsLeftOutAndTheRestStillShows)
{
    auto root = canvas(100, 100);
    root->setBackgroundColor(ui::Color::fromRGB255(200, 0, 0));
    auto clipped = ui::View::make(ui::Rect{10, 10, 30, 30});
    clipped->setClipsToBounds(true);
    auto page = solidImage(100, 100, 0xFF0000FFu);
    page->setOpaque(true);
    auto big = std::make_shared<ui::ImageView>(ui::Rect{0, 0, 100, 100});
    big->setImage(page);
    clipped->addSubview(big);
    auto faint = std::make_shared<ui::ImageView>(ui::Rect{50, 50, 40, 40});
    // Shares the opaque page, but at alpha 0.5 it lets the red background show through.
    faint->setImage(page);
    faint->setAlpha(0.5);
    root->addSubview(clipped);
    root->addSubview(faint);

    render::FrameRenderer renderer;
    // The renderer is used directly at scale 2, so the test can read its stats, although this test
    // does not.
    auto image = render::ImageSurface::toImage(renderer.render(*root, 2.0), 2.0);

    EXPECT_TRUE(near(colorAt(*image, 25, 25), 0, 0, 255)) << "the picture inside its clipping parent";
    EXPECT_TRUE(near(colorAt(*image, 45, 25), 200, 0, 0)) << "the background beside it, where the picture is clipped";
    // Half blue over red gives (200 * 0.5, 0, 255 * 0.5), about (100, 0, 128).
    EXPECT_TRUE(near(colorAt(*image, 70, 70), 100, 0, 128, 255, 8)) << "the background through the faint picture";
    EXPECT_TRUE(near(colorAt(*image, 95, 5), 200, 0, 0));
}

TEST_F(PainterTest, AFullWindowPageLeavesOutTheBackgroundsBeneathIt)
{
    auto root = canvas(100, 100);
    auto list = ui::View::make(ui::Rect{0, 0, 100, 100});
    list->setBackgroundColor(ui::Color::black());
    auto page = solidImage(100, 100, 0xFF10C030u);
    page->setOpaque(true);
    auto shown = std::make_shared<ui::ImageView>(ui::Rect{0, 0, 100, 100});
    shown->setImage(page);
    list->addSubview(shown);
    root->addSubview(list);

    render::FrameRenderer renderer;
    auto image = render::ImageSurface::toImage(renderer.render(*root, 2.0), 2.0);

    // The opaque page covers all of both the root's white and the list's black, so neither fill is
    // painted.
    EXPECT_EQ(renderer.stats().fillsCovered, 2u) << "the white and the black backgrounds";
    EXPECT_TRUE(near(colorAt(*image, 50, 50), 0x10, 0xC0, 0x30));
    EXPECT_TRUE(near(colorAt(*image, 99.5, 99.5), 0x10, 0xC0, 0x30));
}

// A view that lies outside the canvas still shows the subviews that stick out of it into the
// canvas; only a view that clips takes its subviews with it.
TEST_F(PainterTest, SubviewsStickingOutOfAViewBeyondTheCanvasAreStillPainted)
{
    auto root = canvas(200, 120);
    auto outpost = ui::View::make(ui::Rect{210, 10, 20, 20});
    // The outpost lies past the canvas's right edge at x 210, but its child at -50 lands at x 160
    // to 180 inside the canvas, where (170, 30) has to be blue.
    auto stray = ui::View::make(ui::Rect{-50, 10, 20, 20});
    stray->setBackgroundColor(ui::Color::fromRGB255(0, 0, 255));
    outpost->addSubview(stray);
    root->addSubview(outpost);
    auto clipping = ui::View::make(ui::Rect{210, 60, 20, 20});
    clipping->setClipsToBounds(true);
    // Under the clipping view the same offset would place red at (170, 80), but the clipping takes
    // it away.
    auto hidden = ui::View::make(ui::Rect{-50, 10, 20, 20});
    hidden->setBackgroundColor(ui::Color::fromRGB255(255, 0, 0));
    clipping->addSubview(hidden);
    root->addSubview(clipping);

    auto image = HeadlessHost::renderImage(*root);
    EXPECT_TRUE(near(colorAt(*image, 170, 30), 0, 0, 255)) << "the subview sticking out";
    EXPECT_TRUE(near(colorAt(*image, 170, 80), 255, 255, 255)) << "the subview of a clipping view";
}

// The shadow of a view's content follows all of it, a picture larger than the view included.
TEST_F(PainterTest, AContentShadowTakesInAPictureLargerThanItsView)
{
    auto root = canvas(200, 120);
    auto picture = std::make_shared<ui::ImageView>(ui::Rect{80, 40, 20, 20});
    picture->setImage(solidImage(60, 60, 0xFFFF0000u));
    // Centred, the 60-point image spans x 60 to 120 and y 20 to 80, well beyond the 20-point view.
    picture->setContentMode(ui::ContentMode::Center);
    picture->layer().setShadowColor(ui::Color::black());
    picture->layer().setShadowOpacity(1);
    picture->layer().setShadowRadius(2);
    // Shifted 6 points down, the shadow extends past the picture's lower edge at y 80, down to
    // where (65, 84) samples it.
    picture->layer().setShadowOffset({0, 6});
    root->addSubview(picture);

    auto image = HeadlessHost::renderImage(*root);
    EXPECT_TRUE(near(colorAt(*image, 65, 25), 255, 0, 0)) << "the picture beyond the view and its shadow's reach";
    EXPECT_LT(colorAt(*image, 65, 84).r, 200) << "the shadow under the picture's lower edge";
}
