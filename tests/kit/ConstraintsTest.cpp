/*
 * Tests kit::Constraints, a chained builder for view placement. Constraints::remake takes a view
 * and a function that fills a ConstraintMaker; it replaces the view's earlier constraints and
 * places the view at once. Later layout passes place the view again from the superview's new size.
 * kCases pairs builders with start and expected frames inside a 375 x 225 superview. Banner
 * remakes its strip's constraints in every layoutSubviews to check that doing so settles without
 * endless passes.
 */
#include "KitTestSupport.h"

#include "platform/kit/Constraints.h"

#include <functional>
#include <memory>

using kit::ConstraintMaker;
using kit::Constraints;

namespace {

// One table row: a builder, the view's frame before it and the frame expected right after remake.
struct PlacementCase {
    const char* name;
    std::function<void(ConstraintMaker&)> build;
    ui::Rect start;
    ui::Rect expected;
};

// Inside a 375 x 225 superview (the banner), from the uses the banners make of the builder.
const PlacementCase kCases[] = {
    {"carousel fills the banner", [](ConstraintMaker& m) { m.edges().equalToSuperview().insets({}); },
     {10, 10, 5, 5}, {0, 0, 375, 225}},
    {"title strip along the bottom",
     [](ConstraintMaker& m) {
         // Pinned to the bottom and 30 high, the strip's top is 225 - 30 = 195.
         m.left().right().bottom().equalToSuperview().offset(0);
         m.height().equalTo(30);
     },
     {}, {0, 195, 375, 30}},
    {"page dots at the bottom right",
     [](ConstraintMaker& m) {
         // The right edge 10 in with a width of 80 puts x at 375 - 10 - 80 = 285.
         m.bottom().equalToSuperview().offset(0);
         m.right().equalToSuperview().offset(-10);
         m.width().equalTo(80);
         m.height().equalTo(30);
     },
     {}, {285, 195, 80, 30}},
    {"edges with insets", [](ConstraintMaker& m) { m.edges().equalToSuperview().insets({5, 10, 15, 20}); },
     {}, {10, 5, 345, 205}},
    {"centred with a fixed size",
     [](ConstraintMaker& m) {
         // Centring a 100 x 50 view gives x (375 - 100) / 2 = 137.5 and y (225 - 50) / 2 = 87.5.
         m.center().equalToSuperview();
         m.size().equalTo(ui::Size{100, 50});
     },
     {}, {137.5, 87.5, 100, 50}},
    {"centred with an offset, size of the superview less 20",
     [](ConstraintMaker& m) {
         // The width is 375 - 20 = 355, centred 10 right of 187.5, so x is 197.5 - 177.5 = 20; the
         // height is unconstrained and keeps its starting 33.
         m.centerX().equalToSuperview().offset(10);
         m.top().equalToSuperview().offset(4);
         m.width().equalToSuperview().offset(-20);
     },
     {0, 0, 7, 33}, {20, 4, 355, 33}},
    {"open attributes keep the frame", [](ConstraintMaker& m) { m.left().equalToSuperview().offset(3); },
     {50, 60, 70, 80}, {3, 60, 70, 80}},
    {"a later chain replaces the same attribute",
     [](ConstraintMaker& m) {
         // The second height chain replaces the first, so the height is 40; left and width are not
         // constrained and keep their starting values.
         m.height().equalTo(30);
         m.height().equalTo(40);
         m.top().equalToSuperview();
     },
     {0, 0, 10, 10}, {0, 0, 10, 40}},
};

// A banner that places its parts in every layout pass, as the banners do.
class Banner : public ui::View {
public:
    using ui::View::View;
    // Remakes the same rule on every pass, as the banners do; passes counts how often
    // layoutSubviews runs.
    void layoutSubviews() override
    {
        ++passes;
        Constraints::remake(*strip, [](ConstraintMaker& m) {
            m.left().right().bottom().equalToSuperview();
            m.height().equalTo(30);
        });
    }
    std::shared_ptr<ui::View> strip = std::make_shared<ui::View>();
    int passes = 0;
};

class ConstraintsTest : public KitTest {};

} // namespace

TEST_F(ConstraintsTest, PlacesTheViewFromItsConstraints)
{
    for (const PlacementCase& c : kCases) {
        SCOPED_TRACE(c.name);
        auto superview = std::make_shared<ui::View>(ui::Rect{0, 0, 375, 225});
        auto view = std::make_shared<ui::View>(c.start);
        superview->addSubview(view);
        Constraints::remake(*view, c.build);
        EXPECT_EQ(view->frame(), c.expected) << "placed at once";
    }
}

TEST_F(ConstraintsTest, LaterLayoutPassesFollowTheSuperviewsSize)
{
    // The superview starts above the window's top; grown to 300 high, the view's top becomes 300 -
    // 30 = 270, and its x stays 375 - 10 - 80 = 285.
    auto superview = std::make_shared<ui::View>(ui::Rect{0, -225, 375, 225});
    auto view = std::make_shared<ui::View>();
    superview->addSubview(view);
    window->addSubview(superview);
    Constraints::remake(*view, [](ConstraintMaker& m) {
        m.bottom().equalToSuperview();
        m.right().equalToSuperview().offset(-10);
        m.width().equalTo(80);
        m.height().equalTo(30);
    });
    // The banner is stretched by a pull.
    superview->setFrame({0, -300, 375, 300});
    window->layoutIfNeeded();
    EXPECT_EQ(view->frame(), (ui::Rect{285, 270, 80, 30}));
}

TEST_F(ConstraintsTest, RemakingReplacesTheEarlierConstraints)
{
    auto superview = std::make_shared<ui::View>(ui::Rect{0, 0, 375, 225});
    auto view = std::make_shared<ui::View>();
    superview->addSubview(view);
    // The second remake drops the edge constraints, so growing the superview to 300 x 300 leaves
    // the view 10 x 10 at its corner.
    Constraints::remake(*view, [](ConstraintMaker& m) { m.edges().equalToSuperview(); });
    Constraints::remake(*view, [](ConstraintMaker& m) {
        m.left().top().equalToSuperview();
        m.size().equalTo(ui::Size{10, 10});
    });
    superview->setFrame({0, 0, 300, 300});
    superview->layoutIfNeeded();
    EXPECT_EQ(view->frame(), (ui::Rect{0, 0, 10, 10}));
}

TEST_F(ConstraintsTest, RemakingInEveryLayoutPassSettlesWithoutFurtherPasses)
{
    auto banner = std::make_shared<Banner>(ui::Rect{0, 0, 375, 225});
    banner->addSubview(banner->strip);
    window->addSubview(banner);
    // Running pending main-loop work carries out the layout pass that adding the banner asked for.
    foundation::RunLoop::main().runPending();
    EXPECT_EQ(banner->strip->frame(), (ui::Rect{0, 195, 375, 30})) << "placed in the first pass";
    for (int i = 0; i < 5; ++i) foundation::RunLoop::main().runPending();
    // Installing the rule may ask for one more pass; remaking the same rule asks for none.
    EXPECT_LE(banner->passes, 2);
    int passes = banner->passes;
    for (int i = 0; i < 5; ++i) foundation::RunLoop::main().runPending();
    EXPECT_EQ(banner->passes, passes);
    EXPECT_FALSE(banner->needsLayout());

    // Growing the banner to 300 must place the strip at 300 - 30 = 270 within two more passes.
    banner->setFrame({0, 0, 375, 300});
    for (int i = 0; i < 5; ++i) foundation::RunLoop::main().runPending();
    EXPECT_EQ(banner->strip->frame(), (ui::Rect{0, 270, 375, 30}));
    EXPECT_LE(banner->passes - passes, 2);
}
