/*
 * Checks that animations and transitions are drawn as they stand at the time the main run loop's
 * clock has reached. A linear move and a fade are sampled partway through. A ripple transition is
 * sampled as it moves from the previous frame's picture to the new one, and again when no earlier
 * frame exists. Tests advance the clock by hand and then render, either through a HeadlessHost,
 * which keeps its last frame and reports whether anything is still in motion, or through the
 * one-off renderImage.
 */
#include "RenderTestSupport.h"

#include "platform/render/HeadlessHost.h"
#include "platform/ui/Transition.h"
#include "platform/ui/View.h"
#include "platform/ui/Window.h"

#include <gtest/gtest.h>

using namespace rendertest;

namespace {

class MotionTest : public RenderTest {
protected:
    foundation::RunLoop& loop() { return foundation::RunLoop::main(); }
};

int countNear(const ui::Image& image, int r, int g, int b)
{
    // Looks at every third pixel on both axes, about a ninth of the image, and counts the opaque
    // pixels within 30 of the colour. The counts are only compared with each other and with fixed
    // floors.
    int n = 0;
    for (int y = 0; y < image.pixelHeight(); y += 3)
        for (int x = 0; x < image.pixelWidth(); x += 3)
            if (near(pixelAt(image, x, y), r, g, b, 255, 30)) ++n;
    return n;
}

} // namespace

TEST_F(MotionTest, AnAnimationInFlightShowsTheInterpolatedPlaceUntilItEnds)
{
    auto root = ui::View::make(ui::Rect{0, 0, 200, 100});
    root->setBackgroundColor(ui::Color::white());
    auto box = ui::View::make(ui::Rect{0, 40, 20, 20});
    box->setBackgroundColor(ui::Color(0, 0, 0));
    root->addSubview(box);
    // A one-second linear move with no delay takes the box's centre from x 10 to 190; at 0.5 s the
    // centre is at 10 + 180 * 0.5 = 100.
    ui::View::animate(1.0, 0.0, ui::AnimationOptionCurveLinear, [&] { box->setCenter({190, 50}); });

    // The host is made after the animation starts, so its first frame is the one at 0.5 s.
    render::HeadlessHost host;
    loop().advance(0.5);
    auto middle = host.renderFrame(*root);
    EXPECT_TRUE(host.lastStats().inMotion);
    EXPECT_NEAR(inkBounds(*middle, root->bounds(), {255, 255, 255, 255}).midX(), 100, 1);

    // Another 0.6 s brings the total to 1.1 s, past the animation's end.
    loop().advance(0.6);
    auto done = host.renderFrame(*root);
    EXPECT_FALSE(host.lastStats().inMotion) << "an idle tree asks for no further frames";
    EXPECT_NEAR(inkBounds(*done, root->bounds(), {255, 255, 255, 255}).midX(), 190, 1);
}

TEST_F(MotionTest, FadingAlphaAndColourFollowTheClock)
{
    auto root = ui::View::make(ui::Rect{0, 0, 50, 50});
    root->setBackgroundColor(ui::Color::white());
    auto box = ui::View::make(ui::Rect{0, 0, 50, 50});
    box->setBackgroundColor(ui::Color(0, 0, 0));
    root->addSubview(box);
    // Alpha falls linearly from 1 to 0 over one second, so at 0.25 s it is 0.75. Black at 0.75
    // over white leaves 255 * 0.25, about 64.
    ui::View::animate(1.0, 0.0, ui::AnimationOptionCurveLinear, [&] { box->setAlpha(0); });
    loop().advance(0.25);
    auto image = render::HeadlessHost::renderImage(*root);
    EXPECT_NEAR(colorAt(*image, 25, 25).r, 64, 4);
}

TEST_F(MotionTest, RippleTransitionMovesFromTheOldPictureToTheNewOverOneSecond)
{
    ui::Window window;
    window.setBackgroundColor(ui::Color(1, 0, 0));
    render::HeadlessHost host;
    // This frame is the old red picture the transition starts from; the next test shows what
    // happens without one.
    host.renderFrame(window);

    // The transition is added before the colour change it is to show, and lasts one second.
    window.layer().addAnimation(ui::Transition{"rippleEffect", "", 1.0});
    window.setBackgroundColor(ui::Color(0, 0, 1));
    loop().advance(0.3);
    auto during = host.renderFrame(window);
    keepArtifact(*during, "ripple-0.3s.png");
    EXPECT_TRUE(host.lastStats().inMotion);
    int red = countNear(*during, 255, 0, 0), blue = countNear(*during, 0, 0, 255);
    EXPECT_GT(red, 1000) << "the old picture still shows ahead of the ring";
    EXPECT_GT(blue, 1000) << "the new one shows behind it";
    // (187, 333) is close to the centre of the 375 x 667 window.
    EXPECT_TRUE(near(colorAt(*during, 187, 333), 0, 0, 255, 255, 40)) << "the ring starts at the centre";
    EXPECT_TRUE(near(colorAt(*during, 2, 2), 255, 0, 0)) << "and has not reached the corners";

    loop().advance(0.4);
    auto later = host.renderFrame(window);
    keepArtifact(*later, "ripple-0.7s.png");
    EXPECT_LT(countNear(*later, 255, 0, 0), red);

    // 0.3 + 0.4 + 0.31 = 1.01 s, just past the transition's end.
    loop().advance(0.31);
    auto after = host.renderFrame(window);
    EXPECT_FALSE(host.lastStats().inMotion);
    EXPECT_EQ(countNear(*after, 255, 0, 0), 0);
}

TEST_F(MotionTest, RippleWithoutAnEarlierFrameRunsAWaveOverTheNewContent)
{
    ui::Window window;
    window.setBackgroundColor(ui::Color(0, 0, 1));
    window.layer().addAnimation(ui::Transition{"rippleEffect", "", 1.0});
    loop().advance(0.5);
    auto image = render::HeadlessHost::renderImage(window);
    // With no earlier frame there is no red to show, so the old picture never appears.
    EXPECT_EQ(countNear(*image, 255, 0, 0), 0);
    // Only the new content shows, lit here and there by the passing wave.
    for (ui::Point p : {ui::Point{2, 2}, ui::Point{187, 333}, ui::Point{370, 660}}) {
        Rgba c = colorAt(*image, p.x, p.y);
        EXPECT_EQ(c.b, 255);
        // Equal red and green below 80 on full blue means the wave only lightens the blue a
        // little.
        EXPECT_EQ(c.r, c.g);
        EXPECT_LT(c.r, 80);
    }
}
