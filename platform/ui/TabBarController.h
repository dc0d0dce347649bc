#pragma once

#include "platform/ui/TabBar.h"
#include "platform/ui/ViewController.h"

#include <memory>
#include <vector>

namespace ui {

// Tabs of screens, one shown at a time above a tab bar. Adding a child adds a tab; tabs
// change by taps on the bar or selectedIndex. The bar hides while the selected stack shows a
// screen pushed with hidesBottomBarWhenPushed.
class TabBarController : public ViewController {
public:
    TabBarController();
    ~TabBarController() override;

    void setViewControllers(std::vector<std::shared_ptr<ViewController>> controllers);
    const std::vector<std::shared_ptr<ViewController>>& viewControllers() const { return childViewControllers(); }
    void addChildViewController(const std::shared_ptr<ViewController>& child) override;

    int selectedIndex() const { return m_selected; }
    void setSelectedIndex(int index);
    ViewController* selectedViewController() const;

    TabBar& tabBar();
    bool isTabBarHidden() const { return m_tabBarHidden; }
    void setTabBarHidden(bool hidden);

    void loadView() override;
    void viewDidLoad() override;
    unsigned supportedInterfaceOrientations() const override;

protected:
    std::vector<std::shared_ptr<ViewController>> childrenForAppearanceForwarding() const override;

private:
    void layoutContent();
    void refreshItems();
    void select(int index, bool byUser);

    std::shared_ptr<TabBar> m_tabBar;
    int m_selected = -1;
    bool m_tabBarHidden = false;
};

} // namespace ui
