/*
 * Tests gesture recognizers attached to a view inside a key window, feeding touches through
 * TouchSimulator and counting how often each action runs and in which state. The fixture puts
 * `target` 100 points down in the window, so a window point maps into `target` by subtracting 100
 * from y. Each test attaches recognizers to `target`, to a subview, or to a fresh holder, then
 * plays a finger sequence. Time-based gestures advance the simulated clock with
 * TouchSimulator::wait.
 */
#include "UiTestSupport.h"

#include "platform/ui/Button.h"
#include "platform/ui/LongPressGestureRecognizer.h"
#include "platform/ui/PanGestureRecognizer.h"
#include "platform/ui/PinchGestureRecognizer.h"
#include "platform/ui/ScrollView.h"
#include "platform/ui/SwipeGestureRecognizer.h"
#include "platform/ui/TapGestureRecognizer.h"
#include "platform/ui/TouchSimulator.h"
#include "platform/ui/Window.h"

using namespace ui;

namespace {

class GestureTest : public UiTest {
protected:
    void SetUp() override
    {
        UiTest::SetUp();
        window = std::make_shared<Window>();
        window->makeKeyAndVisible();
        // With the origin at (0, 100), window point (30, 150) is (30, 50) in `target`, as the
        // first tap test expects.
        target = View::make(Rect{0, 100, 375, 300});
        window->addSubview(target);
    }
    std::shared_ptr<Window> window;
    std::shared_ptr<View> target;
};

} // namespace

TEST_F(GestureTest, TapRecognizesOnLiftAndFailsWhenTheFingerTravels)
{
    int taps = 0;
    Point where;
    auto tap = TapGestureRecognizer::make([&](GestureRecognizer& r) {
        ++taps;
        where = r.locationInView(target.get());
    });
    target->addGestureRecognizer(tap);
    TouchSimulator finger(*window);
    finger.tap({30, 150});
    EXPECT_EQ(taps, 1);
    EXPECT_DOUBLE_EQ(where.x, 30);
    EXPECT_DOUBLE_EQ(where.y, 50);
    // A 100-point drag from the same start must not add a tap, because the finger travels before
    // it lifts.
    finger.drag({30, 150}, {30, 250});
    EXPECT_EQ(taps, 1);
    finger.tap({30, 150});
    EXPECT_EQ(taps, 2) << "the recognizer starts over after a failed sequence";
}

TEST_F(GestureTest, LongPressBeginsOnceAfterHalfASecondAndEndsOnLift)
{
    std::vector<GestureState> states;
    auto press = LongPressGestureRecognizer::make([&](GestureRecognizer& r) { states.push_back(r.state()); });
    target->addGestureRecognizer(press);
    TouchSimulator finger(*window);
    finger.down({100, 200});
    // At 0.49 s the half-second threshold is not yet reached. The next 0.02 s brings the hold to
    // 0.51 s, and Began must arrive exactly then.
    TouchSimulator::wait(0.49);
    EXPECT_TRUE(states.empty());
    TouchSimulator::wait(0.02);
    ASSERT_EQ(states.size(), 1u);
    EXPECT_EQ(states[0], GestureState::Began);
    TouchSimulator::wait(2.0);
    EXPECT_EQ(states.size(), 1u) << "holding longer begins nothing more";
    finger.up({100, 200});
    ASSERT_EQ(states.size(), 2u);
    EXPECT_EQ(states[1], GestureState::Ended);

    // Reuses the same recognizer after it ended. A 0.3 s hold lifted before the threshold must
    // record no state at all, even after a further second.
    states.clear();
    finger.down({100, 200});
    TouchSimulator::wait(0.3);
    finger.up({100, 200});
    TouchSimulator::wait(1.0);
    EXPECT_TRUE(states.empty()) << "a short press is no long press";
}

TEST_F(GestureTest, LongPressCancelsTheButtonUnderTheFinger)
{
    // The frame is in `target` coordinates: (80..140, 80..140) there is (80..140, 180..240) in the
    // window, so (100, 200) hits the button.
    auto button = Button::make(ButtonType::Custom, Rect{80, 80, 60, 60});
    target->addSubview(button);
    int taps = 0, presses = 0;
    button->addAction([&](Control&) { ++taps; }, ControlEventTouchUpInside);
    auto press = LongPressGestureRecognizer::make([&](GestureRecognizer& r) {
        if (r.state() == GestureState::Began) ++presses;
    });
    target->addGestureRecognizer(press);
    TouchSimulator finger(*window);
    // The hold lasts long enough to begin the press once, and the button's touch-up-inside must
    // not run on that lift.
    finger.longPress({100, 200});
    EXPECT_EQ(presses, 1);
    EXPECT_EQ(taps, 0);
    // A plain tap at the same point still reaches the button, so the button is held back only for
    // the touch that became a long press.
    finger.tap({100, 200});
    EXPECT_EQ(taps, 1);
}

TEST_F(GestureTest, PanReportsTranslationAndVelocity)
{
    std::vector<GestureState> states;
    Point translation, velocity;
    auto pan = PanGestureRecognizer::make([&](GestureRecognizer& r) {
        states.push_back(r.state());
        // The action is registered only on a PanGestureRecognizer, so this downcast matches the
        // sender.
        auto& p = static_cast<PanGestureRecognizer&>(r);
        translation = p.translationInView(target.get());
        velocity = p.velocityInView(target.get());
    });
    target->addGestureRecognizer(pan);
    TouchSimulator finger(*window);
    // 200 points leftward over 0.2 s in 10 steps gives a translation of -200 and a velocity of
    // -200 / 0.2 = -1000 points per second. y never changes, so vertical velocity is 0.
    finger.drag({300, 200}, {100, 200}, 0.2, 10);
    // Began first and Ended last with at least three entries means at least one update came in
    // between.
    ASSERT_GE(states.size(), 3u);
    EXPECT_EQ(states.front(), GestureState::Began);
    EXPECT_EQ(states.back(), GestureState::Ended);
    EXPECT_DOUBLE_EQ(translation.x, -200);
    EXPECT_NEAR(velocity.x, -1000, 1);
    EXPECT_NEAR(velocity.y, 0, 1e-9);
}

TEST_F(GestureTest, InnerRecognizerWinsOverOuterOnTheSameTouch)
{
    // In window terms this covers y 100..200, so the drag start (100, 150) lies in both `inner`
    // and `target`.
    auto inner = View::make(Rect{0, 0, 375, 100});
    target->addSubview(inner);
    int innerPans = 0, outerPans = 0;
    inner->addGestureRecognizer(PanGestureRecognizer::make([&](GestureRecognizer& r) {
        if (r.state() == GestureState::Began) ++innerPans;
    }));
    target->addGestureRecognizer(PanGestureRecognizer::make([&](GestureRecognizer& r) {
        if (r.state() == GestureState::Began) ++outerPans;
    }));
    TouchSimulator finger(*window);
    finger.drag({100, 150}, {300, 150});
    EXPECT_EQ(innerPans, 1);
    EXPECT_EQ(outerPans, 0);
}

TEST_F(GestureTest, SwipeRecognizesOnlyItsDirection)
{
    int lefts = 0;
    // The left swipe must fire for the right-to-left drag only.
    target->addGestureRecognizer(SwipeGestureRecognizer::make(SwipeDirectionLeft, [&](GestureRecognizer&) { ++lefts; }));
    TouchSimulator finger(*window);
    // 200 points in 0.15 s counts as a swipe; the same path over 4 s is too slow.
    finger.drag({300, 200}, {100, 200}, 0.15);
    EXPECT_EQ(lefts, 1);
    finger.drag({100, 200}, {300, 200}, 0.15);
    EXPECT_EQ(lefts, 1);
    finger.drag({300, 200}, {100, 200}, 4.0);
    EXPECT_EQ(lefts, 1) << "too slow for a swipe";
}

TEST_F(GestureTest, PinchScalesWithFingerDistance)
{
    double scale = 0;
    auto pinch = PinchGestureRecognizer::make([&](GestureRecognizer& r) { scale = static_cast<PinchGestureRecognizer&>(r).scale(); });
    target->addGestureRecognizer(pinch);
    TouchSimulator finger(*window);
    // Finger spread going from 100 to 200 around the centre gives the expected scale of 200 / 100
    // = 2.
    finger.pinch({187, 250}, 100, 200);
    EXPECT_NEAR(scale, 2.0, 1e-9);
}

TEST_F(GestureTest, ReleasedGuardStopsTheAction)
{
    // `screen` is the owner passed to addTarget. After it is reset, the second tap must not call
    // the action, so `calls` stays at 1.
    auto screen = std::make_shared<int>(0);
    int calls = 0;
    auto tap = std::make_shared<TapGestureRecognizer>();
    tap->addTarget(screen, [&](GestureRecognizer&) { ++calls; });
    target->addGestureRecognizer(tap);
    TouchSimulator finger(*window);
    finger.tap({50, 150});
    screen.reset();
    finger.tap({50, 150});
    EXPECT_EQ(calls, 1);
}

TEST_F(GestureTest, AControlKeepsItsTapsAndDragsFromItsAncestorsWhileAListStillScrolls)
{
    enum class Ancestor { Tap, Pan, Swipe, List };
    struct Case {
        const char* what;
        Ancestor ancestor;
        Point from, to; // where the finger goes down and lifts; the button spans (80..140, 180..240)
        bool buttonActs;
        bool ancestorActs;
    };
    const Case cases[] = {
        {"a tap on the button", Ancestor::Tap, {110, 210}, {110, 210}, true, false},
        {"a tap beside the button", Ancestor::Tap, {200, 210}, {200, 210}, false, true},
        {"a drag on the button under a pan", Ancestor::Pan, {90, 210}, {130, 210}, true, false},
        {"a flick on the button under a swipe", Ancestor::Swipe, {82, 210}, {145, 210}, true, false},
        {"a drag on the button in a list", Ancestor::List, {110, 230}, {110, 150}, false, true},
    };
    // Each case builds its own holder and removes it at the end, so no case sees another case's
    // views or recognizers.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The holder takes `target`'s place at window y 100, which puts the button at window
        // (80..140, 180..240) as noted in Case.
        auto holder = c.ancestor == Ancestor::List ? std::make_shared<ScrollView>(Rect{0, 100, 375, 300})
                                                   : View::make(Rect{0, 100, 375, 300});
        window->addSubview(holder);
        auto button = Button::make(ButtonType::Custom, Rect{80, 80, 60, 60});
        holder->addSubview(button);
        int buttonTaps = 0, ancestorActions = 0;
        button->addAction([&](Control&) { ++buttonTaps; }, ControlEventTouchUpInside);
        // One counter serves every recognizer kind: any callback in state Began or Ended counts as
        // the ancestor acting.
        auto count = [&](GestureRecognizer& r) {
            if (r.state() == GestureState::Began || r.state() == GestureState::Ended) ++ancestorActions;
        };
        if (c.ancestor == Ancestor::Tap) holder->addGestureRecognizer(TapGestureRecognizer::make(count));
        if (c.ancestor == Ancestor::Pan) holder->addGestureRecognizer(PanGestureRecognizer::make(count));
        if (c.ancestor == Ancestor::Swipe) holder->addGestureRecognizer(SwipeGestureRecognizer::make(SwipeDirectionRight, count));
        // 900 points of content in a 300-point-high list leaves room to scroll. The list case's
        // upward drag (230 to 150) can then raise contentOffset.y above 0.
        if (auto* list = dynamic_cast<ScrollView*>(holder.get())) list->setContentSize({375, 900});

        TouchSimulator finger(*window);
        // Every case uses the same timing, 0.15 s in 6 steps, so only the start point, end point
        // and ancestor differ.
        finger.drag(c.from, c.to, 0.15, 6);
        EXPECT_EQ(buttonTaps > 0, c.buttonActs);
        if (auto* list = dynamic_cast<ScrollView*>(holder.get())) {
            EXPECT_EQ(list->contentOffset().y > 0, c.ancestorActs) << "the list scrolls";
        } else {
            EXPECT_EQ(ancestorActions > 0, c.ancestorActs);
        }
        holder->removeFromSuperview();
    }
}
