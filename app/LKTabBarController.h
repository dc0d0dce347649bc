#pragma once

#include "data/LKColors.h"
#include "platform/ui/TabBarController.h"

#include <memory>
#include <string>

// The window's root once the guide or the launch screen is done: the four tabs Home,
// Bookshelf, News and Me, each root at the bottom of its own navigation stack, over a navy
// bar with untinted images and grey titles that turn brand red when selected.
class LKTabBarController : public ui::TabBarController {
public:
    static constexpr double kBackingHeight = 49;

    static ui::Color backingColor() { return LKColors::navy(); }
    static ui::Color normalTitleColor() { return LKColors::inactiveGrey(); }
    static ui::Color selectedTitleColor() { return LKColors::brandRed(); }

    using ui::TabBarController::TabBarController;

    void viewDidLoad() override;
    void setUpTabBar();
    void addChildContrller(const std::shared_ptr<ui::ViewController>& controller, const std::string& title,
                           const std::string& normalImage, const std::string& selectedImage);
};
