/*
 * Builds the demo app inside its launch delegate: two tabs, each a navigation stack with a hidden
 * bar around a list or a search screen. Tab titles are grey when normal and brand red when
 * selected, and a navy backing sits behind the tab bar. The delegate puts all this in a window it
 * makes key and visible. launch hands a new delegate to the shared application.
 */
#include "tools/ui-driver/KitDemo.h"

#include "platform/ui/Application.h"
#include "platform/ui/Image.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/TabBarController.h"
#include "platform/ui/Window.h"
#include "tools/ui-driver/DemoListScreen.h"
#include "tools/ui-driver/DemoSearchScreen.h"
#include "tools/ui-driver/DemoTheme.h"

namespace uidriver {

namespace {

// The image keeps its own colours instead of being drawn as a template. A name with no image gives
// null, and the tab item receives that as is.
std::shared_ptr<ui::Image> original(const std::string& name)
{
    auto image = ui::Image::named(name);
    return image ? image->withRenderingMode(ui::Image::RenderingMode::AlwaysOriginal) : nullptr;
}

// Wraps the root in a navigation stack with its bar hidden and takes the images named prefix plus
// "Deselected" and "Selected", such as tabADeselected.
std::shared_ptr<ui::NavigationController> tab(std::shared_ptr<ui::ViewController> root, const std::string& title,
                                              const std::string& imagePrefix)
{
    auto navigation = std::make_shared<ui::NavigationController>(std::move(root));
    navigation->setNavigationBarHidden(true);
    ui::TabBarItem& item = navigation->tabBarItem();
    item.setTitle(title);
    item.setImage(original(imagePrefix + "Deselected"));
    item.setSelectedImage(original(imagePrefix + "Selected"));
    return navigation;
}

class DemoDelegate : public ui::ApplicationDelegate {
public:
    bool didFinishLaunching(ui::Application&, const LaunchOptions&) override
    {
        // Sets tab titles for every item: grey in the normal state, brand red in the selected
        // state.
        ui::TabBarItem::setAppearanceTitleTextAttributes({DemoTheme::grey(), std::nullopt}, ui::ControlStateNormal);
        ui::TabBarItem::setAppearanceTitleTextAttributes({DemoTheme::brandRed(), std::nullopt}, ui::ControlStateSelected);
        auto tabs = std::make_shared<ui::TabBarController>();
        tabs->setViewControllers({tab(std::make_shared<DemoListScreen>(), "漫画", "tabA"),
                                  tab(std::make_shared<DemoSearchScreen>(), "搜索", "tabB")});
        // A navy view as wide as the tab bar and kHeight tall goes in at index 0, below the bar's
        // own content, and keeps the bar's width when it resizes.
        auto backing = ui::View::make(ui::Rect{0, 0, tabs->tabBar().bounds().width(), ui::TabBar::kHeight});
        backing->setBackgroundColor(DemoTheme::navy());
        backing->setAutoresizingMask(ui::AutoresizingFlexibleWidth);
        tabs->tabBar().insertSubview(backing, 0);
        m_window = std::make_shared<ui::Window>();
        m_window->setRootViewController(tabs);
        m_window->makeKeyAndVisible();
        return true;
    }

    unsigned supportedInterfaceOrientations(ui::Application&, ui::Window*) override
    {
        // Portrait and both landscapes are allowed, but never upside down.
        return ui::InterfaceOrientationMaskAllButUpsideDown;
    }

private:
    // The delegate's reference is what holds the window for the app's lifetime.
    std::shared_ptr<ui::Window> m_window;
};

} // namespace

std::shared_ptr<void> KitDemo::launch()
{
    ui::Application::shared().launch(std::make_shared<DemoDelegate>());
    // The application keeps its delegate, and the delegate its window.
    return nullptr;
}

} // namespace uidriver
