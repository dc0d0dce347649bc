/*
 * Runs a screen's controller: it loads the root view on first use, tracks whether the screen is
 * appearing or disappearing and passes that on, and keeps parent, child and presenter links.
 * Children and the presented controller are owned through shared pointers, while the parent,
 * presenter and the view's controller pointer are raw back-references that the destructor and the
 * detach paths clear. Appearance changes come as begin/end pairs, and only children whose views
 * sit inside this view's tree receive them. m_managedAppearance marks a controller whose pairs are
 * driven by presentation or by transitionFromViewController, so rootViewMovedToWindow leaves it
 * alone.
 */
#include "platform/ui/ViewController.h"

#include "platform/ui/NavigationController.h"
#include "platform/ui/Nib.h"
#include "platform/ui/Screen.h"
#include "platform/ui/TabBarController.h"
#include "platform/ui/Window.h"

#include <cxxabi.h>

#include <algorithm>
#include <cstdlib>
#include <typeinfo>

namespace ui {

namespace {
// Seconds a modal screen takes to slide in or out; the completion of a presentation or dismissal
// waits the same time.
constexpr double kPresentationDuration = 0.3;
}

ViewController::ViewController() = default;

ViewController::ViewController(std::string nibName) : m_nibName(std::move(nibName)) {}

ViewController::~ViewController()
{
    // Clears the raw back-pointers that children and the presented controller hold, so none of
    // them is left pointing at this freed controller.
    for (auto& child : m_children) child->m_parent = nullptr;
    if (m_presented) m_presented->m_presenting = nullptr;
    if (m_view) {
        m_view->m_viewController = nullptr;
        // A screen that goes away takes its view off the screen with it.
        if (m_view->superview()) m_view->removeFromSuperview();
    }
}

std::string ViewController::className() const
{
    // Demangles the dynamic type name, falls back to the mangled name if that fails, and keeps
    // only the part after the last "::"; "ui::LoginController" gives "LoginController".
    const char* mangled = typeid(*this).name();
    int status = 0;
    char* demangled = abi::__cxa_demangle(mangled, nullptr, nullptr, &status);
    std::string name = status == 0 && demangled ? demangled : mangled;
    std::free(demangled);
    auto colon = name.rfind("::");
    return colon == std::string::npos ? name : name.substr(colon + 2);
}

void ViewController::setTitle(std::string title) { m_title = std::move(title); }

// ---- View

const std::shared_ptr<View>& ViewController::view()
{
    // m_loadingView stops re-entry: a view() call made during loadView returns the current,
    // possibly null, view instead of recursing. A loadView override that sets no view still gets a
    // plain screen-sized one, and viewDidLoad runs once, after the flag is cleared.
    if (!m_view && !m_loadingView) {
        m_loadingView = true;
        loadView();
        if (!m_view) attachView(std::make_shared<View>(Screen::main().bounds()));
        m_loadingView = false;
        viewDidLoad();
    }
    return m_view;
}

void ViewController::loadView()
{
    // An explicit nib name wins; otherwise the file is looked up by class name. If nothing loads,
    // a white screen-sized view is used.
    std::string name = m_nibName.empty() ? className() : m_nibName;
    if (auto view = Nib::load(name, this)) {
        attachView(view);
        return;
    }
    auto view = std::make_shared<View>(Screen::main().bounds());
    view->setBackgroundColor(Color::white());
    attachView(view);
}

void ViewController::setView(std::shared_ptr<View> view) { attachView(std::move(view)); }

void ViewController::attachView(std::shared_ptr<View> view)
{
    // Unlinks the old view first, so it no longer reports this controller.
    if (m_view) m_view->m_viewController = nullptr;
    m_view = std::move(view);
    if (m_view) m_view->m_viewController = this;
}

Responder* ViewController::nextResponder() const
{
    // The responder chain goes to the root view's superview while the view is on screen, then to
    // the parent controller, then to the presenter, which may be null.
    if (m_view && m_view->superview()) return m_view->superview();
    if (m_parent) return m_parent;
    return m_presenting;
}

// ---- Appearance

std::vector<std::shared_ptr<ViewController>> ViewController::childrenForAppearanceForwarding() const
{
    std::vector<std::shared_ptr<ViewController>> shown;
    if (!m_view) return shown;
    for (auto& child : m_children) {
        // A child that has been added but whose view is not inside this view's tree gets no
        // appearance or rotation calls.
        if (child->m_view && child->m_view->isDescendantOf(m_view.get())) shown.push_back(child);
    }
    return shown;
}

void ViewController::beginAppearanceTransition(bool appearing, bool animated)
{
    // Holds a strong reference while the callbacks run, in case one of them drops the last owner.
    auto keep = weak_from_this().lock();
    m_lastAnimated = animated;
    if (appearing) {
        // A begin in the direction already under way is ignored, so viewWillAppear never runs
        // twice. A begin in the opposite direction turns the transition around.
        if (m_appearState == AppearState::Appeared || m_appearState == AppearState::Appearing) return;
        // Loads the view, so viewWillAppear always finds it.
        view();
        m_appearState = AppearState::Appearing;
        viewWillAppear(animated);
    } else {
        if (m_appearState == AppearState::Disappeared || m_appearState == AppearState::Disappearing) return;
        m_appearState = AppearState::Disappearing;
        viewWillDisappear(animated);
    }
    // Records, as weak references, exactly which children got the begin call, so the matching end
    // reaches those same children even if the hierarchy changes in between.
    m_forwardedTo.clear();
    for (auto& child : childrenForAppearanceForwarding()) {
        m_forwardedTo.push_back(child);
        child->beginAppearanceTransition(appearing, animated);
    }
}

void ViewController::endAppearanceTransition()
{
    auto keep = weak_from_this().lock();
    if (m_appearState == AppearState::Appearing) {
        m_appearState = AppearState::Appeared;
        viewDidAppear(m_lastAnimated);
    } else if (m_appearState == AppearState::Disappearing) {
        m_appearState = AppearState::Disappeared;
        viewDidDisappear(m_lastAnimated);
    } else {
        // An end with no begin before it does nothing and forwards nothing.
        return;
    }
    auto forwarded = std::move(m_forwardedTo);
    // A moved-from vector has unspecified contents; clearing it leaves the list empty for the next
    // transition.
    m_forwardedTo.clear();
    for (auto& weak : forwarded) {
        if (auto child = weak.lock()) child->endAppearanceTransition();
    }
}

void ViewController::rootViewMovedToWindow()
{
    // Controllers driven by presentation or transitions, and controllers with no view yet, do not
    // react to window moves.
    if (m_managedAppearance || !m_view) return;
    Window* window = m_view->window();
    bool shown = window && window->isVisible();
    if (shown) {
        // A child appears with its parent; on its own only when the parent is already shown.
        bool parentShown = !m_parent || m_parent->m_appearState == AppearState::Appeared;
        // Only a fully disappeared controller appears here. A child whose parent has not yet
        // appeared waits for the parent to forward the call.
        if (!parentShown || m_appearState != AppearState::Disappeared) return;
        beginAppearanceTransition(true, false);
        endAppearanceTransition();
    } else if (m_appearState == AppearState::Appeared || m_appearState == AppearState::Appearing) {
        beginAppearanceTransition(false, false);
        endAppearanceTransition();
    }
}

// ---- Children

bool ViewController::isChild(const ViewController* controller) const
{
    return std::any_of(m_children.begin(), m_children.end(), [&](auto& c) { return c.get() == controller; });
}

void ViewController::addChildViewController(const std::shared_ptr<ViewController>& child)
{
    // Null, self and an existing child are ignored. A child that has another parent is detached
    // from it first.
    if (!child || child.get() == this || isChild(child.get())) return;
    if (child->m_parent) child->removeFromParentViewController();
    child->willMoveToParentViewController(this);
    child->m_parent = this;
    m_children.push_back(child);
}

void ViewController::removeFromParentViewController()
{
    ViewController* parent = m_parent;
    if (!parent) return;
    // Erasing from the parent's list may drop the last owner; the local reference keeps this alive
    // through didMoveToParentViewController.
    auto keep = weak_from_this().lock();
    m_parent = nullptr;
    std::erase_if(parent->m_children, [&](auto& c) { return c.get() == this; });
    didMoveToParentViewController(nullptr);
}

void ViewController::transitionFromViewController(const std::shared_ptr<ViewController>& from,
                                                  const std::shared_ptr<ViewController>& to, double duration,
                                                  unsigned options, Animator::Block animations,
                                                  Animator::Completion completion)
{
    // Both controllers must be children and the old view must sit in a container; otherwise
    // nothing happens and the completion is never called.
    if (!from || !to || !isChild(from.get()) || !isChild(to.get())) return;
    View* container = from->view()->superview();
    if (!container) return;
    // Appearance callbacks run only when this controller itself has appeared.
    bool appearing = m_appearState == AppearState::Appeared;
    // Marking both as managed stops the view moves below from starting their own appearance pairs.
    from->m_managedAppearance = true;
    to->m_managedAppearance = true;
    if (appearing) from->beginAppearanceTransition(false, duration > 0);
    auto& toView = to->view();
    if (appearing) to->beginAppearanceTransition(true, duration > 0);
    // The new view is placed directly above the old one, so it draws over it during the animation.
    container->insertSubviewAbove(toView, from->view().get());
    // Weak captures keep the animation from holding the controllers alive. The completion removes
    // the old view, ends both transitions, clears the flags and then calls the caller's
    // completion.
    std::weak_ptr<ViewController> weakFrom = from, weakTo = to;
    Animator::animate(duration, 0, options, std::move(animations),
                      [weakFrom, weakTo, appearing, completion = std::move(completion)](bool finished) {
                          auto f = weakFrom.lock();
                          auto t = weakTo.lock();
                          if (f && f->m_view) f->m_view->removeFromSuperview();
                          if (f && appearing) f->endAppearanceTransition();
                          if (t && appearing) t->endAppearanceTransition();
                          if (f) f->m_managedAppearance = false;
                          if (t) t->m_managedAppearance = false;
                          if (completion) completion(finished);
                      });
}

// ---- Containers

NavigationController* ViewController::navigationController() const
{
    // Walks up the parent chain, then asks the presenter, so a screen presented from inside a
    // navigation stack still finds that stack. tabBarController does not look through presenters.
    for (ViewController* vc = m_parent; vc; vc = vc->m_parent) {
        if (auto* nav = dynamic_cast<NavigationController*>(vc)) return nav;
    }
    if (m_presenting) return m_presenting->navigationController();
    return nullptr;
}

TabBarController* ViewController::tabBarController() const
{
    for (ViewController* vc = m_parent; vc; vc = vc->m_parent) {
        if (auto* tab = dynamic_cast<TabBarController*>(vc)) return tab;
    }
    return nullptr;
}

TabBarItem& ViewController::tabBarItem()
{
    if (!m_tabBarItem) m_tabBarItem = std::make_unique<TabBarItem>();
    return *m_tabBarItem;
}

// ---- Presentation

void ViewController::presentViewController(const std::shared_ptr<ViewController>& controller, bool animated,
                                           std::function<void()> completion)
{
    // Only one presented controller at a time. With no window found, nothing is presented and the
    // completion is not called.
    if (!controller || m_presented) return;
    ViewController* top = this;
    while (top->m_presented) top = top->m_presented.get();
    Window* window = m_view ? m_view->window() : nullptr;
    if (!window) window = Window::keyWindow();
    if (!window) return;
    m_presented = controller;
    controller->m_presenting = this;
    auto& view = controller->view();
    Rect bounds = window->bounds();
    // The presented view follows the window's size from then on.
    view->setAutoresizingMask(AutoresizingFlexibleWidth | AutoresizingFlexibleHeight);
    controller->m_managedAppearance = true;
    controller->beginAppearanceTransition(true, animated);
    if (animated) {
        // It starts one window height below; for a 320×480 window the origin is (0, 480), and it
        // slides to (0, 0).
        view->setFrame(bounds.offsetBy(0, bounds.height()));
        window->addSubview(view);
        View::animate(kPresentationDuration, [&] { view->setFrame(bounds); });
    } else {
        view->setFrame(bounds);
        window->addSubview(view);
    }
    std::weak_ptr<ViewController> weak = controller;
    auto finish = [weak, completion = std::move(completion)](bool) {
        if (auto c = weak.lock()) {
            c->endAppearanceTransition();
            c->m_managedAppearance = false;
        }
        if (completion) completion();
    };
    // An empty animation of the same length (zero when not animated) schedules the end of the
    // appearance pair and the completion.
    Animator::animate(animated ? kPresentationDuration : 0, {}, finish);
}

void ViewController::dismissViewController(bool animated, std::function<void()> completion)
{
    // Asked of the presented screen itself, the request goes to the one that presented it.
    if (!m_presented && m_presenting) return m_presenting->dismissViewController(animated, std::move(completion));
    if (!m_presented) return;
    std::shared_ptr<ViewController> presented = std::move(m_presented);
    m_presented.reset();
    presented->m_managedAppearance = true;
    presented->beginAppearanceTransition(false, animated);
    // The view is not loaded here. A never-loaded screen skips the slide and only runs its
    // appearance pair.
    View* view = presented->viewIfLoaded();
    if (animated && view) {
        Rect f = view->frame();
        View::animate(kPresentationDuration, [&] { view->setFrame(f.offsetBy(0, f.height())); });
    }
    Animator::animate(animated ? kPresentationDuration : 0, {},
                      [presented, completion = std::move(completion)](bool) {
                          if (presented->viewIfLoaded()) presented->viewIfLoaded()->removeFromSuperview();
                          presented->endAppearanceTransition();
                          presented->m_managedAppearance = false;
                          presented->m_presenting = nullptr;
                          if (completion) completion();
                      });
}

// ---- Rotation

void ViewController::dispatchWillRotate(InterfaceOrientation orientation, double duration)
{
    // Rotation reaches this controller first, then its shown children, then the presented chain.
    willRotateToInterfaceOrientation(orientation, duration);
    for (auto& child : childrenForAppearanceForwarding()) child->dispatchWillRotate(orientation, duration);
    if (m_presented) m_presented->dispatchWillRotate(orientation, duration);
}

void ViewController::dispatchDidRotate(InterfaceOrientation from)
{
    didRotateFromInterfaceOrientation(from);
    for (auto& child : childrenForAppearanceForwarding()) child->dispatchDidRotate(from);
    if (m_presented) m_presented->dispatchDidRotate(from);
}

} // namespace ui
