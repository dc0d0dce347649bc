/*
 * Keeps a stack of screens as child view controllers and shows the last one in the controller's
 * view, below the bar. Push, the pops and setViewControllers first ask deferWhileTransitioning.
 * While a transition or a back swipe runs, they queue a copy of themselves in m_waiting. Otherwise
 * they edit m_stack, tell the children about their parent, update the tab bar and hand the views
 * to showTop. showTop's finish closure ends the appearance calls, releases removed screens and
 * calls transitionEnded, which runs the next queued request. A back swipe goes begin, then update,
 * then finish or cancel; it keeps its two screens in an InteractivePop and ends through the same
 * transitionEnded.
 */
#include "platform/ui/NavigationController.h"

#include "platform/ui/Screen.h"
#include "platform/ui/TabBarController.h"

#include <algorithm>

namespace ui {

namespace {
// How far the covered screen moves left while the new one slides over it.
constexpr double kParallax = 0.3;
// The bar's top edge: viewDidLoad places the bar at y 20 with height 44, so it spans 20 to 64.
constexpr double kStatusBarHeight = 20;
} // namespace

// The two screens of a running back swipe: outgoing is the top, incoming is the one beneath it.
// While m_interactive holds one, deferWhileTransitioning queues every push and pop.
struct NavigationController::InteractivePop {
    std::shared_ptr<ViewController> outgoing;
    std::shared_ptr<ViewController> incoming;
    double progress = 0;
};

NavigationController::NavigationController() : m_bar(std::make_shared<NavigationBar>()) {}

// A null root leaves the stack empty. The root gets didMoveToParentViewController at once, since
// no transition is involved.
NavigationController::NavigationController(std::shared_ptr<ViewController> root) : NavigationController()
{
    if (!root) return;
    m_stack.push_back(root);
    ViewController::addChildViewController(root);
    root->didMoveToParentViewController(this);
    // A navigation controller shows its root's tab.
    if (root->hasTabBarItem()) tabBarItem() = root->tabBarItem();
}

NavigationController::~NavigationController() = default;

void NavigationController::loadView()
{
    auto view = std::make_shared<View>(Screen::main().bounds());
    view->setBackgroundColor(Color::white());
    setView(view);
}

// Only the top screen's view is loaded here; lower screens load their views when showTop brings
// them back.
void NavigationController::viewDidLoad()
{
    ViewController::viewDidLoad();
    double width = view()->bounds().width();
    m_bar->setFrame({0, kStatusBarHeight, width, NavigationBar::kHeight});
    m_bar->setAutoresizingMask(AutoresizingFlexibleWidth);
    m_bar->setHidden(m_barHidden);
    if (auto* top = topViewController()) {
        auto& topView = top->view();
        // contentFrame is the whole bounds, so the bar lies over the top of the content rather
        // than pushing it down.
        topView->setFrame(contentFrame());
        topView->setAutoresizingMask(AutoresizingFlexibleWidth | AutoresizingFlexibleHeight);
        view()->addSubview(topView);
    }
    // The bar is added last so it draws above the content; showTop later inserts screens below it.
    view()->addSubview(m_bar);
}

void NavigationController::addChildViewController(const std::shared_ptr<ViewController>& child)
{
    ViewController::addChildViewController(child);
}

NavigationBar& NavigationController::navigationBar() { return *m_bar; }

// The animated flag is ignored. m_barHidden keeps the choice so viewDidLoad applies it when the
// view is built later.
void NavigationController::setNavigationBarHidden(bool hidden, bool)
{
    m_barHidden = hidden;
    m_bar->setHidden(hidden);
}

Rect NavigationController::contentFrame()
{
    return view()->bounds();
}

ViewController* NavigationController::visibleViewController() const
{
    // Follows the chain of presented controllers from the top screen to the last one; null when
    // the stack is empty.
    ViewController* top = topViewController();
    while (top && top->presentedViewController()) top = top->presentedViewController();
    return top;
}

std::vector<std::shared_ptr<ViewController>> NavigationController::childrenForAppearanceForwarding() const
{
    // Only the top screen gets forwarded appearance calls, and only once its loaded view sits
    // inside this controller's loaded view; otherwise none does.
    if (m_stack.empty() || !m_stack.back()->viewIfLoaded() || !viewIfLoaded()) return {};
    if (!m_stack.back()->viewIfLoaded()->isDescendantOf(viewIfLoaded())) return {};
    return {m_stack.back()};
}

unsigned NavigationController::supportedInterfaceOrientations() const
{
    // The top screen decides the orientations; an empty stack falls back to the base class.
    return m_stack.empty() ? ViewController::supportedInterfaceOrientations()
                           : m_stack.back()->supportedInterfaceOrientations();
}

void NavigationController::refreshBottomBarVisibility()
{
    TabBarController* tab = tabBarController();
    // Only the selected tab changes the tab bar. For example, [A, B] with B hiding gives a hidden
    // bar, and popping B shows it again.
    if (!tab || tab->selectedViewController() != this) return;
    bool hide = std::any_of(m_stack.begin(), m_stack.end(), [](auto& vc) { return vc->hidesBottomBarWhenPushed(); });
    tab->setTabBarHidden(hide);
}

bool NavigationController::deferWhileTransitioning(std::function<void()> request)
{
    // Queues while either an animated transition or a back swipe runs; true tells the caller to
    // return without acting.
    if (!m_transitioning && !m_interactive) return false;
    m_waiting.push_back(std::move(request));
    return true;
}

void NavigationController::transitionEnded()
{
    m_transitioning = false;
    // A request that starts no animation (unanimated, or nothing to pop) lets the next one run.
    while (!m_transitioning && !m_interactive && !m_waiting.empty()) {
        // The request is removed before it runs. An unanimated request ends in showTop's finish,
        // which calls transitionEnded again and drains the rest of the queue; a request left at
        // the front would then run twice.
        auto next = std::move(m_waiting.front());
        m_waiting.pop_front();
        next();
    }
}

void NavigationController::pushViewController(const std::shared_ptr<ViewController>& controller, bool animated)
{
    // Null controllers and controllers already held as children are ignored.
    if (!controller || isChild(controller.get())) return;
    // The queued copy holds a shared pointer, so the pushed screen stays alive until the request
    // runs.
    if (deferWhileTransitioning([this, controller, animated] { pushViewController(controller, animated); })) return;
    std::shared_ptr<ViewController> outgoing = m_stack.empty() ? nullptr : m_stack.back();
    m_stack.push_back(controller);
    ViewController::addChildViewController(controller);
    refreshBottomBarVisibility();
    // Without a view there is nothing to animate: the child is told at once, and viewDidLoad
    // places the top view later.
    if (!isViewLoaded()) {
        controller->didMoveToParentViewController(this);
        return;
    }
    // There is animation only when a screen is being covered; nothing is released on a push.
    showTop(controller, outgoing, animated && outgoing, true, {});
}

std::shared_ptr<ViewController> NavigationController::popViewController(bool animated)
{
    // The check comes before the size test, so a queued pop returns null even if it will pop
    // later.
    if (deferWhileTransitioning([this, animated] { popViewController(animated); })) return nullptr;
    if (m_stack.size() < 2) return nullptr;
    // Pops down to the second screen from the top; the last popped entry is the old top.
    auto popped = popToViewController(m_stack[m_stack.size() - 2].get(), animated);
    return popped.empty() ? nullptr : popped.back();
}

std::vector<std::shared_ptr<ViewController>> NavigationController::popToRootViewController(bool animated)
{
    if (deferWhileTransitioning([this, animated] { popToRootViewController(animated); })) return {};
    if (m_stack.empty()) return {};
    return popToViewController(m_stack.front().get(), animated);
}

std::vector<std::shared_ptr<ViewController>> NavigationController::popToViewController(const ViewController* target,
                                                                                        bool animated)
{
    // The target is matched by pointer; a controller not on the stack pops nothing.
    auto it = std::find_if(m_stack.begin(), m_stack.end(), [&](auto& vc) { return vc.get() == target; });
    if (it == m_stack.end()) return {};
    // The queued request keeps only a weak pointer, so waiting does not keep the target alive; if
    // it is gone when the request runs, nothing is popped.
    std::weak_ptr<ViewController> weakTarget = *it;
    auto later = [this, weakTarget, animated] {
        if (auto alive = weakTarget.lock()) popToViewController(alive.get(), animated);
    };
    if (deferWhileTransitioning(later)) return {};
    // When the target is already the top, nothing is popped.
    if (it + 1 == m_stack.end()) return {};
    // For example, with [A, B, C, D] and target B, popped is [C, D] and the stack becomes [A, B].
    // showTop then slides D out, and C and D are removed from the parent when the transition
    // finishes.
    std::vector<std::shared_ptr<ViewController>> popped(it + 1, m_stack.end());
    m_stack.erase(it + 1, m_stack.end());
    for (auto& vc : popped) vc->willMoveToParentViewController(nullptr);
    refreshBottomBarVisibility();
    if (!isViewLoaded()) {
        // Without a view, the popped screens leave the parent at once.
        for (auto& vc : popped) vc->removeFromParentViewController();
        return popped;
    }
    showTop(m_stack.back(), popped.back(), animated, false, popped);
    return popped;
}

void NavigationController::setViewControllers(std::vector<std::shared_ptr<ViewController>> controllers, bool animated)
{
    // An empty list is ignored, so the stack never becomes empty this way.
    if (controllers.empty()) return;
    auto later = [this, controllers, animated]() mutable { setViewControllers(std::move(controllers), animated); };
    if (deferWhileTransitioning(later)) return;
    std::shared_ptr<ViewController> outgoing = m_stack.empty() ? nullptr : m_stack.back();
    std::vector<std::shared_ptr<ViewController>> removed;
    // Old screens that are missing from the new list are told they are leaving, and are released
    // once the views are settled.
    for (auto& vc : m_stack) {
        if (std::find(controllers.begin(), controllers.end(), vc) == controllers.end()) {
            vc->willMoveToParentViewController(nullptr);
            removed.push_back(vc);
        }
    }
    m_stack = std::move(controllers);
    for (auto& vc : m_stack) ViewController::addChildViewController(vc);
    refreshBottomBarVisibility();
    // When there is no view, or the top screen is unchanged, there is nothing to show, so the
    // removed screens leave at once.
    if (!isViewLoaded() || outgoing == m_stack.back()) {
        for (auto& vc : removed) vc->removeFromParentViewController();
        return;
    }
    // The change counts as a push when the old top is still on the new stack, e.g. [A, B] to [A,
    // B, C]; it counts as a pop when the old top is removed, e.g. [A, B, C] to [A].
    bool forward = std::find(removed.begin(), removed.end(), outgoing) == removed.end();
    showTop(m_stack.back(), outgoing, animated && outgoing, forward, removed);
}

void NavigationController::showTop(const std::shared_ptr<ViewController>& incoming,
                                   const std::shared_ptr<ViewController>& outgoing, bool animated, bool forward,
                                   std::vector<std::shared_ptr<ViewController>> released)
{
    // Appearance calls are sent only while this controller itself has appeared; finish reuses the
    // same value.
    bool calls = isAppeared();
    // The screen going away hears about it before the new one loads its view.
    if (outgoing) {
        outgoing->setAppearanceManagedByContainer(true);
        if (calls) outgoing->beginAppearanceTransition(false, animated);
    }
    incoming->setAppearanceManagedByContainer(true);
    // view() loads the incoming view here, after the outgoing screen's begin call.
    auto& inView = incoming->view();
    if (calls) incoming->beginAppearanceTransition(true, animated);

    Rect frame = contentFrame();
    double width = frame.width();
    View* outView = outgoing ? outgoing->viewIfLoaded() : nullptr;
    inView->setAutoresizingMask(AutoresizingFlexibleWidth | AutoresizingFlexibleHeight);
    // On a push the new view goes directly under the bar, above the old one. On a pop it goes
    // under the outgoing view, which then slides off to uncover it.
    if (forward || !outView || outView->superview() != view().get()) {
        view()->insertSubviewBelow(inView, m_bar.get());
    } else {
        view()->insertSubviewBelow(inView, outView);
    }
    if (animated && outView) {
        // With width 320: on a push the new view starts at x 320 and the old one ends at -96. On a
        // pop the revealed view starts at -96 and the old one ends at 320.
        inView->setFrame(frame.offsetBy(forward ? width : -width * kParallax, 0));
        View::animate(kTransitionDuration, [&] {
            inView->setFrame(frame);
            outView->setFrame(frame.offsetBy(forward ? -width * kParallax : width, 0));
        });
    } else {
        inView->setFrame(frame);
    }

    // Held weakly, so a pending finish does not keep the controller alive.
    std::weak_ptr<NavigationController> weakSelf = sharedAs<NavigationController>();
    auto finish = [weakSelf, incoming, outgoing, forward, calls, frame, released = std::move(released)](bool) mutable {
        // The outgoing view is detached and its frame is reset, so it is in place if the screen is
        // shown again.
        if (outgoing && outgoing->viewIfLoaded()) {
            outgoing->viewIfLoaded()->removeFromSuperview();
            outgoing->viewIfLoaded()->setFrame(frame);
        }
        if (calls && outgoing) outgoing->endAppearanceTransition();
        if (calls) incoming->endAppearanceTransition();
        if (outgoing) outgoing->setAppearanceManagedByContainer(false);
        incoming->setAppearanceManagedByContainer(false);
        auto self = weakSelf.lock();
        // Only a pushed screen gets didMoveToParentViewController here. Removed screens get their
        // removal below, after willMove was sent before the transition.
        if (forward && self) incoming->didMoveToParentViewController(self.get());
        for (auto& vc : released) vc->removeFromParentViewController();
        // The popped screens are let go here, running their destructors.
        released.clear();
        if (self) self->transitionEnded();
    };
    // m_transitioning is set only for an animated change. An unanimated finish runs now and may
    // start the next queued request before showTop returns.
    if (animated && outView) {
        m_transitioning = true;
        Animator::animate(kTransitionDuration, {}, std::move(finish));
    } else {
        finish(true);
    }
}

// ---- Interactive pop

bool NavigationController::beginInteractivePop()
{
    // Refused while another swipe or transition runs, when there is nothing to pop back to, or
    // when there is no view.
    if (m_interactive || m_transitioning || m_stack.size() < 2 || !isViewLoaded()) return false;
    m_interactive = std::make_unique<InteractivePop>();
    m_interactive->outgoing = m_stack.back();
    m_interactive->incoming = m_stack[m_stack.size() - 2];
    bool calls = isAppeared();
    m_interactive->outgoing->setAppearanceManagedByContainer(true);
    m_interactive->incoming->setAppearanceManagedByContainer(true);
    if (calls) m_interactive->outgoing->beginAppearanceTransition(false, true);
    auto& inView = m_interactive->incoming->view();
    if (calls) m_interactive->incoming->beginAppearanceTransition(true, true);
    if (View* outView = m_interactive->outgoing->viewIfLoaded()) view()->insertSubviewBelow(inView, outView);
    // Places both views at their start: outgoing at x 0, incoming shifted left by 30% of the
    // width.
    updateInteractivePop(0);
    return true;
}

void NavigationController::updateInteractivePop(double progress)
{
    if (!m_interactive) return;
    // For example, with width 320 and progress 0.5, outgoing sits at x 160 and incoming at -48;
    // values outside 0 to 1 are clamped.
    progress = std::clamp(progress, 0.0, 1.0);
    m_interactive->progress = progress;
    Rect frame = contentFrame();
    double width = frame.width();
    if (View* outView = m_interactive->outgoing->viewIfLoaded()) outView->setFrame(frame.offsetBy(width * progress, 0));
    if (View* inView = m_interactive->incoming->viewIfLoaded()) {
        inView->setFrame(frame.offsetBy(-width * kParallax * (1 - progress), 0));
    }
}

void NavigationController::finishInteractivePop(double remainingDuration)
{
    if (!m_interactive) return;
    // Taking the swipe out ends isInteractivePopRunning. Setting m_transitioning below keeps new
    // requests queued until the closure runs.
    auto pop = std::move(m_interactive);
    Rect frame = contentFrame();
    View* outView = pop->outgoing->viewIfLoaded();
    View* inView = pop->incoming->viewIfLoaded();
    View::animate(remainingDuration, [&] {
        if (outView) outView->setFrame(frame.offsetBy(frame.width(), 0));
        if (inView) inView->setFrame(frame);
    });
    // The stack is popped at once, so viewControllers already excludes the outgoing screen while
    // it slides away.
    m_stack.pop_back();
    pop->outgoing->willMoveToParentViewController(nullptr);
    refreshBottomBarVisibility();
    bool calls = isAppeared();
    m_transitioning = true;
    std::weak_ptr<NavigationController> weakSelf = sharedAs<NavigationController>();
    Animator::animate(remainingDuration, {}, [pop = std::shared_ptr<InteractivePop>(std::move(pop)), calls, frame,
                                              weakSelf](bool) {
        if (View* v = pop->outgoing->viewIfLoaded()) {
            v->removeFromSuperview();
            v->setFrame(frame);
        }
        if (calls) pop->outgoing->endAppearanceTransition();
        if (calls) pop->incoming->endAppearanceTransition();
        pop->outgoing->setAppearanceManagedByContainer(false);
        pop->incoming->setAppearanceManagedByContainer(false);
        pop->outgoing->removeFromParentViewController();
        // Dropping the screen here lets it be released once the controller no longer holds it.
        pop->outgoing.reset();
        if (auto self = weakSelf.lock()) self->transitionEnded();
    });
}

void NavigationController::cancelInteractivePop(double remainingDuration)
{
    if (!m_interactive) return;
    // The stack is left as it was. The incoming view is the one detached when the animation ends.
    auto pop = std::shared_ptr<InteractivePop>(std::move(m_interactive));
    Rect frame = contentFrame();
    View* outView = pop->outgoing->viewIfLoaded();
    View* inView = pop->incoming->viewIfLoaded();
    View::animate(remainingDuration, [&] {
        if (outView) outView->setFrame(frame);
        if (inView) inView->setFrame(frame.offsetBy(-frame.width() * kParallax, 0));
    });
    bool calls = isAppeared();
    m_transitioning = true;
    std::weak_ptr<NavigationController> weakSelf = sharedAs<NavigationController>();
    Animator::animate(remainingDuration, {}, [pop, calls, frame, weakSelf](bool) {
        if (View* v = pop->incoming->viewIfLoaded()) {
            v->removeFromSuperview();
            v->setFrame(frame);
        }
        if (calls) {
            // The swipe was abandoned: the screens trade their half-done appearance calls back.
            pop->incoming->beginAppearanceTransition(false, true);
            pop->incoming->endAppearanceTransition();
            pop->outgoing->beginAppearanceTransition(true, true);
            pop->outgoing->endAppearanceTransition();
        }
        pop->outgoing->setAppearanceManagedByContainer(false);
        pop->incoming->setAppearanceManagedByContainer(false);
        if (auto self = weakSelf.lock()) self->transitionEnded();
    });
}

} // namespace ui
