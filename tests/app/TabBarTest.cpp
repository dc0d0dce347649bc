/*
 * Checks the tab bar controller the app installs after a later launch. It covers four navigation
 * stacks and their roots, the titles and untinted images, the title colours, the navy backing,
 * hiding the bar on pushed screens, and the sign-in consent panel that blocks touches. The fixture
 * brings the app to the tabs before each test. Helpers reach a tab's stack and button by index and
 * tap a button at its window-space centre, while kTabs lists per-tab expectations in tab order.
 */
#include "AppTestSupport.h"

#include "account/LKMeViewController.h"
#include "app/MainStoryboard.h"
#include "comics/LKBookViewController.h"
#include "comics/LKHomeViewController.h"
#include "news/LKNewsViewController.h"
#include "platform/foundation/UserDefaults.h"
#include "platform/kit/SocialConsentView.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"
#include "platform/ui/TabBar.h"

#include <array>
#include <functional>
#include <string>
#include <typeinfo>

using apptest::AppTest;

namespace {

class TabBarTest : public AppTest {
protected:
    // The app after a later launch: the launch screen has handed over to the tabs.
    void SetUp() override
    {
        AppTest::SetUp();
        foundation::UserDefaults::standard().setString(AppDelegate::kFirstLoadingKey, "NotFirstLoading");
        launch();
        advance(2.1);
        ASSERT_NE(tabBar(), nullptr);
        // Laying out now makes the button frames final before any tap computes their centre.
        currentWindow()->layoutIfNeeded();
    }

    static ui::NavigationController& stack(int tab)
    {
        // at() throws on a bad index, and a reference dynamic_cast throws std::bad_cast if a tab
        // is not a navigation stack; either way the test fails.
        return dynamic_cast<ui::NavigationController&>(*tabBar()->viewControllers().at(static_cast<std::size_t>(tab)));
    }
    static ui::TabBarButton& button(int tab) { return *tabBar()->tabBar().buttons().at(static_cast<std::size_t>(tab)); }
    static void tapTab(int tab)
    {
        // Converting to nullptr gives window coordinates, which is the space the finger taps in.
        ui::Rect frame = button(tab).convertRectTo(button(tab).bounds(), nullptr);
        finger().tap(frame.center());
        advance(0.1);
    }
};

struct TabCase {
    const char* title;
    const char* normalImage;
    const char* selectedImage;
    std::function<bool(ui::ViewController*)> isRoot;
};

// Requires an exact type match, so a subclass of T does not count and a null controller gives
// false.
template <class T> bool is(ui::ViewController* vc) { return vc && typeid(*vc) == typeid(T); }

const TabCase kTabs[] = {
    {"首页", "tabADeselected", "tabASelected", is<LKHomeViewController>},
    {"书架", "tabBDeselected", "tabBSelected", is<LKBookViewController>},
    {"资讯", "tabCDeselected", "tabCSelected", is<LKNewsViewController>},
    {"我的", "tabDDeselected", "tabDSelected", is<LKMeViewController>},
};

// Components are compared within 1e-9 rather than with ==, so colours built along different paths
// still match.
bool sameColor(const ui::Color& a, const ui::Color& b)
{
    return std::abs(a.red() - b.red()) < 1e-9 && std::abs(a.green() - b.green()) < 1e-9 &&
           std::abs(a.blue() - b.blue()) < 1e-9 && std::abs(a.alpha() - b.alpha()) < 1e-9;
}

// Compares size and decoded pixels, not pointers, so an image copied with another rendering mode
// still matches its asset.
bool samePixels(const std::shared_ptr<ui::Image>& a, const std::shared_ptr<ui::Image>& b)
{
    return a && b && a->pixelWidth() == b->pixelWidth() && a->pixelHeight() == b->pixelHeight() &&
           a->pixels() == b->pixels();
}

} // namespace

TEST_F(TabBarTest, FourTabsEachARootOnItsOwnStackWithTitleAndUntintedImages)
{
    ASSERT_EQ(tabBar()->viewControllers().size(), 4u);
    EXPECT_EQ(tabBar()->selectedIndex(), 0);
    for (int i = 0; i < 4; ++i) {
        const TabCase& c = kTabs[i];
        SCOPED_TRACE(c.title);
        ui::NavigationController& nav = stack(i);
        ASSERT_EQ(nav.viewControllers().size(), 1u);
        ui::ViewController* root = nav.viewControllers().front().get();
        EXPECT_TRUE(c.isRoot(root)) << "root is " << root->className();

        // Both the root's item and the stack's item must carry the title and the untinted images.
        for (ui::TabBarItem* item : {&root->tabBarItem(), &nav.tabBarItem()}) {
            EXPECT_EQ(item->title(), c.title);
            ASSERT_NE(item->image(), nullptr);
            ASSERT_NE(item->selectedImage(), nullptr);
            EXPECT_EQ(item->image()->renderingMode(), ui::Image::RenderingMode::AlwaysOriginal);
            EXPECT_EQ(item->selectedImage()->renderingMode(), ui::Image::RenderingMode::AlwaysOriginal);
            EXPECT_TRUE(samePixels(item->image(), ui::Image::named(c.normalImage)));
            EXPECT_TRUE(samePixels(item->selectedImage(), ui::Image::named(c.selectedImage)));
        }
        EXPECT_EQ(button(i).titleLabel()->text(), c.title);
    }
}

TEST_F(TabBarTest, TheMeTabComesFromTheMainStoryboard)
{
    auto me = MainStoryboard::instantiate("Me");
    EXPECT_TRUE(is<LKMeViewController>(me.get()));
    // An unknown scene name gives null rather than throwing.
    EXPECT_EQ(MainStoryboard::instantiate("NoSuchScene"), nullptr);
}

TEST_F(TabBarTest, TitlesAreGreyAndTurnBrandRedWhenSelectedForEveryTabItem)
{
    ui::Color grey = ui::Color::fromRGB255(157, 157, 157);
    ui::Color red = ui::Color::fromRGB255(247, 97, 81);
    // As first shown, before any tap, then after taps on other tabs.
    for (int selected : {-1, 2, 3, 0}) {
        SCOPED_TRACE(selected);
        if (selected < 0) {
            selected = 0;
        } else {
            tapTab(selected);
        }
        EXPECT_EQ(tabBar()->selectedIndex(), selected);
        for (int i = 0; i < 4; ++i) {
            SCOPED_TRACE(i);
            EXPECT_TRUE(sameColor(button(i).titleLabel()->textColor(), i == selected ? red : grey));
            // Each button shows its stack's selected image only while its tab is selected.
            EXPECT_EQ(button(i).imageView()->image(),
                      i == selected ? stack(i).tabBarItem().selectedImage() : stack(i).tabBarItem().image());
        }
    }
    // Any other tab item of the process has the same colours.
    ui::TabBarItem other("其他", nullptr, nullptr);
    // The item is built after the tabs and with no images, yet it still reads grey and red.
    EXPECT_TRUE(sameColor(*other.titleTextAttributes(ui::ControlStateNormal).foregroundColor, grey));
    EXPECT_TRUE(sameColor(*other.titleTextAttributes(ui::ControlStateSelected).foregroundColor, red));
}

TEST_F(TabBarTest, ANavyBackingScreenWideAndFortyNinePointsHighLiesBehindTheItems)
{
    ui::TabBar& bar = tabBar()->tabBar();
    ASSERT_FALSE(bar.subviews().empty());
    // The backing must be the bar's first subview, so it draws under the buttons, which are direct
    // subviews too.
    auto& backing = bar.subviews().front();
    EXPECT_EQ(backing->frame(), (ui::Rect{0, 0, 375, 49}));
    EXPECT_TRUE(sameColor(backing->backgroundColor(), ui::Color::fromRGB255(24, 42, 53)));
    EXPECT_TRUE(bar.isOpaque());
    for (auto& b : bar.buttons()) EXPECT_EQ(b->superview(), &bar);

    // What a person sees: navy from one end of the bar to the other, under the items.
    currentWindow()->layoutIfNeeded();
    // A scale of 1.0 makes pixel coordinates equal to points, so the points below address pixels
    // directly.
    auto shot = ui::WindowSnapshot::take(*currentWindow(), 1.0);
    ASSERT_NE(shot, nullptr);
    apptest::keepArtifact(*shot, "tabs-home.png");
    auto pixel = [&](int x, int y) {
        // Pixels are stored row by row, pixelWidth words per row. Red sits in bits 16–23, green in
        // bits 8–15 and blue in bits 0–7.
        std::uint32_t p = shot->pixels()[static_cast<std::size_t>(y) * shot->pixelWidth() + x];
        return std::array<int, 3>{int((p >> 16) & 0xFF), int((p >> 8) & 0xFF), int(p & 0xFF)};
    };
    // y = 667 − 3 lies near the bottom of the 49-point bar and 667 − 47 near its top.
    EXPECT_EQ(pixel(2, 667 - 3), (std::array<int, 3>{24, 42, 53})) << "navy backing at the bar's corner";
    EXPECT_EQ(pixel(372, 667 - 47), (std::array<int, 3>{24, 42, 53})) << "and at its other end";
}

TEST_F(TabBarTest, TheTabBarShowsOnRootsAndHidesOnPushedScreens)
{
    auto& nav = stack(0);
    ui::ViewController& home = *nav.viewControllers().front();
    EXPECT_TRUE(home.hidesBottomBarWhenPushed()) << "flagged once it has appeared";
    EXPECT_FALSE(tabBar()->isTabBarHidden());

    auto pushed = std::make_shared<LKViewController>();
    // An animated push; the following one-second advance lets the transition finish.
    nav.pushViewController(pushed, true);
    advance(1.0);
    EXPECT_TRUE(tabBar()->isTabBarHidden());
    EXPECT_FALSE(home.hidesBottomBarWhenPushed()) << "the root cleared its flag when it disappeared";
    EXPECT_TRUE(pushed->hidesBottomBarWhenPushed());

    nav.popViewController(true);
    advance(1.0);
    EXPECT_FALSE(tabBar()->isTabBarHidden());
    EXPECT_TRUE(home.hidesBottomBarWhenPushed());

    // Switching tabs back and forth keeps the bar on the roots.
    for (int tab : {1, 2, 3, 0, 3}) {
        SCOPED_TRACE(tab);
        tapTab(tab);
        EXPECT_FALSE(tabBar()->isTabBarHidden());
    }
    auto& me = stack(3);
    // An unanimated push on another tab hides the bar as well, after only 0.1 s.
    me.pushViewController(std::make_shared<LKViewController>(), false);
    advance(0.1);
    EXPECT_TRUE(tabBar()->isTabBarHidden());
}

TEST_F(TabBarTest, TheSignInConsentPanelHoldsTheWholeWindowUntilItIsAnswered)
{
    auto tapCentre = [](const ui::View& view) { finger().tap(view.convertRectTo(view.bounds(), nullptr).center()); };
    // Wherever in the window the kit put its panel.
    std::function<kit::SocialConsentView*(ui::View&)> findPanel = [&](ui::View& view) -> kit::SocialConsentView* {
        if (auto* panel = dynamic_cast<kit::SocialConsentView*>(&view)) return panel;
        for (auto& sub : view.subviews())
            if (auto* panel = findPanel(*sub)) return panel;
        return nullptr;
    };
    auto consentPanel = [&] { return findPanel(*currentWindow()); };
    tapTab(3);
    auto& me = dynamic_cast<LKMeViewController&>(*stack(3).viewControllers().front());
    tapCentre(*me.loginButton());
    ASSERT_FALSE(me.loginView()->isHidden());
    EXPECT_EQ(me.backGroundView()->superview(), me.view().get()) << "the screen's own backdrop stays on its view";
    ui::View* qq = nullptr;
    for (auto& sub : me.loginView()->subviews()) {
        auto* button = dynamic_cast<ui::Button*>(sub.get());
        // The QQ button is found by its background image, not by its position.
        if (button && button->backgroundImageForState(ui::ControlStateNormal) == ui::Image::named("login_qq")) qq = button;
    }
    ASSERT_NE(qq, nullptr);
    tapCentre(*qq);
    auto* panel = consentPanel();
    ASSERT_NE(panel, nullptr);
    // The panel's frame in window coordinates must equal the window's bounds, so it also covers
    // the tab bar.
    EXPECT_EQ(panel->convertRectTo(panel->bounds(), nullptr), currentWindow()->bounds());

    // Neither the tab bar nor the Me screen's own backdrop under the panel hears a touch.
    for (int tab : {0, 1, 2}) {
        tapTab(tab);
        EXPECT_EQ(tabBar()->selectedIndex(), 3) << "a tap on tab " << tab << " went through the panel";
    }
    // This point is on the Me screen but outside the login view. A tap reaching the backdrop there
    // would hide the login view.
    finger().tap({20, 600});
    EXPECT_FALSE(me.loginView()->isHidden()) << "the backdrop under the panel heard the tap";
    EXPECT_EQ(consentPanel(), panel);

    // Cancelling removes the panel from the window, after which taps on the tabs reach the bar
    // again.
    tapCentre(panel->cancelButton());
    EXPECT_EQ(consentPanel(), nullptr);
    tapTab(0);
    EXPECT_EQ(tabBar()->selectedIndex(), 0) << "once answered, the tabs answer again";
}
