#pragma once

#include "platform/ui/NavigationBar.h"
#include "platform/ui/ViewController.h"

#include <deque>
#include <functional>
#include <memory>
#include <vector>

namespace ui {

// A stack of screens: the top one fills the controller's view. Pushing slides the new
// screen in from the right; popping slides it out and releases it. The outgoing screen's
// viewWillDisappear runs before the incoming screen's view loads, so what the new screen
// starts in viewDidLoad (a spinner) outlives the old screen's clean-up.
//
// One transition runs at a time: a push or pop asked for while one moves (or while a back
// swipe follows the finger) waits and runs, in order, once it ended. A waiting pop returns
// nothing, since it has popped nothing yet.
class NavigationController : public ViewController {
public:
    static constexpr double kTransitionDuration = 0.35;

    NavigationController();
    explicit NavigationController(std::shared_ptr<ViewController> root);
    ~NavigationController() override;

    void pushViewController(const std::shared_ptr<ViewController>& controller, bool animated);
    // Returns the popped screen (null at the root); the controller no longer holds it.
    std::shared_ptr<ViewController> popViewController(bool animated);
    std::vector<std::shared_ptr<ViewController>> popToRootViewController(bool animated);
    std::vector<std::shared_ptr<ViewController>> popToViewController(const ViewController* controller, bool animated);
    void setViewControllers(std::vector<std::shared_ptr<ViewController>> controllers, bool animated);

    const std::vector<std::shared_ptr<ViewController>>& viewControllers() const { return m_stack; }
    ViewController* topViewController() const { return m_stack.empty() ? nullptr : m_stack.back().get(); }
    ViewController* visibleViewController() const;
    bool isTransitioning() const { return m_transitioning; }

    NavigationBar& navigationBar();
    bool isNavigationBarHidden() const { return m_barHidden; }
    void setNavigationBarHidden(bool hidden, bool animated = false);

    // ---- Interactive pop (a back swipe drives it): begin, follow the finger with a progress
    // 0-1, then finish (the top screen is popped) or cancel (it stays).
    bool beginInteractivePop();
    void updateInteractivePop(double progress);
    void finishInteractivePop(double remainingDuration = 0.2);
    void cancelInteractivePop(double remainingDuration = 0.2);
    bool isInteractivePopRunning() const { return m_interactive != nullptr; }

    // Shows or hides the tab bar from the stack's hidesBottomBarWhenPushed flags: hidden while
    // any screen on the stack has it. Runs at every push, pop and tab switch.
    void refreshBottomBarVisibility();

    void loadView() override;
    void viewDidLoad() override;
    void addChildViewController(const std::shared_ptr<ViewController>& child) override;
    unsigned supportedInterfaceOrientations() const override;

protected:
    std::vector<std::shared_ptr<ViewController>> childrenForAppearanceForwarding() const override;

private:
    struct InteractivePop;
    Rect contentFrame();
    // Keeps the request for later when a transition runs; false when it may run now.
    bool deferWhileTransitioning(std::function<void()> request);
    void transitionEnded();
    void showTop(const std::shared_ptr<ViewController>& incoming, const std::shared_ptr<ViewController>& outgoing,
                 bool animated, bool forward, std::vector<std::shared_ptr<ViewController>> released);

    std::vector<std::shared_ptr<ViewController>> m_stack;
    std::shared_ptr<NavigationBar> m_bar;
    bool m_barHidden = false;
    bool m_transitioning = false;
    std::unique_ptr<InteractivePop> m_interactive;
    std::deque<std::function<void()>> m_waiting;
};

} // namespace ui
