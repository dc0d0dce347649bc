#include "app/LKTabBarController.h"

#include "account/LKMeViewController.h"
#include "app/MainStoryboard.h"
#include "comics/LKBookViewController.h"
#include "comics/LKHomeViewController.h"
#include "news/LKNewsViewController.h"
#include "platform/ui/Image.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/Screen.h"

namespace {

std::shared_ptr<ui::Image> untinted(const std::string& name)
{
    auto image = ui::Image::named(name);
    return image ? image->withRenderingMode(ui::Image::RenderingMode::AlwaysOriginal) : nullptr;
}

} // namespace

void LKTabBarController::viewDidLoad()
{
    ui::TabBarController::viewDidLoad();
    setUpTabBar();
}

void LKTabBarController::setUpTabBar()
{
    addChildContrller(std::make_shared<LKHomeViewController>(), "首页", "tabADeselected", "tabASelected");
    addChildContrller(std::make_shared<LKBookViewController>(), "书架", "tabBDeselected", "tabBSelected");
    addChildContrller(std::make_shared<LKNewsViewController>(), "资讯", "tabCDeselected", "tabCSelected");
    addChildContrller(MainStoryboard::instantiate(MainStoryboard::kMeScene), "我的", "tabDDeselected", "tabDSelected");
    setSelectedIndex(0);

    auto backing = std::make_shared<ui::View>(ui::Rect{0, 0, ui::Screen::main().bounds().width(), kBackingHeight});
    backing->setBackgroundColor(backingColor());
    tabBar().insertSubview(backing, 0);
    tabBar().setOpaque(true);

    // The appearance applies to every tab item of the process, not only to this bar's.
    ui::TabBarItem::setAppearanceTitleTextAttributes({normalTitleColor(), std::nullopt}, ui::ControlStateNormal);
    ui::TabBarItem::setAppearanceTitleTextAttributes({selectedTitleColor(), std::nullopt}, ui::ControlStateSelected);
    // Buttons read the appearance when they refresh, and this bar's were made before it was set.
    for (auto& button : tabBar().buttons()) button->refresh();
}

void LKTabBarController::addChildContrller(const std::shared_ptr<ui::ViewController>& controller,
                                           const std::string& title, const std::string& normalImage,
                                           const std::string& selectedImage)
{
    if (!controller) return;
    ui::TabBarItem& item = controller->tabBarItem();
    item.setTitle(title);
    item.setImage(untinted(normalImage));
    item.setSelectedImage(untinted(selectedImage));
    // The navigation controller takes over the root screen's tab item when it is made.
    addChildViewController(std::make_shared<ui::NavigationController>(controller));
}
