/*
 * Checks that FrameRenderer repaints only what changed in a view tree, yet gives the same pixels
 * as a fresh renderer that paints everything. Scene builds one fixed tree of opaque, translucent,
 * scrolled, shadowed and text views; each case changes it after two warm-up frames, and the next
 * frame is compared with difference against a frame from a new FrameRenderer, while lastDamage and
 * stats show how much was painted. Scroll cases also require that a scroll by whole pixels reuses
 * the moved pixels and paints only the strip that came into view, in device pixels at scale 2.
 */
#include "RenderTestSupport.h"

#include "platform/render/FrameRenderer.h"
#include "platform/render/ImageSurface.h"
#include "platform/ui/Font.h"
#include "platform/ui/Label.h"
#include "platform/ui/ScrollView.h"
#include "platform/ui/View.h"

#include <gtest/gtest.h>

#include <functional>
#include <tuple>
#include <string>

using namespace rendertest;

namespace {

// Device pixels per point; damage rectangles are in device pixels, so point measures are
// multiplied by it.
constexpr double kScale = 2.0;

// A window-like tree with the kinds of views a screen shows: an opaque box, a translucent
// pane over another view, a list scrolled in a clipping view, a bar casting the shadow of
// its content, and a label.
struct Scene {
    // 200 × 240 points, that is 400 × 480 device pixels for the whole window.
    std::shared_ptr<ui::View> root = ui::View::make(ui::Rect{0, 0, 200, 240});
    std::shared_ptr<ui::View> box = ui::View::make(ui::Rect{10, 10, 40, 40});
    // under lies within pane's rectangle, x 70 to 90 inside 60 to 120, so changes to it are seen
    // through the half-transparent pane.
    std::shared_ptr<ui::View> under = ui::View::make(ui::Rect{70, 20, 20, 20});
    std::shared_ptr<ui::View> pane = ui::View::make(ui::Rect{60, 10, 60, 60});
    // A list 100 points tall showing 400 points of content, so it can scroll; it spans device rows
    // 240 to 440.
    std::shared_ptr<ui::ScrollView> list = std::make_shared<ui::ScrollView>(ui::Rect{0, 120, 200, 100});
    // bar has no background of its own, so its shadow follows the content of its subview badge.
    std::shared_ptr<ui::View> bar = ui::View::make(ui::Rect{130, 10, 60, 60});
    std::shared_ptr<ui::View> badge = ui::View::make(ui::Rect{10, 10, 20, 20});
    std::shared_ptr<ui::Label> label = std::make_shared<ui::Label>(ui::Rect{10, 80, 180, 30});

    Scene()
    {
        root->setBackgroundColor(ui::Color::white());
        box->setBackgroundColor(ui::Color::fromRGB255(200, 30, 30));
        under->setBackgroundColor(ui::Color::fromRGB255(30, 30, 200));
        pane->setBackgroundColor(ui::Color{0.1, 0.7, 0.2, 0.5});
        list->setBackgroundColor(ui::Color::white(0.9));
        list->setContentSize({200, 400});
        // Ten rows 40 points apart and 30 tall fill the 400-point content; each row has its own
        // colour, so a shifted row shows up as a pixel difference.
        for (int row = 0; row < 10; ++row) {
            auto cell = ui::View::make(ui::Rect{5, row * 40.0 + 5, 190, 30});
            cell->setBackgroundColor(ui::Color::fromRGB255(20 * row, 120, 255 - 20 * row));
            list->addSubview(cell);
        }
        bar->layer().setShadowColor(ui::Color::black());
        bar->layer().setShadowOpacity(0.8);
        bar->layer().setShadowRadius(4);
        badge->setBackgroundColor(ui::Color::fromRGB255(250, 180, 0));
        bar->addSubview(badge);
        label->setText("Damaged");
        label->setFont(ui::Font::systemFont(18));
        for (const auto& view : {box, under, pane, std::static_pointer_cast<ui::View>(list), bar,
                                 std::static_pointer_cast<ui::View>(label)}) {
            root->addSubview(view);
        }
    }
};

struct ChangeCase {
    const char* name;
    std::function<void(Scene&)> change;
    // Lets gtest print the case name instead of the function object.
    friend void PrintTo(const ChangeCase& c, std::ostream* os) { *os << c.name; }
};

class DamageTest : public RenderTest, public ::testing::WithParamInterface<ChangeCase> {};

} // namespace

// A frame painted only where the tree changed shows exactly what a frame painted whole shows,
// and it is painted over less than the whole window.
TEST_P(DamageTest, RepaintingTheDamageMatchesAFullRepaint)
{
    Scene scene;
    render::FrameRenderer renderer;
    // The change comes only after two frames, so the frame measured follows one that had nothing
    // new to paint.
    frameOf(renderer, *scene.root);
    frameOf(renderer, *scene.root);
    GetParam().change(scene);
    auto damaged = frameOf(renderer, *scene.root);
    // The device-pixel rectangle painted by the last frame.
    cairo_rectangle_int_t painted = renderer.lastDamage();

    // A new renderer has no earlier frame to reuse, so it paints everything and gives the
    // reference image.
    render::FrameRenderer whole;
    auto full = frameOf(whole, *scene.root);

    ASSERT_EQ(damaged->pixels().size(), full->pixels().size());
    // difference returns an empty string when the two images match.
    EXPECT_EQ(difference(*damaged, *full), "");
    EXPECT_GT(painted.width * painted.height, 0) << "the change was painted";
    // The damage must be smaller than the whole window, 400 × 480 = 192000 device pixels.
    EXPECT_LT(painted.width * painted.height, damaged->pixelWidth() * damaged->pixelHeight())
        << "only part of the window was painted";
}

INSTANTIATE_TEST_SUITE_P(
    Changes, DamageTest,
    ::testing::Values(
        ChangeCase{"Move", [](Scene& s) { s.box->setFrame({20, 60, 40, 40}); }},
        ChangeCase{"Hide", [](Scene& s) { s.box->setHidden(true); }},
        ChangeCase{"Alpha", [](Scene& s) { s.box->setAlpha(0.4); }},
        ChangeCase{"Transform", [](Scene& s) { s.box->setTransform(ui::AffineTransform::scale(0.5, 0.7)); }},
        ChangeCase{"Scroll", [](Scene& s) { s.list->setContentOffset({0, 37}); }},
        ChangeCase{"ScrollByHalfAPixel", [](Scene& s) { s.list->setContentOffset({0, 37.25}); }},
        ChangeCase{"ScrollAndRecolourARow", [](Scene& s) {
            // Scrolls and recolours row 1 in the same frame, so moved pixels and a changed row
            // meet in one repaint.
            s.list->setContentOffset({0, 23});
            s.list->subviews()[1]->setBackgroundColor(ui::Color::black());
        }},
        ChangeCase{"ScrollUnderAView", [](Scene& s) {
            s.list->setContentOffset({0, 30});
            // The box moves to y 110 to 150, overlapping the top of the list, which starts at 120.
            s.box->setFrame({20, 110, 40, 40});
        }},
        ChangeCase{"Remove", [](Scene& s) { s.box->removeFromSuperview(); }},
        ChangeCase{"Add", [](Scene& s) {
            // The dot is added to the root above the list's area, over the rows.
            auto dot = ui::View::make(ui::Rect{30, 150, 10, 10});
            dot->setBackgroundColor(ui::Color::black());
            s.root->addSubview(dot);
        }},
        ChangeCase{"BringToFront", [](Scene& s) { s.root->bringSubviewToFront(s.under.get()); }},
        ChangeCase{"MoveToAnotherParent", [](Scene& s) { s.pane->addSubview(s.under); }},
        ChangeCase{"UnderTranslucent", [](Scene& s) { s.under->setBackgroundColor(ui::Color::fromRGB255(250, 250, 0)); }},
        ChangeCase{"TranslucentOver", [](Scene& s) { s.pane->setFrame({50, 30, 60, 60}); }},
        ChangeCase{"LabelText", [](Scene& s) { s.label->setText("Mended"); }},
        ChangeCase{"ShadowedContent", [](Scene& s) { s.badge->setFrame({30, 25, 20, 20}); }},
        ChangeCase{"MoveIntoTheList", [](Scene& s) { s.box->setFrame({100, 110, 40, 40}); }}),
    [](const auto& testInfo) { return std::string(testInfo.param.name); });

TEST_F(RenderTest, AnUnchangedTreePaintsNothing)
{
    Scene scene;
    render::FrameRenderer renderer;
    auto first = frameOf(renderer, *scene.root);
    // The first frame paints at least one view.
    EXPECT_GT(renderer.stats().viewsPainted, 0u);

    auto again = frameOf(renderer, *scene.root);
    // With no change the second frame has zero-width damage, paints no views, is not in motion,
    // and still gives the same pixels.
    EXPECT_EQ(renderer.lastDamage().width, 0);
    EXPECT_EQ(renderer.stats().viewsPainted, 0u);
    EXPECT_FALSE(renderer.stats().inMotion);
    EXPECT_EQ(difference(*first, *again), "");
}

// While a view moves, each frame paints where it was and where it is, not the window.
TEST_F(RenderTest, AMovingViewDamagesOnlyItsWay)
{
    Scene scene;
    render::FrameRenderer renderer;
    frameOf(renderer, *scene.root);
    // A linear one-second animation moves the box's centre from (30, 30) to (30, 70).
    ui::View::animate(1.0, 0.0, ui::AnimationOptionCurveLinear, [&] { scene.box->setCenter({30, 70}); });
    // Half way, the centre is at (30, 50).
    foundation::RunLoop::main().advance(0.5);
    auto middle = frameOf(renderer, *scene.root);
    cairo_rectangle_int_t painted = renderer.lastDamage();
    EXPECT_TRUE(renderer.stats().inMotion);
    // Bounds of 44 × 84 points in device pixels: the 40-point box plus 4, and its span from y 10
    // to 90 plus 4.
    EXPECT_LE(painted.width, 44 * kScale);
    EXPECT_LE(painted.height, 84 * kScale) << "the box's old and new place, 40 points apart";

    render::FrameRenderer whole;
    // The frame in mid-animation still matches a full repaint of the same state.
    EXPECT_EQ(difference(*middle, *frameOf(whole, *scene.root)), "");
}

namespace {

struct ScrollCase {
    const char* name;
    ui::Point from;
    ui::Point to;
    // The device pixels that came into view.
    cairo_rectangle_int_t strip;
    friend void PrintTo(const ScrollCase& c, std::ostream* os) { *os << c.name; }
};

class ScrollDamageTest : public RenderTest, public ::testing::WithParamInterface<ScrollCase> {};

} // namespace

// A list scrolled by whole pixels keeps the pixels it showed, moved, and paints only the strip
// that came into view; the frame matches one painted whole, and so does the frame after it.
TEST_P(ScrollDamageTest, PaintsOnlyTheStripThatCameIntoView)
{
    const ScrollCase& scroll = GetParam();
    Scene scene;
    render::FrameRenderer renderer;
    // The starting offset is set before the warm-up frames, so the only change measured is the
    // scroll.
    scene.list->setContentOffset(scroll.from);
    frameOf(renderer, *scene.root);
    frameOf(renderer, *scene.root);
    scene.list->setContentOffset(scroll.to);
    auto scrolled = frameOf(renderer, *scene.root);
    cairo_rectangle_int_t painted = renderer.lastDamage();
    // The damage must equal the exposed strip exactly, not merely contain it.
    EXPECT_EQ(std::tie(painted.x, painted.y, painted.width, painted.height),
              std::tie(scroll.strip.x, scroll.strip.y, scroll.strip.width, scroll.strip.height));
    render::FrameRenderer whole;
    EXPECT_EQ(difference(*scrolled, *frameOf(whole, *scene.root)), "");

    // The frame behind catches up on the moved pixels before the next one is painted into it.
    scene.box->setFrame({20, 60, 40, 40});
    auto next = frameOf(renderer, *scene.root);
    render::FrameRenderer again;
    EXPECT_EQ(difference(*next, *frameOf(again, *scene.root)), "");
}

// Down 10 points exposes 20 device rows at the list's bottom, 420 to 440; Up from 40 to 25 exposes
// 30 rows at its top, from 240; Sideways 8 points exposes 16 columns at the right, x 384 to 400,
// over the list's 200 rows.
INSTANTIATE_TEST_SUITE_P(
    Scrolls, ScrollDamageTest,
    ::testing::Values(ScrollCase{"Down", {0, 0}, {0, 10}, {0, 420, 400, 20}},
                      ScrollCase{"Up", {0, 40}, {0, 25}, {0, 240, 400, 30}},
                      ScrollCase{"Sideways", {0, 0}, {8, 0}, {384, 240, 16, 200}}),
    [](const auto& testInfo) { return std::string(testInfo.param.name); });
