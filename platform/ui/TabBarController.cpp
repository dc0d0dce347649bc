/*
 * Lazily builds a tab bar and, once the view loads, pins it to the bottom, with the selected
 * child's view filling the space above it. Adding a child adds its tab item to the bar, and the
 * first child added becomes the selection. Before the view loads, a selection is only recorded in
 * m_selected; viewDidLoad replays it through select. select swaps the child views beneath the bar
 * and brackets the swap with appearance calls on both children while this controller is appeared.
 * It then sizes the shown view through layoutContent, which setTabBarHidden also calls.
 */
#include "platform/ui/TabBarController.h"

#include "platform/ui/NavigationController.h"
#include "platform/ui/Screen.h"

namespace ui {

TabBarController::TabBarController() = default;

TabBarController::~TabBarController() = default;

TabBar& TabBarController::tabBar()
{
    // Built on first use and sized to the main screen's bottom strip; viewDidLoad later re-frames
    // it to this controller's own bounds.
    if (!m_tabBar) {
        Rect screen = Screen::main().bounds();
        m_tabBar = std::make_shared<TabBar>(Rect{0, screen.height() - TabBar::kHeight, screen.width(), TabBar::kHeight});
        m_tabBar->setBackgroundColor(Color::white(0.97));
        m_tabBar->setAutoresizingMask(AutoresizingFlexibleWidth | AutoresizingFlexibleTopMargin);
        // The bar is owned by this controller and keeps the handler, so the handler captures only
        // a weak reference; otherwise the two would keep each other alive. Taps reach select with
        // byUser set.
        std::weak_ptr<TabBarController> weak = sharedAs<TabBarController>();
        m_tabBar->setSelectionHandler([weak](int index) {
            if (auto self = weak.lock()) self->select(index, true);
        });
    }
    return *m_tabBar;
}

void TabBarController::loadView()
{
    auto view = std::make_shared<View>(Screen::main().bounds());
    view->setBackgroundColor(Color::white());
    setView(view);
}

void TabBarController::viewDidLoad()
{
    ViewController::viewDidLoad();
    TabBar& bar = tabBar();
    Rect b = view()->bounds();
    bar.setFrame({0, b.height() - TabBar::kHeight, b.width(), TabBar::kHeight});
    view()->addSubview(m_tabBar);
    refreshItems();
    // A value here is a choice recorded before loading. Resetting it to -1 means select finds no
    // outgoing child and does the full swap for the recorded index.
    if (m_selected >= 0) {
        int index = m_selected;
        m_selected = -1;
        select(index, false);
    }
}

void TabBarController::setViewControllers(std::vector<std::shared_ptr<ViewController>> controllers)
{
    // Taken as a copy because removeFromParentViewController changes the list being walked.
    auto old = childViewControllers();
    for (auto& vc : old) {
        if (vc->viewIfLoaded()) vc->viewIfLoaded()->removeFromSuperview();
        vc->willMoveToParentViewController(nullptr);
        vc->removeFromParentViewController();
    }
    // Cleared so that the first controller added below becomes the selection through
    // addChildViewController.
    m_selected = -1;
    for (auto& vc : controllers) addChildViewController(vc);
}

void TabBarController::addChildViewController(const std::shared_ptr<ViewController>& child)
{
    // Null and repeated children are ignored, so each controller has at most one tab.
    if (!child || isChild(child.get())) return;
    ViewController::addChildViewController(child);
    child->didMoveToParentViewController(this);
    refreshItems();
    // Only the first child triggers a selection: at once if the view exists, otherwise recorded
    // for viewDidLoad.
    if (m_selected < 0) {
        if (isViewLoaded()) {
            select(0, false);
        } else {
            m_selected = 0;
        }
    }
}

void TabBarController::refreshItems()
{
    // With no view there is nothing to show the items on; viewDidLoad calls this again.
    if (!isViewLoaded()) return;
    std::vector<TabBarItem*> items;
    for (auto& vc : childViewControllers()) items.push_back(&vc->tabBarItem());
    tabBar().setItems(items);
    tabBar().setSelectedIndex(m_selected);
}

ViewController* TabBarController::selectedViewController() const
{
    const auto& children = childViewControllers();
    if (m_selected < 0 || m_selected >= static_cast<int>(children.size())) return nullptr;
    return children[static_cast<std::size_t>(m_selected)].get();
}

void TabBarController::setSelectedIndex(int index) { select(index, false); }

void TabBarController::select(int index, bool)
{
    // Copied so the list stays fixed while appearance callbacks run.
    const auto children = childViewControllers();
    if (index < 0 || index >= static_cast<int>(children.size())) return;
    if (!isViewLoaded()) {
        m_selected = index;
        return;
    }
    std::shared_ptr<ViewController> incoming = children[static_cast<std::size_t>(index)];
    std::shared_ptr<ViewController> outgoing =
        m_selected >= 0 && m_selected < static_cast<int>(children.size()) ? children[static_cast<std::size_t>(m_selected)]
                                                                            : nullptr;
    // Re-selecting the shown tab does nothing only when its view is already inside this
    // controller's view; otherwise the views are re-attached.
    if (incoming == outgoing && incoming->viewIfLoaded() && incoming->viewIfLoaded()->superview() == view().get()) {
        return;
    }
    // Appearance begin/end calls are made only while this controller is on screen; otherwise the
    // views are swapped silently.
    bool calls = isAppeared();
    // As with a push, the outgoing tab's screen hears it goes before the new one loads.
    if (outgoing && outgoing != incoming) {
        // Each child is marked as container-managed for the swap and unmarked after its end call.
        outgoing->setAppearanceManagedByContainer(true);
        if (calls) outgoing->beginAppearanceTransition(false, false);
    }
    incoming->setAppearanceManagedByContainer(true);
    auto& inView = incoming->view();
    if (calls) incoming->beginAppearanceTransition(true, false);
    m_selected = index;
    tabBar().setSelectedIndex(index);
    inView->setAutoresizingMask(AutoresizingFlexibleWidth | AutoresizingFlexibleHeight);
    // Placed below the bar so the bar always draws on top of the content.
    view()->insertSubviewBelow(inView, m_tabBar.get());
    if (outgoing && outgoing != incoming && outgoing->viewIfLoaded()) outgoing->viewIfLoaded()->removeFromSuperview();
    // A navigation stack decides the bar's visibility from its top screen; any other child always
    // shows the bar.
    if (auto* nav = dynamic_cast<NavigationController*>(incoming.get())) {
        nav->refreshBottomBarVisibility();
    } else {
        setTabBarHidden(false);
    }
    // Sizes the incoming view before the end calls, whichever branch above ran.
    layoutContent();
    if (outgoing && outgoing != incoming) {
        if (calls) outgoing->endAppearanceTransition();
        outgoing->setAppearanceManagedByContainer(false);
    }
    if (calls) incoming->endAppearanceTransition();
    incoming->setAppearanceManagedByContainer(false);
}

void TabBarController::setTabBarHidden(bool hidden)
{
    m_tabBarHidden = hidden;
    tabBar().setHidden(hidden);
    layoutContent();
}

void TabBarController::layoutContent()
{
    ViewController* selected = selectedViewController();
    // Nothing to size until both this view and the selected child's view exist.
    if (!isViewLoaded() || !selected || !selected->viewIfLoaded()) return;
    Rect b = view()->bounds();
    // The bar is opaque: the shown screen ends above it, or fills the screen when it is hidden.
    if (!m_tabBarHidden) b.size.height -= TabBar::kHeight;
    // Example: with bounds 375 by 667 and the bar shown, the child gets height 667 - 49 = 618.
    selected->viewIfLoaded()->setFrame(b);
}

// Forwards appearance events only to the selected child, and only while its view is inside this
// controller's view, so tabs that are not shown hear nothing.
std::vector<std::shared_ptr<ViewController>> TabBarController::childrenForAppearanceForwarding() const
{
    ViewController* selected = selectedViewController();
    if (!selected || !selected->viewIfLoaded() || !viewIfLoaded()) return {};
    if (!selected->viewIfLoaded()->isDescendantOf(viewIfLoaded())) return {};
    for (auto& vc : childViewControllers()) {
        // Looks up the owning shared_ptr, since selectedViewController gives only a raw pointer.
        if (vc.get() == selected) return {vc};
    }
    return {};
}

unsigned TabBarController::supportedInterfaceOrientations() const
{
    ViewController* selected = selectedViewController();
    // Orientations follow the selected tab; with no selection the base class default applies.
    return selected ? selected->supportedInterfaceOrientations() : ViewController::supportedInterfaceOrientations();
}

} // namespace ui
