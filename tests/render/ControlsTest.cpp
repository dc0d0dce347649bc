/*
 * Renders platform controls headlessly and samples pixels to check what each one draws: button
 * background images per state, shading of pressed buttons, template tinting, window snapshots,
 * page dots, segments, the search caret and an action sheet. Each test builds a small view tree,
 * lays it out, renders it with HeadlessHost::renderImage and checks colours at chosen points, or
 * the ink found in a region against a given colour, using colorAt, near and inkBounds from the
 * render test support. Some renders are also kept as named artifacts.
 */
#include "RenderTestSupport.h"

#include "platform/render/HeadlessHost.h"
#include "platform/ui/AlertController.h"
#include "platform/ui/Button.h"
#include "platform/ui/Label.h"
#include "platform/ui/PageControl.h"
#include "platform/ui/SearchBar.h"
#include "platform/ui/SegmentedControl.h"
#include "platform/ui/Image.h"
#include "platform/ui/Window.h"
#include "platform/ui/WindowSnapshot.h"

#include <gtest/gtest.h>

using namespace rendertest;

namespace {

class ControlsTest : public RenderTest {};

// Makes a w × h point image at scale 2 filled with one ARGB value; its pixel size is 2w × 2h, so w
// * h * 4 entries cover every pixel, for example 4 × 4 points giving 8 × 8 = 64 pixels.
std::shared_ptr<ui::Image> solid(int w, int h, std::uint32_t argb)
{
    return std::make_shared<ui::Image>(w * 2, h * 2, 2.0, std::vector<std::uint32_t>(static_cast<std::size_t>(w * h * 4), argb));
}

std::shared_ptr<ui::View> whiteCanvas()
{
    // A 100 × 60 white root, so any point no control covers reads white.
    auto root = ui::View::make(ui::Rect{0, 0, 100, 60});
    root->setBackgroundColor(ui::Color::white());
    return root;
}

} // namespace

TEST_F(ControlsTest, ButtonShowsTheBackgroundImageOfItsState)
{
    auto root = whiteCanvas();
    auto button = ui::Button::make(ui::ButtonType::Custom, {10, 10, 80, 40});
    button->setBackgroundImage(solid(4, 4, 0xFFFF0000u), ui::ControlStateNormal);
    // Normal and highlighted images differ in colour, so the rendered pixel tells which state was
    // drawn.
    button->setBackgroundImage(solid(4, 4, 0xFF0000FFu), ui::ControlStateHighlighted);
    button->setTitle("确定", ui::ControlStateNormal);
    root->addSubview(button);
    root->layoutIfNeeded();

    auto normal = render::HeadlessHost::renderImage(*root);
    keepArtifact(*normal, "button-normal.png");
    // The 4 × 4 image is stretched over the 80 × 40 button, so points near opposite corners, (12,
    // 12) and (88, 48), both read red.
    EXPECT_TRUE(near(colorAt(*normal, 12, 12), 255, 0, 0)) << "stretched over the whole button";
    EXPECT_TRUE(near(colorAt(*normal, 88, 48), 255, 0, 0));
    // Ink against the red background inside the button is the title; its middle near x 50 matches
    // the button's centre, 10 + 80 / 2.
    ui::Rect title = inkBounds(*normal, {10, 10, 80, 40}, {255, 0, 0, 255});
    EXPECT_NEAR(title.midX(), 50, 3) << "the white title sits centred on it";

    // Highlighting alone switches the drawing to the blue highlighted image.
    button->setHighlighted(true);
    auto pressed = render::HeadlessHost::renderImage(*root);
    EXPECT_TRUE(near(colorAt(*pressed, 12, 12), 0, 0, 255));
}

TEST_F(ControlsTest, PressedCustomButtonWithoutAPressedImageShadesItsImage)
{
    auto root = whiteCanvas();
    auto button = ui::Button::make(ui::ButtonType::Custom, {10, 10, 80, 40});
    button->setBackgroundImage(solid(4, 4, 0xFFFFFFFFu), ui::ControlStateNormal);
    root->addSubview(button);
    // No highlighted image is set, so the white normal image is drawn shaded; a red channel near
    // 178 of 255 is about 70 percent brightness.
    button->setHighlighted(true);
    auto image = render::HeadlessHost::renderImage(*root);
    EXPECT_NEAR(colorAt(*image, 50, 30).r, 178, 5);
}

// One row of the tint table: the button type, the image's rendering mode, and whether the image
// must come out in the tint colour.
struct TintCase {
    const char* name;
    ui::ButtonType type;
    ui::Image::RenderingMode mode;
    bool tinted;
};

class ButtonImageTintTest : public ControlsTest, public ::testing::WithParamInterface<TintCase> {};

TEST_P(ButtonImageTintTest, TemplateImagesTakeTheTint)
{
    auto root = whiteCanvas();
    auto button = ui::Button::make(GetParam().type, {30, 10, 40, 40});
    button->setImage(solid(20, 20, 0xFF000000u)->withRenderingMode(GetParam().mode), ui::ControlStateNormal);
    root->addSubview(button);
    root->layoutIfNeeded();
    auto image = render::HeadlessHost::renderImage(*root);
    // (50, 30) is the centre of the 40 × 40 button placed at (30, 10).
    Rgba c = colorAt(*image, 50, 30);
    if (GetParam().tinted) {
        // Tinted images must read 0, 122, 255; untinted ones keep the image's own black.
        EXPECT_TRUE(near(c, 0, 122, 255)) << c.r << "," << c.g << "," << c.b;
    } else {
        EXPECT_TRUE(near(c, 0, 0, 0)) << c.r << "," << c.g << "," << c.b;
    }
}

// System buttons tint unless the image is always-original; custom buttons tint only for
// always-template images. Each row's name becomes its test name.
INSTANTIATE_TEST_SUITE_P(
    Cases, ButtonImageTintTest,
    ::testing::Values(TintCase{"systemAutomatic", ui::ButtonType::System, ui::Image::RenderingMode::Automatic, true},
                      TintCase{"systemOriginal", ui::ButtonType::System, ui::Image::RenderingMode::AlwaysOriginal, false},
                      TintCase{"customAutomatic", ui::ButtonType::Custom, ui::Image::RenderingMode::Automatic, false},
                      TintCase{"customTemplate", ui::ButtonType::Custom, ui::Image::RenderingMode::AlwaysTemplate, true}),
    [](const auto& testInfo) { return std::string(testInfo.param.name); });

TEST_F(ControlsTest, WindowSnapshotIsTheWholeWindowAtScaleOne)
{
    // Snapshots go through a provider; the headless one is installed here and reset to empty at
    // the end so later tests do not inherit it.
    render::HeadlessHost::installSnapshotProvider();
    ui::Window window;
    window.setBackgroundColor(ui::Color(0, 1, 0));
    auto button = ui::Button::make(ui::ButtonType::Custom, {10, 10, 30, 30});
    window.addSubview(button);
    // At scale 1 the snapshot's pixel size equals the window's size in points, 375 × 667 here.
    auto image = ui::WindowSnapshot::take(window, 1.0);
    ASSERT_TRUE(image);
    EXPECT_EQ(image->pixelWidth(), 375);
    EXPECT_EQ(image->pixelHeight(), 667);
    EXPECT_EQ(image->scale(), 1.0);
    // (300, 600) is far from the 30 × 30 button, so it shows the window's green.
    EXPECT_TRUE(near(colorAt(*image, 300, 600), 0, 255, 0));
    ui::WindowSnapshot::setProvider({});
}

TEST_F(ControlsTest, PageDotsSegmentsAndTheSearchCursorAreDrawn)
{
    auto root = ui::View::make(ui::Rect{0, 0, 320, 200});
    // A dark background lets the white dots, the filled segment and the white field stand out.
    root->setBackgroundColor(ui::Color::fromRGB255(24, 42, 53));
    auto dots = std::make_shared<ui::PageControl>(ui::Rect{0, 0, 320, 30});
    dots->setNumberOfPages(3);
    dots->setCurrentPage(1);
    auto segments = std::make_shared<ui::SegmentedControl>(std::vector<std::string>{"收藏", "历史"});
    segments->setFrame({60, 50, 200, 30});
    segments->setTintColor(ui::Color::fromRGB255(247, 97, 81));
    segments->setSelectedSegmentIndex(0);
    auto search = std::make_shared<ui::SearchBar>(ui::Rect{0, 100, 320, 44});
    search->setPlaceholder("搜索漫画");
    search->setText("海");
    for (auto v : std::vector<std::shared_ptr<ui::View>>{dots, segments, search}) root->addSubview(v);
    root->layoutIfNeeded();

    auto idle = render::HeadlessHost::renderImage(*root);
    keepArtifact(*idle, "kit-controls.png");
    std::vector<ui::Rect> frames = dots->dotFrames();
    ASSERT_EQ(frames.size(), 3u);
    // Dot frames come from the control itself, so each dot is sampled at its own centre rather
    // than at fixed points.
    EXPECT_TRUE(near(colorAt(*idle, frames[1].midX(), frames[1].midY()), 255, 255, 255)) << "the current dot";
    EXPECT_LT(colorAt(*idle, frames[0].midX(), frames[0].midY()).r, 100) << "the other dots are faint";
    // The control spans x 60 to 260, so (70, 55) lies in the left segment and (250, 55) in the
    // right; index 0 fills the left one with the tint.
    EXPECT_TRUE(near(colorAt(*idle, 70, 55), 247, 97, 81)) << "the selected segment is filled";
    EXPECT_TRUE(near(colorAt(*idle, 250, 55), 24, 42, 53)) << "the other is not";
    ui::Rect field = search->convertRectTo(search->fieldFrame(), root.get());
    // A point 6 points in from the field's right edge, after converting the field into root
    // coordinates.
    EXPECT_TRUE(near(colorAt(*idle, field.maxX() - 6, field.midY()), 255, 255, 255)) << "the rounded field";

    // While the bar takes typing a cursor stands after its text.
    search->becomeFirstResponder();
    root->layoutIfNeeded();
    auto editing = render::HeadlessHost::renderImage(*root);
    keepArtifact(*editing, "kit-controls-editing.png");
    const ui::Label& text = search->displayLabel();
    // The caret's expected x: the label's left edge plus the fitted width of its text plus 2
    // points, converted from the bar into root coordinates.
    double caretX = search->convertPointTo({text.frame().x() + text.sizeThatFits({0, 0}).width + 2, 0}, root.get()).x;
    // A band 4 points wide around caretX, inset 2 points from the top and bottom of the field.
    ui::Rect caret = inkBounds(*editing, {caretX - 1.5, field.y() + 2, 4, field.height() - 4}, {255, 255, 255, 255});
    EXPECT_FALSE(caret.isEmpty());
    // The same band in the idle render has no ink, so the ink seen while editing is the caret and
    // not the text.
    EXPECT_TRUE(inkBounds(*idle, {caretX - 1.5, field.y() + 2, 4, field.height() - 4}, {255, 255, 255, 255}).isEmpty());
    search->resignFirstResponder();
}

TEST_F(ControlsTest, ActionSheetShowsItsRowsOverTheDimmedScreen)
{
    ui::Window window;
    auto screen = std::make_shared<ui::ViewController>();
    window.setRootViewController(screen);
    window.makeKeyAndVisible();
    screen->view()->setBackgroundColor(ui::Color::white());
    // No title and no message, in action-sheet style, with default, destructive and cancel rows.
    auto sheet = ui::AlertController::make(std::nullopt, std::nullopt, ui::AlertControllerStyle::ActionSheet);
    sheet->addAction(ui::AlertAction::make("清除缓存", ui::AlertActionStyle::Default));
    sheet->addAction(ui::AlertAction::make("退出登录", ui::AlertActionStyle::Destructive));
    sheet->addAction(ui::AlertAction::make("Cancel", ui::AlertActionStyle::Cancel));
    sheet->view()->setTintColor(ui::Color::fromRGB255(247, 97, 81));
    screen->presentViewController(sheet, true);
    // Advancing one second lets the animated presentation finish before layout and rendering.
    foundation::RunLoop::main().advance(1.0);
    window.layoutIfNeeded();
    auto image = render::HeadlessHost::renderImage(window);
    keepArtifact(*image, "action-sheet.png");
    Rgba dimmed = colorAt(*image, 187, 100);
    // A point over the white screen reads about 153, so the dimming darkens white to roughly 60
    // percent.
    EXPECT_NEAR(dimmed.r, 153, 8) << "the screen behind is dimmed";
    // The bottom 147 points of the 667-point window, y 520 to 667, must show ink against 247 grey,
    // where the sheet's rows are drawn.
    EXPECT_FALSE(inkBounds(*image, {0, 520, 375, 147}, {247, 247, 247, 255}).isEmpty());
}
