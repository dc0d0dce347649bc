/*
 * Tests the base screen LKViewController, which hides its navigation controller's bar and draws
 * its own red, shadowed navigation view holding a back button, a title label or title view, and
 * side buttons. The fixture makes a key window; showInStack puts a screen at the bottom of a
 * navigation controller in it and runs the work layout posted, so the screen has loaded and
 * appeared. advance moves the fixture's manual clock so animated pushes and pops finish. Further
 * cases cover the bar's alpha and shadow, the progress indicator being taken down as a screen
 * leaves, and the indicator defaults reset on each load.
 */
#include "AppTestSupport.h"

#include "frame/LKViewController.h"
#include "platform/kit/FullScreenBackSwipe.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/Label.h"
#include "platform/ui/TextLayout.h"

#include <string>
#include <vector>

using apptest::AppTest;

namespace {

// A screen that starts a spinner as it loads, as the list screens do before their first answer.
class SpinnerScreen : public LKViewController {
public:
    // The base load runs first so the navigation view exists, then the spinner shows as a list
    // screen's would.
    void viewDidLoad() override
    {
        LKViewController::viewDidLoad();
        kit::ProgressHUD::shared()->showStatus("加载中");
    }
};

// A screen with a child screen inside its view, as the bookshelf and the news tab hold theirs.
class ContainerScreen : public LKViewController {
public:
    // Uses the containment order add, insert the view, then didMove; the child is inside a stack's
    // screen but is not in the stack itself.
    void viewDidLoad() override
    {
        LKViewController::viewDidLoad();
        child = std::make_shared<LKViewController>();
        addChildViewController(child);
        view()->addSubview(child->view());
        child->didMoveToParentViewController(this);
    }
    std::shared_ptr<LKViewController> child;
};

class LKViewControllerTest : public AppTest {
protected:
    // The window is key and visible so screens shown in it receive their appearance calls.
    void SetUp() override
    {
        AppTest::SetUp();
        window = std::make_shared<ui::Window>();
        window->makeKeyAndVisible();
    }
    void TearDown() override
    {
        // The root is cleared before the window is released so the navigation controller and its
        // screens are let go.
        window->setRootViewController(nullptr);
        window.reset();
        AppTest::TearDown();
    }

    // Shows `root` at the bottom of a navigation stack in the key window.
    std::shared_ptr<ui::NavigationController> showInStack(const std::shared_ptr<ui::ViewController>& root)
    {
        auto nav = std::make_shared<ui::NavigationController>(root);
        window->setRootViewController(nav);
        window->layoutIfNeeded();
        // Runs what the layout pass posted, after which the screen counts as appeared.
        foundation::RunLoop::main().runPending();
        return nav;
    }
    // A loaded screen at the bottom of a stack, for the navigation view's operations.
    std::shared_ptr<LKViewController> loadedScreen()
    {
        auto screen = std::make_shared<LKViewController>();
        showInStack(screen);
        return screen;
    }

    static std::shared_ptr<ui::Button> backButton(LKViewController& screen)
    {
        // The back button is not exposed through navigationLeftButton, so it is found as the first
        // button among the bar's subviews; this holds while no other button was added before it.
        for (auto& subview : screen.navigationView()->subviews()) {
            if (auto button = std::dynamic_pointer_cast<ui::Button>(subview)) return button;
        }
        return nullptr;
    }
    static std::shared_ptr<ui::Button> sized(double w, double h) { return ui::Button::make(ui::ButtonType::Custom, {0, 0, w, h}); }
    static bool isIn(const ui::View& view, const LKViewController& screen)
    {
        // Only a direct subview of the screen's navigation view counts.
        return view.superview() == screen.navigationView().get();
    }

    std::shared_ptr<ui::Window> window;
};

bool sameColor(const ui::Color& a, const ui::Color& b)
{
    // Components are compared with a tolerance because fromRGB255 divides by 255 and gives inexact
    // doubles.
    return std::abs(a.red() - b.red()) < 1e-9 && std::abs(a.green() - b.green()) < 1e-9 &&
           std::abs(a.blue() - b.blue()) < 1e-9 && std::abs(a.alpha() - b.alpha()) < 1e-9;
}

// The navigation view's default background colour.
const ui::Color kRed = ui::Color::fromRGB255(247, 97, 81);

} // namespace

TEST_F(LKViewControllerTest, LoadingBuildsTheRedShadowedBarOverTheTiledBackground)
{
    auto screen = std::make_shared<LKViewController>();
    auto nav = showInStack(screen);

    ASSERT_NE(screen->navigationView(), nullptr);
    const ui::View& bar = *screen->navigationView();
    EXPECT_EQ(bar.superview(), screen->view().get());
    EXPECT_EQ(bar.frame(), (ui::Rect{0, 0, 375, 64}));
    EXPECT_TRUE(sameColor(bar.backgroundColor(), kRed));
    EXPECT_TRUE(sameColor(bar.layer().shadowColor(), ui::Color::black()));
    EXPECT_DOUBLE_EQ(bar.layer().shadowOpacity(), 1.0);
    EXPECT_DOUBLE_EQ(bar.layer().shadowRadius(), 10);
    EXPECT_EQ(bar.layer().shadowOffset(), (ui::Size{0, 0}));
    EXPECT_FALSE(bar.layer().masksToBounds());

    EXPECT_TRUE(screen->view()->backgroundColor().isPattern());
    EXPECT_EQ(screen->view()->backgroundColor().patternImage(), ui::Image::named("home_bg"));
    EXPECT_FALSE(screen->automaticallyAdjustsScrollViewInsets());
    EXPECT_EQ(screen->edgesForExtendedLayout(), unsigned(ui::RectEdgeNone));

    // The system bar stays hidden, and the full-screen back swipe is set to keep it so.
    EXPECT_TRUE(nav->isNavigationBarHidden());
    auto swipe = kit::FullScreenBackSwipe::of(*nav);
    ASSERT_NE(swipe, nullptr);
    EXPECT_TRUE(swipe->navigationBarStaysHidden());

    EXPECT_EQ(screen->navigationTitle(), nullptr) << "no title label before the first title";
    EXPECT_EQ(screen->navigationLeftButton(), nullptr) << "the back button is not kept there";
}

TEST_F(LKViewControllerTest, TheBackButtonShowsOnlyOnPushedScreens)
{
    auto root = std::make_shared<ContainerScreen>();
    auto nav = showInStack(root);
    auto pushed = std::make_shared<LKViewController>();
    // An animated push; the second of manual time lets it complete before the buttons are checked.
    nav->pushViewController(pushed, true);
    advance(1.0);
    auto outside = std::make_shared<LKViewController>();
    outside->view();

    struct Case {
        const char* name;
        LKViewController* screen;
        bool visible;
    };
    // Every screen gets a back button with the same frame and image; only a screen pushed above a
    // stack's root shows it, so a root, a child inside one and a screen outside any stack all hide
    // theirs.
    for (Case c : {Case{"a stack's root", root.get(), false}, Case{"a child inside the root", root->child.get(), false},
                   Case{"a screen outside any stack", outside.get(), false}, Case{"a pushed screen", pushed.get(), true}}) {
        SCOPED_TRACE(c.name);
        auto back = backButton(*c.screen);
        ASSERT_NE(back, nullptr);
        EXPECT_EQ(back->isHidden(), !c.visible);
        EXPECT_EQ(back->frame(), (ui::Rect{10, 24, 30, 30}));
        EXPECT_EQ(back->buttonType(), ui::ButtonType::System);
        auto image = back->backgroundImageForState(ui::ControlStateNormal);
        ASSERT_NE(image, nullptr);
        EXPECT_EQ(image->renderingMode(), ui::Image::RenderingMode::AlwaysOriginal);
        EXPECT_EQ(image->pixels(), ui::Image::named("diy_paint_back")->pixels());
    }

    // A tap on it pops the screen, which is then released.
    std::weak_ptr<LKViewController> weakPushed = pushed;
    // Only the navigation controller still holds the pushed screen, so its release after the pop
    // can be seen through the weak pointer.
    pushed.reset();
    // (25, 39) is the centre of the back button's frame 10, 24, 30, 30.
    ui::TouchSimulator(*window).tap({25, 39});
    advance(1.0);
    EXPECT_EQ(nav->viewControllers().size(), 1u);
    EXPECT_TRUE(weakPushed.expired());
}

TEST_F(LKViewControllerTest, TheTitleLabelIsMeasuredCentredReusedAndCutAtTheEnd)
{
    auto screen = loadedScreen();
    ui::Font bold = ui::Font::boldSystemFont(17);

    screen->setNavigationTitleText("首页");
    auto label = screen->navigationTitle();
    ASSERT_NE(label, nullptr);
    EXPECT_TRUE(isIn(*label, *screen));
    EXPECT_DOUBLE_EQ(label->frame().width(), bold.sizeOfText("首页").width);
    EXPECT_DOUBLE_EQ(label->frame().height(), 42);
    // 187.5 is half of the 375-point screen; a 42-point label centred at 41 spans y 20 to 62 of
    // the 64-point bar.
    EXPECT_EQ(label->center(), (ui::Point{187.5, 41}));
    EXPECT_EQ(label->text(), "首页");
    EXPECT_EQ(label->font(), bold);
    EXPECT_TRUE(sameColor(label->textColor(), ui::Color::white()));
    EXPECT_EQ(label->numberOfLines(), 1);
    EXPECT_EQ(label->lineBreakMode(), ui::LineBreakMode::TruncateTail);
    EXPECT_EQ(label->textAlignment(), ui::TextAlignment::Center);

    struct Case {
        std::string text;
        double width;
        bool cut;
    };
    std::string longTitle = "一部名字长得放不下导航栏的漫画作品的完整标题";
    for (const Case& c : {Case{"漫画排行榜", bold.sizeOfText("漫画排行榜").width, false},
                          Case{longTitle, 0.7 * 375, true}, Case{"书架", bold.sizeOfText("书架").width, false}}) {
        SCOPED_TRACE(c.text);
        screen->setNavigationTitleText(c.text);
        EXPECT_EQ(screen->navigationTitle(), label) << "the same label is reused";
        EXPECT_DOUBLE_EQ(label->frame().width(), c.width);
        EXPECT_DOUBLE_EQ(label->frame().height(), 42);
        EXPECT_EQ(label->center(), (ui::Point{187.5, 41}));
        EXPECT_EQ(label->text(), c.text);
        // Lays the text out with the label's own options at its width to learn whether the tail
        // gets cut.
        ui::TextLayout layout(c.text, label->layoutOptions(label->bounds().width()));
        EXPECT_EQ(layout.isEllipsized(), c.cut);
    }
    EXPECT_GT(bold.sizeOfText(longTitle).width, 0.7 * 375) << "the long title really is too wide";

    // Once the label has left the bar, the next title builds a new one.
    label->removeFromSuperview();
    screen->setNavigationTitleText("资讯");
    // A label no longer in the bar is not reused; a fresh one is built and added.
    ASSERT_NE(screen->navigationTitle(), label);
    EXPECT_TRUE(isIn(*screen->navigationTitle(), *screen));
    EXPECT_DOUBLE_EQ(screen->navigationTitle()->frame().height(), 42);
}

TEST_F(LKViewControllerTest, ATitleViewIsCentredSevenPointsBelowTheMiddle)
{
    auto screen = loadedScreen();
    auto control = std::make_shared<ui::Control>(ui::Rect{0, 0, 200, 30});
    screen->setNavigationTitleView(control);
    EXPECT_TRUE(isIn(*control, *screen));
    // The bar's middle is y 32, and a title view is centred at 39, seven points lower, with its
    // size kept.
    EXPECT_EQ(control->center(), (ui::Point{187.5, 39}));
    EXPECT_EQ(control->bounds().size, (ui::Size{200, 30}));
}

TEST_F(LKViewControllerTest, AlphaReplacesTheBarColoursAlphaAndLeavesItsContentVisible)
{
    auto screen = loadedScreen();
    screen->setNavigationTitleText("资讯");
    auto right = sized(30, 30);
    screen->setNavigationRightButton(right);
    const ui::View& bar = *screen->navigationView();

    // 0.2 after 0.5 tells setting from multiplying: multiplied it would give 0.1.
    for (double alpha : {0.0, 0.5, 0.2, 1.0}) {
        SCOPED_TRACE(alpha);
        screen->setNavigationAlpha(alpha);
        EXPECT_TRUE(sameColor(bar.backgroundColor(), kRed.withAlpha(alpha))) << "set, not multiplied";
        // Only the background colour changes, so the bar's own alpha stays 1 and its title and
        // buttons stay visible.
        EXPECT_DOUBLE_EQ(bar.alpha(), 1.0);
        EXPECT_DOUBLE_EQ(screen->navigationTitle()->alpha(), 1.0);
        EXPECT_FALSE(screen->navigationTitle()->isHidden());
        EXPECT_TRUE(isIn(*right, *screen));
    }

    ui::Color blue = ui::Color::fromRGB255(20, 40, 200);
    screen->setNavigationBackgroundColor(blue);
    screen->setNavigationAlpha(0.3);
    // The alpha applies to whatever colour the bar has now, not to the default red.
    EXPECT_TRUE(sameColor(bar.backgroundColor(), blue.withAlpha(0.3))) << "the alpha keeps the current hue";

    // Drawn: a clear bar shows the background through it, the white title stays.
    screen->setNavigationAlpha(0);
    window->layoutIfNeeded();
    auto shot = ui::WindowSnapshot::take(*window, 1.0);
    ASSERT_NE(shot, nullptr);
    apptest::keepArtifact(*shot, "clear-navigation-bar.png");
    // Masks off the alpha byte; 0xF76151 is kRed's 247, 97, 81 in hex.
    auto rgb = [&](int x, int y) { return shot->pixels()[static_cast<std::size_t>(y) * shot->pixelWidth() + x] & 0xFFFFFFu; };
    EXPECT_NE(rgb(300, 5), 0xF76151u) << "no red where the bar was";
    bool whiteText = false;
    ui::Rect title = screen->navigationTitle()->frame();
    for (int y = int(title.minY()); y < int(title.maxY()); ++y)
        for (int x = int(title.minX()); x < int(title.maxX()); ++x) whiteText |= rgb(x, y) == 0xFFFFFFu;
    EXPECT_TRUE(whiteText);
}

TEST_F(LKViewControllerTest, TheShadowSwitchSetsTheOpacity)
{
    auto screen = loadedScreen();
    // true, false, true checks that the switch works in both directions.
    for (bool hidden : {true, false, true}) {
        screen->setHidenNavigationViewShadow(hidden);
        EXPECT_DOUBLE_EQ(screen->navigationView()->layer().shadowOpacity(), hidden ? 0.0 : 1.0);
    }
}

TEST_F(LKViewControllerTest, TheRightButtonEndsTenPointsFromTheScreensRightEdge)
{
    struct Case {
        double screenWidth;
        double w, h;
    };
    for (Case c : {Case{375, 30, 30}, Case{375, 44, 20}, Case{320, 40, 40}}) {
        SCOPED_TRACE(c.screenWidth);
        // Changing the main screen's size before loading makes the bar take the new width.
        ui::Screen::main().setSize({c.screenWidth, 568});
        auto screen = std::make_shared<LKViewController>();
        screen->view();
        EXPECT_DOUBLE_EQ(screen->navigationView()->frame().width(), c.screenWidth);
        auto button = sized(c.w, c.h);
        screen->setNavigationRightButton(button);
        EXPECT_TRUE(isIn(*button, *screen));
        // The button's right edge is 10 points from the screen's, e.g. 375 - 30 - 10 = 335, with
        // its top at 24.
        EXPECT_EQ(button->frame(), (ui::Rect{c.screenWidth - c.w - 10, 24, c.w, c.h}));
    }
}

// In the table, left buttons start at x 10 and each follows the last with no gap (10 + 30 = 40);
// right buttons start 10 points from the edge and each ends 8 points left of the last (287 + 40 =
// 327 = 335 - 8). With three buttons given, only the first two are expected in the bar.
TEST_F(LKViewControllerTest, SideButtonListsPlaceOnlyTheButtonsGiven)
{
    struct Case {
        std::size_t count;
        std::vector<ui::Rect> left;
        std::vector<ui::Rect> right;
    };
    // Buttons of 30 x 30, 40 x 20 and 20 x 20.
    const Case cases[] = {
        {0, {}, {}},
        {1, {{10, 24, 30, 30}}, {{335, 24, 30, 30}}},
        {2, {{10, 24, 30, 30}, {40, 24, 40, 20}}, {{335, 24, 30, 30}, {287, 24, 40, 20}}},
        {3, {{10, 24, 30, 30}, {40, 24, 40, 20}}, {{335, 24, 30, 30}, {287, 24, 40, 20}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.count);
        for (bool left : {true, false}) {
            SCOPED_TRACE(left ? "left" : "right");
            auto screen = loadedScreen();
            std::size_t before = screen->navigationView()->subviews().size();
            std::vector<std::shared_ptr<ui::Button>> buttons{sized(30, 30), sized(40, 20), sized(20, 20)};
            // Truncates the three buttons to the case's count, so zero gives an empty list.
            buttons.resize(c.count);
            if (left) {
                screen->setNavigationLeftButtons(buttons);
            } else {
                screen->setNavigationRightButtons(buttons);
            }
            const auto& expected = left ? c.left : c.right;
            // The bar gains exactly as many subviews as buttons expected, so an unplaced button
            // adds nothing.
            EXPECT_EQ(screen->navigationView()->subviews().size(), before + expected.size());
            for (std::size_t i = 0; i < expected.size(); ++i) {
                EXPECT_TRUE(isIn(*buttons[i], *screen));
                EXPECT_EQ(buttons[i]->frame(), expected[i]);
            }
        }
    }
}

TEST_F(LKViewControllerTest, AScreenAboutToDisappearDismissesTheProgressIndicator)
{
    auto hud = kit::ProgressHUD::shared();
    auto root = std::make_shared<LKViewController>();
    auto nav = showInStack(root);

    // Pushing a screen that starts a spinner as it loads: the root's clean-up comes first.
    nav->pushViewController(std::make_shared<SpinnerScreen>(), true);
    // The root's about-to-disappear dismissal runs before the pushed screen's load shows the
    // spinner, so the spinner stays up.
    advance(1.0);
    EXPECT_TRUE(hud->isVisible());
    EXPECT_EQ(hud->text(), "加载中");

    // Something else shows a message; the screen going away still takes it down.
    hud->showError("无网络连接，请检查网络");
    nav->popViewController(true);
    // Checked before any time passes: the pop alone dismisses even a message another caller
    // showed.
    EXPECT_FALSE(hud->isVisible()) << "dismissed as the screen is about to disappear";
    advance(1.0);

    hud->showStatus("加载中");
    nav->pushViewController(std::make_shared<LKViewController>(), false);
    // An unanimated push makes the root about to disappear, which takes the status down.
    EXPECT_FALSE(hud->isVisible());
}

TEST_F(LKViewControllerTest, EveryLoadPutsBackTheIndicatorsDefaultsAndEveryAppearanceFlagsTheBottomBar)
{
    auto hud = kit::ProgressHUD::shared();
    hud->setDefaultStyle(kit::HUDStyle::Light);
    hud->setDefaultAnimationType(kit::HUDAnimationType::Flat);
    hud->setDefaultMaskType(kit::HUDMaskType::Clear);

    auto screen = std::make_shared<LKViewController>();
    EXPECT_FALSE(screen->hidesBottomBarWhenPushed());
    screen->view();
    // Loading the view puts the indicator back to dark style, native animation and no mask,
    // whatever was set before.
    EXPECT_EQ(hud->defaultStyle(), kit::HUDStyle::Dark);
    EXPECT_EQ(hud->defaultAnimationType(), kit::HUDAnimationType::Native);
    EXPECT_EQ(hud->defaultMaskType(), kit::HUDMaskType::None);
    EXPECT_FALSE(screen->hidesBottomBarWhenPushed()) << "only once it has appeared";

    showInStack(screen);
    EXPECT_TRUE(screen->isAppeared());
    // The flag is set when the screen appears, not when it loads.
    EXPECT_TRUE(screen->hidesBottomBarWhenPushed());
}
