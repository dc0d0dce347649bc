/*
 * Checks that a corner radius set through KVB_View moves the view's background colour onto its
 * layer, turns on masking, clipping and rasterization at the screen's scale, and that painting
 * then cuts the corners and clips subviews. It also checks that a screen shot taken through any
 * view is the whole key window at scale one, and is null while no window is key. Pixels are read
 * back unpremultiplied through rgba, and each picture is kept as an artifact.
 */
#include "AppTestSupport.h"

#include "data/KVB_View.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"

#include <cstdint>

using apptest::AppTest;

namespace {

class KVB_ViewTest : public AppTest {
protected:
    void TearDown() override
    {
        // Base TearDown only clears the delegate's window, so the window this test made is
        // released here.
        window.reset();
        AppTest::TearDown();
    }
    std::shared_ptr<ui::Window> window;
};

// Unpremultiplied red, green, blue and alpha of a pixel.
std::array<int, 4> rgba(const ui::Image& image, int x, int y)
{
    // Pixels are 32-bit words in row order, alpha in the top byte, then red, green and blue, with
    // the colours premultiplied.
    std::uint32_t p = image.pixels()[static_cast<std::size_t>(y) * image.pixelWidth() + x];
    int a = int(p >> 24);
    // Divides out the alpha with rounding, e.g. c = 128 and a = 128 give (32640 + 64) / 128 = 255;
    // a fully clear pixel gives 0 instead of dividing by zero.
    auto un = [a](std::uint32_t c) { return a == 0 ? 0 : int((c * 255 + a / 2) / a); };
    return {un((p >> 16) & 0xFF), un((p >> 8) & 0xFF), un(p & 0xFF), a};
}

} // namespace

TEST_F(KVB_ViewTest, RoundedCornersClipTheViewAndItsSubviews)
{
    auto root = ui::View::make(ui::Rect{0, 0, 120, 120});
    root->setBackgroundColor(ui::Color::white());
    auto card = ui::View::make(ui::Rect{10, 10, 100, 100});
    card->setBackgroundColor(ui::Color(1, 0, 0));
    auto inner = ui::View::make(ui::Rect{0, 0, 100, 20});
    inner->setBackgroundColor(ui::Color(0, 0, 1));
    card->addSubview(inner);
    root->addSubview(card);

    KVB_View::setCornerRadius(*card, 10);
    EXPECT_DOUBLE_EQ(card->layer().cornerRadius(), 10);
    EXPECT_EQ(card->layer().backgroundColor(), ui::Color(1, 0, 0));
    EXPECT_TRUE(card->layer().masksToBounds());
    EXPECT_TRUE(card->clipsToBounds());
    EXPECT_TRUE(card->layer().shouldRasterize());
    EXPECT_DOUBLE_EQ(card->layer().rasterizationScale(), ui::Screen::main().scale());

    auto image = render::HeadlessHost::renderImage(*root, 2.0);
    apptest::keepArtifact(*image, "rounded-card.png");
    // Rendered at scale 2, so each point coordinate is doubled; the point (11, 109) lies one point
    // inside the card's bottom-left corner, within the 10-point curve, so the white root shows.
    EXPECT_EQ(rgba(*image, 2 * 11, 2 * 109), (std::array<int, 4>{255, 255, 255, 255})) << "bottom-left corner cut";
    EXPECT_EQ(rgba(*image, 2 * 60, 2 * 100), (std::array<int, 4>{255, 0, 0, 255})) << "red inside";
    // The blue subview covers root y 10 to 30, so (11, 11) would be blue if the rounded clip did
    // not reach subviews.
    EXPECT_EQ(rgba(*image, 2 * 11, 2 * 11), (std::array<int, 4>{255, 255, 255, 255})) << "the blue subview is clipped";
    // Away from the corners the blue subview is still drawn, at root (60, 15).
    EXPECT_EQ(rgba(*image, 2 * 60, 2 * 15), (std::array<int, 4>{0, 0, 255, 255}));

    auto plain = ui::View::make(ui::Rect{0, 0, 40, 40});
    KVB_View::setCornerRadius(*plain, 20);
    // A view with no background colour leaves the layer's colour clear, yet still gets the radius.
    EXPECT_TRUE(plain->layer().backgroundColor().isClear()) << "no background colour, none on the layer";
    EXPECT_DOUBLE_EQ(plain->layer().cornerRadius(), 20);
}

TEST_F(KVB_ViewTest, ScreenShotOfAnyViewIsTheWholeKeyWindowAtScaleOne)
{
    auto button = ui::Button::make(ui::ButtonType::Custom, {300, 600, 20, 20});
    // The button is in no window and nothing is key yet.
    EXPECT_EQ(KVB_View::screenShot(*button), nullptr) << "no key window yet";

    window = std::make_shared<ui::Window>();
    window->setBackgroundColor(ui::Color(0, 1, 0));
    auto top = ui::View::make(ui::Rect{0, 0, 375, 64});
    top->setBackgroundColor(ui::Color(1, 0, 0));
    window->addSubview(top);
    window->addSubview(button);
    window->makeKeyAndVisible();

    auto shot = KVB_View::screenShot(*button);
    ASSERT_NE(shot, nullptr);
    apptest::keepArtifact(*shot, "screenshot.png");
    EXPECT_DOUBLE_EQ(shot->scale(), 1.0);
    EXPECT_EQ(shot->pixelWidth(), 375);
    // 375 by 667 is the window's full size at one pixel per point, not the button's 20 by 20.
    EXPECT_EQ(shot->pixelHeight(), 667);
    EXPECT_EQ(shot->size(), (ui::Size{375, 667}));
    EXPECT_EQ(rgba(*shot, 100, 30), (std::array<int, 4>{255, 0, 0, 255})) << "the window's top, far from the button";
    EXPECT_EQ(rgba(*shot, 100, 400), (std::array<int, 4>{0, 255, 0, 255}));

    auto other = ui::View::make(ui::Rect{0, 0, 5, 5});
    auto again = KVB_View::screenShot(*other);
    ASSERT_NE(again, nullptr);
    // A detached 5 by 5 view yields exactly the same pixels as the button did.
    EXPECT_EQ(again->pixels(), shot->pixels()) << "the receiver does not matter";
}
