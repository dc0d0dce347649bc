/*
 * Checks view geometry, hierarchy, hit testing, layout passes, animations, layers, colours, fonts
 * and label sizing against the fixture's manual clock. Views are built directly, some inside a
 * stack Window, and deferred work is driven with advance(): layout runs on advance(0), while
 * animations and transitions move presentation values and run completions only as the clock moves.
 * CountingView counts layoutSubviews calls so a test can tell whether a pass ran.
 */
#include "UiTestSupport.h"

#include "platform/ui/Font.h"
#include "platform/ui/GradientLayer.h"
#include "platform/ui/Label.h"
#include "platform/ui/View.h"
#include "platform/ui/Window.h"

using namespace ui;

namespace {

class ViewTest : public UiTest {};

class CountingView : public View {
public:
    using View::View;
    // Incremented after the base layout, so it counts completed passes.
    int layouts = 0;
    void layoutSubviews() override
    {
        View::layoutSubviews();
        ++layouts;
    }
};

} // namespace

// Centre is (125, 20); scaling 50 x 20 by 1.2 gives 60 x 24, so x = 125 - 30 = 95 and y = 20 - 12
// = 8.
TEST_F(ViewTest, FrameOfAScaledViewIsTheBoxOfItsScaledBoundsAboutTheCentre)
{
    auto label = std::make_shared<Label>(Rect{100, 10, 50, 20});
    label->setTransform(AffineTransform::scale(1.2, 1.2));
    Rect f = label->frame();
    EXPECT_DOUBLE_EQ(f.x(), 95);
    EXPECT_DOUBLE_EQ(f.width(), 60);
    EXPECT_DOUBLE_EQ(f.y(), 8);
    EXPECT_DOUBLE_EQ(f.height(), 24);
    // The transform changes the frame only; bounds keep the unscaled size.
    EXPECT_EQ(label->bounds().size, (Size{50, 20}));

    label->setCenter({0, 0});
    // A centre of (0, 0) with scaled width 60 puts the left edge at -30.
    EXPECT_DOUBLE_EQ(label->frame().x(), -30);
}

TEST_F(ViewTest, SubviewOrderInsertAtZeroBringToFrontAndNoDuplicates)
{
    auto root = View::make(Rect{0, 0, 100, 100});
    auto a = View::make(), b = View::make(), c = View::make();
    root->addSubview(a);
    root->addSubview(b);
    // Index 0 puts c behind a and b.
    root->insertSubview(c, 0);
    ASSERT_EQ(root->subviews().size(), 3u);
    EXPECT_EQ(root->subviews()[0], c);
    // Re-adding a moves it to the front instead of listing it twice.
    root->addSubview(a);
    EXPECT_EQ(root->subviews().size(), 3u) << "adding an existing subview again keeps one copy";
    EXPECT_EQ(root->subviews().back(), a);
    root->bringSubviewToFront(c.get());
    EXPECT_EQ(root->subviews().back(), c);
    EXPECT_TRUE(c->isDescendantOf(root.get()));
    c->removeFromSuperview();
    EXPECT_FALSE(c->isDescendantOf(root.get()));
    EXPECT_EQ(c->superview(), nullptr);
}

// child is owned only by root and dies with it; kept survives through the test's reference but
// loses its back pointer.
TEST_F(ViewTest, ReleasingTheSuperviewReleasesSubviewsAndClearsBackReferences)
{
    auto kept = View::make();
    std::weak_ptr<View> dropped;
    {
        auto root = View::make();
        auto child = View::make();
        dropped = child;
        root->addSubview(child);
        root->addSubview(kept);
    }
    EXPECT_TRUE(dropped.expired());
    EXPECT_EQ(kept->superview(), nullptr);
}

TEST_F(ViewTest, HitTestSkipsHiddenTransparentAndNonInteractiveViews)
{
    Window window;
    auto back = View::make(Rect{0, 0, 200, 200});
    auto front = View::make(Rect{0, 0, 100, 100});
    window.addSubview(back);
    window.addSubview(front);

    struct Case {
        const char* name;
        std::function<void(View&)> change;
        bool frontHit;
    } cases[] = {
        {"plain", [](View&) {}, true},
        {"hidden", [](View& v) { v.setHidden(true); }, false},
        {"alpha 0", [](View& v) { v.setAlpha(0); }, false},
        {"no interaction", [](View& v) { v.setUserInteractionEnabled(false); }, false},
        {"alpha 0.5", [](View& v) { v.setAlpha(0.5); }, true},
    };
    // Each case first restores all three properties, so one case's change does not carry into the
    // next.
    for (auto& c : cases) {
        front->setHidden(false);
        front->setAlpha(1);
        front->setUserInteractionEnabled(true);
        c.change(*front);
        // (50, 50) lies inside both views; front, added later, is checked first.
        View* hit = window.hitTest({50, 50}, nullptr);
        EXPECT_EQ(hit, c.frontHit ? front.get() : back.get()) << c.name;
    }
    // (150, 150) is outside front, so back takes it.
    EXPECT_EQ(window.hitTest({150, 150}, nullptr), back.get());
}

TEST_F(ViewTest, LabelsTakeNoTouchesUntilSwitchedOn)
{
    Window window;
    auto label = std::make_shared<Label>(Rect{0, 0, 100, 40});
    window.addSubview(label);
    // Labels ignore touches by default, so the hit falls through to the window itself.
    EXPECT_EQ(window.hitTest({10, 10}, nullptr), &window);
    label->setUserInteractionEnabled(true);
    EXPECT_EQ(window.hitTest({10, 10}, nullptr), label.get());
}

TEST_F(ViewTest, ConvertsPointsThroughBoundsOriginAndTransforms)
{
    Window window;
    auto scroller = View::make(Rect{0, 100, 200, 200});
    scroller->setBounds({0, 50, 200, 200});  // scrolled down by 50
    auto child = View::make(Rect{10, 60, 20, 20});
    window.addSubview(scroller);
    scroller->addSubview(child);
    // child's origin (10, 60) in scroller bounds, minus the bounds origin y of 50, plus scroller's
    // frame origin y of 100, gives (10, 110).
    Point inWindow = child->convertPointTo({0, 0}, nullptr);
    EXPECT_DOUBLE_EQ(inWindow.x, 10);
    EXPECT_DOUBLE_EQ(inWindow.y, 110);
    Point back = child->convertPointFrom({10, 110}, nullptr);
    EXPECT_NEAR(back.x, 0, 1e-9);
    EXPECT_NEAR(back.y, 0, 1e-9);
    // (15, 115) is (5, 5) inside child.
    EXPECT_EQ(window.hitTest({15, 115}, nullptr), child.get());
}

TEST_F(ViewTest, LayoutPassRunsAfterSizeChangeAndAutoresizesSubviews)
{
    Window window;
    auto container = std::make_shared<CountingView>(Rect{0, 0, 100, 100});
    auto filler = View::make(Rect{0, 0, 100, 100});
    filler->setAutoresizingMask(AutoresizingFlexibleWidth | AutoresizingFlexibleHeight);
    container->addSubview(filler);
    window.addSubview(container);
    // Attaching to the window schedules the first pass, which advance(0) runs.
    advance(0);
    int before = container->layouts;
    EXPECT_GE(before, 1);

    container->setFrame({0, 0, 300, 50});
    // Autoresizing is applied inside setFrame at once; layoutSubviews waits for the next advance.
    EXPECT_EQ(filler->frame(), (Rect{0, 0, 300, 50}));
    advance(0);
    EXPECT_EQ(container->layouts, before + 1);

    container->setFrame({10, 10, 300, 50});  // a move is no size change
    advance(0);
    EXPECT_EQ(container->layouts, before + 1);
}

TEST_F(ViewTest, LayoutRuleOfASubviewRunsInTheSuperviewsPass)
{
    auto parent = View::make(Rect{0, 0, 200, 100});
    auto child = View::make();
    parent->addSubview(child);
    // With parent bounds 200 x 100 the rule gives x = 200 - 90 = 110 and y = 100 - 30 = 70.
    child->setLayoutRule([](View& self) {
        Rect b = self.superview()->bounds();
        self.setFrame({b.maxX() - 90, b.maxY() - 30, 80, 30});
    });
    parent->layoutIfNeeded();
    EXPECT_EQ(child->frame(), (Rect{110, 70, 80, 30}));
    // Widening to 400 moves the child to x = 400 - 90 = 310.
    parent->setFrame({0, 0, 400, 100});
    parent->layoutIfNeeded();
    EXPECT_EQ(child->frame(), (Rect{310, 70, 80, 30}));
}

TEST_F(ViewTest, AnimationSetsModelAtOnceAndPresentationFollowsTheClock)
{
    auto view = View::make(Rect{0, 0, 100, 100});
    view->setAlpha(0.6);
    int completions = 0;
    bool finishedFlag = false;
    // Model values change at once inside the block; presentation values are interpolated as the
    // clock moves.
    View::animate(
        2.0,
        [&] {
            view->setAlpha(1.0);
            view->setTransform(AffineTransform::scale(1.15, 1.15));
        },
        [&](bool finished) {
            ++completions;
            finishedFlag = finished;
        });
    EXPECT_DOUBLE_EQ(view->alpha(), 1.0);
    EXPECT_DOUBLE_EQ(view->presentationAlpha(), 0.6);
    advance(1.0);
    // Halfway through 2 s: 0.6 + 0.5 * (1.0 - 0.6) = 0.8.
    EXPECT_NEAR(view->presentationAlpha(), 0.8, 1e-9);
    EXPECT_GT(view->presentationTransform().a, 1.0);
    EXPECT_LT(view->presentationTransform().a, 1.15);
    EXPECT_EQ(completions, 0);
    advance(1.0);
    EXPECT_EQ(completions, 1);
    EXPECT_TRUE(finishedFlag);
    EXPECT_DOUBLE_EQ(view->presentationAlpha(), 1.0);
    EXPECT_FALSE(view->hasRunningAnimations());
}

TEST_F(ViewTest, RemovedAnimationsCompleteUnfinishedFromTheClock)
{
    auto view = View::make(Rect{0, 0, 100, 100});
    std::optional<bool> result;
    View::animate(0.5, [&] { view->setFrame({0, 100, 100, 100}); }, [&](bool finished) { result = finished; });
    // Removal snaps the presentation to the model at once, but the completion with false is queued
    // until the next clock advance.
    view->removeAllAnimations();
    EXPECT_EQ(view->presentationFrame(), view->frame());
    EXPECT_FALSE(result.has_value()) << "completion never runs inside the call";
    advance(0.5);
    ASSERT_TRUE(result.has_value());
    EXPECT_FALSE(*result);
}

TEST_F(ViewTest, LayerPropertiesAndGradientSublayers)
{
    auto label = std::make_shared<Label>(Rect{0, 0, 100, 40});
    label->layer().setCornerRadius(13);
    label->layer().setMasksToBounds(true);
    EXPECT_TRUE(label->clipsToBounds()) << "masksToBounds is the view's clipping";
    label->layer().setBackgroundColor(Color::fromRGB255(247, 97, 81));
    EXPECT_EQ(label->backgroundColor(), Color::fromRGB255(247, 97, 81));

    auto gradient = GradientLayer::make();
    gradient->setFrame(label->bounds());
    gradient->setColors({Color::clear(), Color::black()});
    gradient->setLocations({-0.1, 1.0});
    gradient->setStartPoint({0, 0});
    gradient->setEndPoint({0, 1});
    label->layer().addSublayer(gradient);
    // Resizing the label does not resize its sublayer.
    label->setFrame({0, 0, 300, 40});
    EXPECT_EQ(gradient->frame(), (Rect{0, 0, 100, 40})) << "a sublayer keeps its own frame";
    ASSERT_EQ(label->layer().sublayers().size(), 1u);
    EXPECT_EQ(gradient->superlayer(), &label->layer());
}

TEST_F(ViewTest, RippleTransitionIsRecordedForItsDuration)
{
    Window window;
    window.layer().addAnimation(Transition{"rippleEffect", "", 1.0});
    ASSERT_EQ(window.layer().runningTransitions().size(), 1u);
    EXPECT_EQ(window.layer().runningTransitions()[0].transition.type, "rippleEffect");
    // At 0.99 s the 1.0 s transition still runs; the extra 0.02 s passes its end.
    advance(0.99);
    EXPECT_EQ(window.layer().runningTransitions().size(), 1u);
    advance(0.02);
    EXPECT_TRUE(window.layer().runningTransitions().empty());
}

TEST_F(ViewTest, ColoursKeepHueWhenAlphaIsReplaced)
{
    Color red = Color::fromRGB255(247, 97, 81);
    Color clear = red.withAlpha(0);
    EXPECT_DOUBLE_EQ(clear.alpha(), 0);
    // withAlpha keeps the colour channels, so restoring alpha 1 gives back an equal colour.
    EXPECT_EQ(clear.withAlpha(1), red);
    EXPECT_DOUBLE_EQ(Color::darkGray().red(), 1.0 / 3.0);
    EXPECT_DOUBLE_EQ(Color::lightText().alpha(), 0.6);
}

TEST_F(ViewTest, FontMeasuresChineseTextOnOneLine)
{
    Font bold = Font::boldSystemFont(17);
    Size one = bold.sizeOfText("首页");
    Size two = bold.sizeOfText("首页首页");
    EXPECT_GT(one.width, 25);
    EXPECT_LT(one.width, 45);
    // Width grows linearly with the number of characters, within 0.5.
    EXPECT_NEAR(two.width, 2 * one.width, 0.5);
    EXPECT_GT(one.height, 17);
    EXPECT_GT(Font::systemFont(20).sizeOfText("漫画").width, Font::systemFont(15).sizeOfText("漫画").width);
    EXPECT_EQ(Font::systemFont(15).sizeOfText("").width, 0);
}

TEST_F(ViewTest, LabelFitsItsTextAndWrapsWhenAllowed)
{
    Label label(Rect{0, 0, 100, 20});
    label.setText("海量漫画新资源，新番更新抢先看");
    label.setFont(Font::systemFont(15));
    // A zero height leaves the fit unbounded vertically; a one-line label ignores the 100-point
    // width limit.
    Size oneLine = label.sizeThatFits({100, 0});
    EXPECT_GT(oneLine.width, 100) << "a one-line label reports its natural width";
    label.setNumberOfLines(0);
    Size wrapped = label.sizeThatFits({100, 0});
    EXPECT_LE(wrapped.width, 100);
    // Wrapped text takes more than two line heights, less one point of slack.
    EXPECT_GT(wrapped.height, 2 * Font::systemFont(15).lineHeight() - 1);
}
