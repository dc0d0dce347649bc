#pragma once

#include "platform/ui/Animation.h"
#include "platform/ui/Orientation.h"
#include "platform/ui/Responder.h"
#include "platform/ui/TabBarItem.h"
#include "platform/ui/View.h"

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace ui {

class NavigationController;
class TabBarController;

// Edges of the screen a controller's view may extend under (bit flags).
enum RectEdge : unsigned { RectEdgeNone = 0, RectEdgeTop = 1, RectEdgeLeft = 2, RectEdgeBottom = 4, RectEdgeRight = 8, RectEdgeAll = 15 };

// A screen: owns a lazily loaded root view, gets appearance calls as it comes into and out of
// view, contains child screens, presents screens over itself. Its root view comes from the
// interface file named by its nib name, else from one named like its class, else it is an
// empty full-screen view.
class ViewController : public Responder {
public:
    ViewController();
    explicit ViewController(std::string nibName);
    ~ViewController() override;

    template <class T, class... Args> static std::shared_ptr<T> make(Args&&... args)
    {
        return std::make_shared<T>(std::forward<Args>(args)...);
    }

    // ---- The view. Reading it the first time loads it and runs viewDidLoad at once.
    const std::shared_ptr<View>& view();
    View* viewIfLoaded() const { return m_view.get(); }
    bool isViewLoaded() const { return m_view != nullptr; }
    void setView(std::shared_ptr<View> view);
    virtual void loadView();
    virtual void viewDidLoad() {}
    virtual void viewWillAppear(bool /*animated*/) {}
    virtual void viewDidAppear(bool /*animated*/) {}
    virtual void viewWillDisappear(bool /*animated*/) {}
    virtual void viewDidDisappear(bool /*animated*/) {}
    virtual void didReceiveMemoryWarning() {}

    const std::string& nibName() const { return m_nibName; }
    // The class's own name without namespaces ("LKComicListController").
    std::string className() const;
    const std::string& title() const { return m_title; }
    virtual void setTitle(std::string title);

    // ---- Appearance, driven by containers, presentation and the window.
    void beginAppearanceTransition(bool appearing, bool animated);
    void endAppearanceTransition();
    bool isAppeared() const { return m_appearState == AppearState::Appeared; }
    bool isAppearing() const { return m_appearState == AppearState::Appearing; }
    // Containers that run a transition themselves set this so the window does not also send
    // appearance calls when the view enters or leaves it.
    void setAppearanceManagedByContainer(bool managed) { m_managedAppearance = managed; }
    // Called by the view when this controller's root view enters or leaves a window.
    void rootViewMovedToWindow();

    // ---- Child screens.
    ViewController* parentViewController() const { return m_parent; }
    const std::vector<std::shared_ptr<ViewController>>& childViewControllers() const { return m_children; }
    bool isChild(const ViewController* controller) const;
    // Adding a controller that is already a child does nothing.
    virtual void addChildViewController(const std::shared_ptr<ViewController>& child);
    void removeFromParentViewController();
    virtual void willMoveToParentViewController(ViewController* /*parent*/) {}
    virtual void didMoveToParentViewController(ViewController* /*parent*/) {}
    // Swaps two children's views in the same superview, the new one in the old one's place,
    // with appearance calls; the completion runs from the clock after `duration`.
    void transitionFromViewController(const std::shared_ptr<ViewController>& from,
                                      const std::shared_ptr<ViewController>& to, double duration, unsigned options,
                                      Animator::Block animations, Animator::Completion completion);

    // ---- Containers above.
    // The nearest navigation controller among this controller and its ancestors (a child's
    // pushes land on its parent's stack).
    NavigationController* navigationController() const;
    TabBarController* tabBarController() const;
    TabBarItem& tabBarItem();
    bool hasTabBarItem() const { return m_tabBarItem != nullptr; }
    bool hidesBottomBarWhenPushed() const { return m_hidesBottomBarWhenPushed; }
    void setHidesBottomBarWhenPushed(bool hides) { m_hidesBottomBarWhenPushed = hides; }

    // ---- Presentation.
    void presentViewController(const std::shared_ptr<ViewController>& controller, bool animated,
                               std::function<void()> completion = {});
    void dismissViewController(bool animated, std::function<void()> completion = {});
    ViewController* presentedViewController() const { return m_presented.get(); }
    ViewController* presentingViewController() const { return m_presenting; }

    // ---- Orientation and bars.
    virtual unsigned supportedInterfaceOrientations() const { return InterfaceOrientationMaskPortrait; }
    virtual bool shouldAutorotate() const { return true; }
    virtual void willRotateToInterfaceOrientation(InterfaceOrientation /*orientation*/, double /*duration*/) {}
    virtual void didRotateFromInterfaceOrientation(InterfaceOrientation /*from*/) {}
    // Sends the rotation calls to this controller, the children in view and what it presents.
    void dispatchWillRotate(InterfaceOrientation orientation, double duration);
    void dispatchDidRotate(InterfaceOrientation from);
    bool automaticallyAdjustsScrollViewInsets() const { return m_adjustsInsets; }
    void setAutomaticallyAdjustsScrollViewInsets(bool adjusts) { m_adjustsInsets = adjusts; }
    unsigned edgesForExtendedLayout() const { return m_extendedEdges; }
    void setEdgesForExtendedLayout(unsigned edges) { m_extendedEdges = edges; }

    Responder* nextResponder() const override;

protected:
    // Children that receive this controller's appearance calls: those whose views are shown
    // inside this controller's view. Containers that manage their children's appearance
    // themselves return an empty list.
    virtual std::vector<std::shared_ptr<ViewController>> childrenForAppearanceForwarding() const;

private:
    friend class View;
    enum class AppearState { Disappeared, Appearing, Appeared, Disappearing };

    void attachView(std::shared_ptr<View> view);

    std::shared_ptr<View> m_view;
    std::string m_nibName;
    std::string m_title;
    ViewController* m_parent = nullptr;
    std::vector<std::shared_ptr<ViewController>> m_children;
    std::unique_ptr<TabBarItem> m_tabBarItem;
    bool m_hidesBottomBarWhenPushed = false;
    std::shared_ptr<ViewController> m_presented;
    ViewController* m_presenting = nullptr;
    AppearState m_appearState = AppearState::Disappeared;
    bool m_lastAnimated = false;
    bool m_managedAppearance = false;
    std::vector<std::weak_ptr<ViewController>> m_forwardedTo;
    bool m_adjustsInsets = true;
    unsigned m_extendedEdges = RectEdgeAll;
    bool m_loadingView = false;
};

} // namespace ui
