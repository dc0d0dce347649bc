/*
 * Exercises the view-controller layer: lazy view loading, nib and storyboard lookup, navigation
 * push and pop, tab switching, child containment, root replacement, rotation and modal
 * presentation. JournalScreen writes each lifecycle callback as a "name.call" line into a Journal,
 * and tests drain it with take() to compare the exact order of calls since the last drain. An
 * optional released vector collects names in destructors, so a test can see the moment a screen is
 * freed. The fixture's show() installs a root in a new key window and advances the clock by zero;
 * animated transitions then finish only when advance() moves the clock past their duration.
 */
#include "UiTestSupport.h"

#include "platform/ui/Application.h"
#include "platform/ui/Label.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/Nib.h"
#include "platform/ui/Screen.h"
#include "platform/ui/Storyboard.h"
#include "platform/ui/TabBarController.h"
#include "platform/ui/TouchSimulator.h"
#include "platform/ui/Window.h"

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

using namespace ui;

namespace {

// Writes every lifecycle call as "name.call" into a shared journal.
class Journal {
public:
    void add(const std::string& line) { m_lines.push_back(line); }
    // Hands back every line since the last take and leaves the journal empty, so each comparison
    // sees only the calls made in between.
    std::vector<std::string> take() { return std::exchange(m_lines, {}); }

private:
    std::vector<std::string> m_lines;
};

// Logs each lifecycle and rotation callback under its name; m_name is public so a test can read a
// navigation stack back as a list of names.
class JournalScreen : public ViewController {
public:
    JournalScreen(std::string name, Journal& journal, std::vector<std::string>* released = nullptr)
        : m_name(std::move(name)), m_journal(journal), m_released(released)
    {
    }
    ~JournalScreen() override
    {
        // Only screens given a vector report their destruction, which lets a test check exactly
        // when the last owner let go.
        if (m_released) m_released->push_back(m_name);
    }
    void viewDidLoad() override { m_journal.add(m_name + ".load"); }
    void viewWillAppear(bool) override { m_journal.add(m_name + ".willAppear"); }
    void viewDidAppear(bool) override
    {
        m_journal.add(m_name + ".didAppear");
        // Every JournalScreen turns hidesBottomBarWhenPushed on once it has appeared; RootScreen
        // turns it off again when it disappears.
        setHidesBottomBarWhenPushed(true);
    }
    void viewWillDisappear(bool) override { m_journal.add(m_name + ".willDisappear"); }
    void viewDidDisappear(bool) override { m_journal.add(m_name + ".didDisappear"); }
    void willRotateToInterfaceOrientation(InterfaceOrientation o, double) override
    {
        // The orientation is written as its integer value; the rotation test expects "willRotate4"
        // after turning to LandscapeLeft and "willRotate1" after going back to Portrait.
        m_journal.add(m_name + ".willRotate" + std::to_string(static_cast<int>(o)));
    }

    std::string m_name;
    Journal& m_journal;
    std::vector<std::string>* m_released;
};

// A tab root clears its flag when it goes, so only pushed screens hide the tab bar.
class RootScreen : public JournalScreen {
public:
    using JournalScreen::JournalScreen;
    void viewDidDisappear(bool animated) override
    {
        JournalScreen::viewDidDisappear(animated);
        setHidesBottomBarWhenPushed(false);
    }
};

class ViewControllerTest : public UiTest {
protected:
    // Each call makes a new window and drops the previous one along with its root; advance(0) runs
    // the zero-time pass so the root's load and appearance calls are in the journal before the
    // test reads it.
    void show(std::shared_ptr<ViewController> root)
    {
        window = std::make_shared<Window>();
        window->setRootViewController(std::move(root));
        window->makeKeyAndVisible();
        advance(0);
    }
    // Declared before the window so that screens released with it can still report.
    std::vector<std::string> released;
    Journal journal;
    std::shared_ptr<Window> window;
};

using Lines = std::vector<std::string>;

} // namespace

// Reading view() is what triggers loading: before it no callback runs, after it viewDidLoad has
// run once, the view has the default screen size and its next responder is the controller.
TEST_F(ViewControllerTest, ViewLoadsLazilyOnFirstRead)
{
    auto screen = std::make_shared<JournalScreen>("a", journal);
    EXPECT_FALSE(screen->isViewLoaded());
    EXPECT_TRUE(journal.take().empty());
    auto& view = screen->view();
    EXPECT_TRUE(screen->isViewLoaded());
    EXPECT_EQ(view->bounds().size, (Size{375, 667}));
    EXPECT_EQ(journal.take(), Lines{"a.load"});
    EXPECT_EQ(view->nextResponder(), screen.get());
}

// A controller with no view of its own gets one from the nib registered under its class name,
// built by the loader with the controller as owner. Unregistering at the end keeps the global
// registry from leaking into later tests.
TEST_F(ViewControllerTest, PlainScreenFindsItsInterfaceFileByClassName)
{
    class LKProbeController : public ViewController {};
    Nib::registerNib("LKProbeController", [](ViewController* owner) {
        EXPECT_NE(owner, nullptr);
        auto root = View::make(Rect{0, 0, 375, 667});
        root->addSubview(std::make_shared<Label>(Rect{0, 0, 10, 10}));
        return root;
    });
    auto probe = std::make_shared<LKProbeController>();
    EXPECT_EQ(probe->className(), "LKProbeController");
    EXPECT_EQ(probe->view()->subviews().size(), 1u);
    Nib::unregisterNib("LKProbeController");
}

TEST_F(ViewControllerTest, StoryboardScenesAreMadeByIdentifier)
{
    // The factory captures this to reach the fixture's journal; instantiate builds the controller
    // without loading its view, while an unknown scene, storyboard or nib name yields null.
    Storyboard::registerScene("Main", "Me", [this] { return std::make_shared<JournalScreen>("me", journal); });
    auto me = Storyboard::instantiate("Main", "Me");
    ASSERT_TRUE(me);
    EXPECT_FALSE(me->isViewLoaded());
    EXPECT_EQ(Storyboard::instantiate("Main", "Nothing"), nullptr);
    EXPECT_EQ(Storyboard::instantiate("Other", "Me"), nullptr);
    EXPECT_EQ(loadFromNib("NoSuchFile"), nullptr);
}

TEST_F(ViewControllerTest, PushAndPopAppearanceOrderAndRelease)
{

    auto root = std::make_shared<RootScreen>("root", journal, &released);
    auto nav = std::make_shared<NavigationController>(root);
    show(nav);
    EXPECT_EQ(journal.take(), (Lines{"root.load", "root.willAppear", "root.didAppear"}));

    {
        auto detail = std::make_shared<JournalScreen>("detail", journal, &released);
        // Once this block ends, the navigation stack holds the only reference to detail, so
        // released shows when the stack lets it go.
        nav->pushViewController(detail, true);
    }
    // The outgoing screen hears it goes before the incoming one loads its view.
    EXPECT_EQ(journal.take(), (Lines{"root.willDisappear", "detail.load", "detail.willAppear"}));
    // Advancing by exactly kTransitionDuration ends the animated push and delivers both "did"
    // calls.
    advance(NavigationController::kTransitionDuration);
    EXPECT_EQ(journal.take(), (Lines{"root.didDisappear", "detail.didAppear"}));
    EXPECT_EQ(nav->viewControllers().size(), 2u);
    EXPECT_EQ(nav->topViewController()->navigationController(), nav.get());
    EXPECT_FALSE(root->viewIfLoaded()->window()) << "the covered screen's view leaves the window";

    nav->popViewController(true);
    EXPECT_EQ(journal.take(), (Lines{"detail.willDisappear", "root.willAppear"}));
    // While the animated pop runs, detail is still alive; it is freed only once the clock passes
    // the transition.
    EXPECT_TRUE(released.empty());
    advance(NavigationController::kTransitionDuration);
    EXPECT_EQ(journal.take(), (Lines{"detail.didDisappear", "root.didAppear"}));
    EXPECT_EQ(released, Lines{"detail"}) << "a popped screen is released when the pop ends";
    // After the pop the revealed root's view fills the navigation view again.
    EXPECT_EQ(root->viewIfLoaded()->frame(), nav->view()->bounds());
}

TEST_F(ViewControllerTest, InteractivePopFollowsTheFingerThenFinishesOrCancels)
{
    auto nav = std::make_shared<NavigationController>(std::make_shared<RootScreen>("root", journal, &released));
    show(nav);
    // Unanimated, so the stack is root then top with no transition pending when the drag starts.
    nav->pushViewController(std::make_shared<JournalScreen>("top", journal, &released), false);
    journal.take();

    ASSERT_TRUE(nav->beginInteractivePop());
    EXPECT_FALSE(nav->beginInteractivePop()) << "one at a time";
    EXPECT_EQ(journal.take(), (Lines{"top.willDisappear", "root.willAppear"}));
    nav->updateInteractivePop(0.5);
    // Progress 0.5 moves the top view half of the 375-point width: x = 187.5.
    EXPECT_DOUBLE_EQ(nav->topViewController()->view()->frame().x(), 375 * 0.5);
    nav->cancelInteractivePop();
    advance(0.2);
    // Cancelling reverses the half-started calls: root, told it would appear, is told it
    // disappears, and top appears again.
    EXPECT_EQ(journal.take(), (Lines{"root.willDisappear", "root.didDisappear", "top.willAppear", "top.didAppear"}));
    EXPECT_EQ(nav->viewControllers().size(), 2u);
    EXPECT_DOUBLE_EQ(nav->topViewController()->view()->frame().x(), 0);

    ASSERT_TRUE(nav->beginInteractivePop());
    nav->updateInteractivePop(0.7);
    nav->finishInteractivePop();
    // Discards the lines sent at finish time; only the calls delivered once the settle animation
    // ends are checked.
    journal.take();
    advance(0.2);
    EXPECT_EQ(journal.take(), (Lines{"top.didDisappear", "root.didAppear"}));
    EXPECT_EQ(nav->viewControllers().size(), 1u);
    // Only top is released because root stays on the stack.
    EXPECT_EQ(released, Lines{"top"});
}

TEST_F(ViewControllerTest, UnanimatedPopReleasesAtOnce)
{

    auto nav = std::make_shared<NavigationController>(std::make_shared<RootScreen>("root", journal, &released));
    show(nav);
    nav->pushViewController(std::make_shared<JournalScreen>("a", journal, &released), false);
    nav->pushViewController(std::make_shared<JournalScreen>("b", journal, &released), false);
    journal.take();
    nav->popToRootViewController(false);
    // Sorted because the test does not depend on the order in which the two popped screens are
    // destroyed.
    std::sort(released.begin(), released.end());
    EXPECT_EQ(released, (Lines{"a", "b"}));
    // Only the outgoing b and the root get appearance calls; a was never visible and gets none.
    EXPECT_EQ(journal.take(), (Lines{"b.willDisappear", "root.willAppear", "b.didDisappear", "root.didAppear"}));
}

// A push or pop asked for while a transition still moves waits for it to end: whatever the
// order of requests, the screen left on top is in the window, alone, at full frame.
TEST_F(ViewControllerTest, RequestsDuringATransitionRunAfterItInOrder)
{
    // first and second are the two requests; stack is the expected names, bottom to top, once
    // everything settles; startsOnAPushedScreen pre-pushes "top" so a case can begin with a pop.
    struct Case {
        const char* name;
        bool startsOnAPushedScreen;
        std::function<void(NavigationController&, Journal&)> first;
        std::function<void(NavigationController&, Journal&)> second;
        Lines stack;
    };
    auto push = [](const char* name) {
        return [name](NavigationController& nav, Journal& j) {
            nav.pushViewController(std::make_shared<JournalScreen>(name, j), true);
        };
    };
    auto pop = [](NavigationController& nav, Journal&) { nav.popViewController(true); };
    auto popUnanimated = [](NavigationController& nav, Journal&) { nav.popViewController(false); };
    auto toRoot = [](NavigationController& nav, Journal&) { nav.popToRootViewController(true); };
    const Case cases[] = {
        {"back at once after a push", false, push("detail"), pop, {"root"}},
        {"unanimated back after a push", false, push("detail"), popUnanimated, {"root"}},
        {"a second push during a push", false, push("detail"), push("reader"), {"root", "detail", "reader"}},
        {"a push during a pop", true, pop, push("other"), {"root", "other"}},
        {"to the root during a push", false, push("detail"), toRoot, {"root"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // These screens get no released vector; each iteration's show() replaces the previous
        // window and its stack.
        auto nav = std::make_shared<NavigationController>(std::make_shared<RootScreen>("root", journal));
        show(nav);
        if (c.startsOnAPushedScreen) nav->pushViewController(std::make_shared<JournalScreen>("top", journal), false);
        c.first(*nav, journal);
        // A third of the duration in, the first transition is still running when the second
        // request arrives.
        advance(NavigationController::kTransitionDuration / 3);
        c.second(*nav, journal);
        // Four full durations leave room for the queued request's own transition as well as the
        // first.
        for (int i = 0; i < 4; ++i) advance(NavigationController::kTransitionDuration);

        Lines names;
        // The cast holds because every controller these cases push is a JournalScreen or
        // RootScreen.
        for (auto& vc : nav->viewControllers()) names.push_back(static_cast<JournalScreen&>(*vc).m_name);
        EXPECT_EQ(names, c.stack);
        EXPECT_FALSE(nav->isTransitioning());
        View* top = nav->topViewController()->viewIfLoaded();
        ASSERT_TRUE(top);
        EXPECT_EQ(top->superview(), nav->view().get()) << "the top screen's view is on screen";
        EXPECT_EQ(top->frame(), nav->view()->bounds());
        for (auto& vc : nav->viewControllers()) {
            // Skips the top screen and screens whose view never loaded.
            if (vc.get() == nav->topViewController() || !vc->viewIfLoaded()) continue;
            EXPECT_FALSE(vc->viewIfLoaded()->window()) << "a covered screen's view leaves the window";
        }
        // Drained so the next case starts with an empty journal.
        journal.take();
    }
}

TEST_F(ViewControllerTest, TabBarHidesOnPushedScreensAndShowsOnRoots)
{
    auto tabs = std::make_shared<TabBarController>();
    auto navA = std::make_shared<NavigationController>(std::make_shared<RootScreen>("rootA", journal));
    auto navB = std::make_shared<NavigationController>(std::make_shared<RootScreen>("rootB", journal));
    navA->tabBarItem().setTitle("首页");
    navB->tabBarItem().setTitle("书架");
    tabs->addChildViewController(navA);
    tabs->addChildViewController(navB);
    show(tabs);
    EXPECT_FALSE(tabs->isTabBarHidden());
    // 618 = 667 - 49: the visible tab's content stops above the 49-point tab bar.
    EXPECT_EQ(navA->view()->frame(), (Rect{0, 0, 375, 667 - 49}));

    navA->pushViewController(std::make_shared<JournalScreen>("detail", journal), true);
    // The bar hides as soon as the push starts, before the clock moves.
    EXPECT_TRUE(tabs->isTabBarHidden());
    advance(1);
    // With the bar hidden, the navigation view takes the full 667-point height.
    EXPECT_EQ(navA->view()->frame(), (Rect{0, 0, 375, 667}));
    navA->popViewController(true);
    advance(1);
    EXPECT_FALSE(tabs->isTabBarHidden());
}

TEST_F(ViewControllerTest, TabSwitchByTapSendsAppearanceCalls)
{
    auto tabs = std::make_shared<TabBarController>();
    tabs->addChildViewController(std::make_shared<NavigationController>(std::make_shared<RootScreen>("a", journal)));
    tabs->addChildViewController(std::make_shared<NavigationController>(std::make_shared<RootScreen>("b", journal)));
    show(tabs);
    journal.take();
    TouchSimulator finger(*window);
    // With two tabs, x = 281.25 lies in the right half and y = 647 lies inside the bar that starts
    // at 618, so this tap selects index 1.
    finger.tap({375 * 0.75, 667 - 20});
    EXPECT_EQ(tabs->selectedIndex(), 1);
    // b's view loads only on its first selection; both "will" calls come before both "did" calls.
    EXPECT_EQ(journal.take(), (Lines{"a.willDisappear", "b.load", "b.willAppear", "a.didDisappear", "b.didAppear"}));
    finger.tap({375 * 0.75, 667 - 20});
    EXPECT_TRUE(journal.take().empty()) << "tapping the selected tab changes nothing";
    // x = 93.75 lands on tab 0; a's view is already loaded, so no load line appears.
    finger.tap({375 * 0.25, 667 - 20});
    EXPECT_EQ(journal.take(), (Lines{"b.willDisappear", "a.willAppear", "b.didDisappear", "a.didAppear"}));
}

TEST_F(ViewControllerTest, ChildTransitionPutsTheNewViewInTheOldPlace)
{
    auto parent = std::make_shared<JournalScreen>("parent", journal);
    show(parent);
    auto first = std::make_shared<JournalScreen>("first", journal);
    auto second = std::make_shared<JournalScreen>("second", journal);
    parent->addChildViewController(first);
    // The second add of the same child must not create a second entry.
    parent->addChildViewController(first);
    EXPECT_EQ(parent->childViewControllers().size(), 1u) << "adding a child twice is harmless";
    parent->addChildViewController(second);
    first->view()->setFrame({0, 64, 375, 667 - 64});
    auto marker = View::make();
    // first's view goes below marker; the transition must put second's view at index 0 where first
    // was, leaving marker in front.
    parent->view()->addSubview(first->view());
    parent->view()->addSubview(marker);
    journal.take();
    advance(0);
    EXPECT_TRUE(journal.take().empty());
    parent->view()->removeFromSuperview();
    window->addSubview(parent->view());
    journal.take();

    // Stays empty until the clock reaches the 0.2 s duration, then holds the finished flag passed
    // to the completion.
    std::optional<bool> done;
    parent->transitionFromViewController(first, second, 0.2, AnimationOptionBeginFromCurrentState, {},
                                         [&](bool finished) { done = finished; });
    // second loads its view only when the transition starts.
    EXPECT_EQ(journal.take(), (Lines{"first.willDisappear", "second.load", "second.willAppear"}));
    advance(0.2);
    ASSERT_TRUE(done.has_value());
    EXPECT_TRUE(*done);
    EXPECT_EQ(journal.take(), (Lines{"first.didDisappear", "second.didAppear"}));
    auto& subviews = parent->view()->subviews();
    ASSERT_EQ(subviews.size(), 2u);
    EXPECT_EQ(subviews[0], second->view());
    EXPECT_EQ(subviews[1], marker);
}

TEST_F(ViewControllerTest, ChildEmbeddedInAShownParentAppears)
{
    auto parent = std::make_shared<JournalScreen>("parent", journal);
    show(parent);
    journal.take();
    auto child = std::make_shared<JournalScreen>("child", journal);
    parent->addChildViewController(child);
    parent->view()->addSubview(child->view());
    // With the child's view already inside a shown parent, this call completes containment and the
    // child loads and appears at once, with no clock advance.
    child->didMoveToParentViewController(parent.get());
    EXPECT_EQ(journal.take(), (Lines{"child.load", "child.willAppear", "child.didAppear"}));
    // A plain parent is no navigation controller, so the child reports none.
    EXPECT_EQ(child->navigationController(), nullptr);
    window->setRootViewController(nullptr);
    // Clearing the root sends the child its disappearance calls before the parent's.
    EXPECT_EQ(journal.take(), (Lines{"child.willDisappear", "child.didDisappear", "parent.willDisappear",
                                     "parent.didDisappear"}));
}

TEST_F(ViewControllerTest, ReplacingTheRootReleasesTheOldOne)
{

    show(std::make_shared<JournalScreen>("launch", journal, &released));
    window->setRootViewController(std::make_shared<JournalScreen>("tabs", journal, &released));
    // Nothing else holds launch, so replacing the root destroys it inside setRootViewController.
    EXPECT_EQ(released, Lines{"launch"});
}

TEST_F(ViewControllerTest, OrientationFollowsTheDelegateMask)
{
    // Answers the supported-orientation query from a flag the test flips between steps.
    struct Delegate : ApplicationDelegate {
        bool allowRotation = false;
        unsigned supportedInterfaceOrientations(Application&, Window*) override
        {
            return allowRotation ? InterfaceOrientationMaskAll : InterfaceOrientationMaskPortrait;
        }
    };
    auto delegate = std::make_shared<Delegate>();
    // Installs the delegate on the shared application, which the rotation calls below consult.
    Application::shared().launch(delegate);
    auto nav = std::make_shared<NavigationController>(std::make_shared<JournalScreen>("player", journal));
    show(nav);
    journal.take();
    auto& app = Application::shared();

    app.setDeviceOrientation(InterfaceOrientation::LandscapeLeft);
    EXPECT_EQ(app.interfaceOrientation(), InterfaceOrientation::Portrait) << "mask 2 keeps portrait";
    // The device turned but the mask refused it, so no willRotate call is made.
    EXPECT_TRUE(journal.take().empty());

    delegate->allowRotation = true;
    // Re-asks the delegate; with every orientation allowed the interface follows the device, the
    // visible controller hears willRotate, and screen and window swap to 667 x 375.
    app.attemptRotationToDeviceOrientation();
    EXPECT_EQ(app.interfaceOrientation(), InterfaceOrientation::LandscapeLeft);
    EXPECT_EQ(journal.take(), Lines{"player.willRotate4"});
    EXPECT_EQ(Screen::main().size(), (Size{667, 375}));
    EXPECT_EQ(window->bounds().size, (Size{667, 375}));

    // The answer changes (the player went away) and is followed with the next layout pass.
    delegate->allowRotation = false;
    window->setNeedsLayout();
    advance(0);
    EXPECT_EQ(app.interfaceOrientation(), InterfaceOrientation::Portrait);
    EXPECT_EQ(journal.take(), Lines{"player.willRotate1"});
    EXPECT_EQ(Screen::main().size(), (Size{375, 667}));
}

TEST_F(ViewControllerTest, PresentedScreenCoversTheWindowUntilDismissed)
{
    auto base = std::make_shared<JournalScreen>("base", journal);
    show(base);
    journal.take();
    auto sheet = std::make_shared<JournalScreen>("sheet", journal);
    // The presenting and presented links are set at once, before any animation runs.
    base->presentViewController(sheet, true);
    EXPECT_EQ(base->presentedViewController(), sheet.get());
    EXPECT_EQ(sheet->presentingViewController(), base.get());
    advance(0.3);
    EXPECT_EQ(journal.take(), (Lines{"sheet.load", "sheet.willAppear", "sheet.didAppear"}));
    // The sheet's view goes straight into the window, not into base's view.
    EXPECT_EQ(sheet->view()->superview(), window.get());
    EXPECT_EQ(window->visibleViewController(), sheet.get());
    std::weak_ptr<ViewController> weakSheet = sheet;
    // After reset only the presentation keeps the sheet alive, as weakSheet then shows.
    sheet.reset();
    weakSheet.lock()->dismissViewController(true);
    advance(0.3);
    EXPECT_EQ(journal.take(), (Lines{"sheet.willDisappear", "sheet.didDisappear"}));
    // Once the dismiss animation ends, the last reference is gone and the sheet is freed.
    EXPECT_TRUE(weakSheet.expired());
}
