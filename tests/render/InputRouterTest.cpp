/*
 * Drives the input router with SDL events built by hand and checks what reaches the window's
 * views. Mouse presses become touches on buttons and scroll views. Wheel motion scrolls the scroll
 * view under the pointer, or zooms it while Ctrl is held. Key and text events edit the first
 * responder, cancel touches, force a network status or rotate the device. The fixture builds a
 * fresh window and router for each test, and its helpers turn point coordinates into SDL units at
 * two per point. Teardown destroys the router before the window it was built on, and clears SDL's
 * global modifier state, which the Ctrl tests set.
 */
#include "RenderTestSupport.h"

#include "platform/net/ReachabilityMonitor.h"
#include "platform/render/InputRouter.h"
#include "platform/ui/Application.h"
#include "platform/ui/Button.h"
#include "platform/ui/ScrollView.h"
#include "platform/ui/Window.h"

#include <gtest/gtest.h>

using namespace rendertest;
using render::InputRouter;

namespace {

// The router is fed SDL events as SDL would deliver them; no display is needed for that.
class InputRouterTest : public RenderTest {
protected:
    void SetUp() override
    {
        RenderTest::SetUp();
        m_window = std::make_unique<ui::Window>();
        m_window->setBackgroundColor(ui::Color::white());
        // The router is built on a reference to the window, so the window has to outlive it;
        // TearDown resets them in that order.
        m_router = std::make_unique<InputRouter>(*m_window);
        // Two SDL units per point, the factor the helpers multiply by: a press at point (140, 120)
        // is sent as (280, 240), and the tests expect it to land on the view at (140, 120).
        m_router->setUnitsPerPoint(2);
    }
    void TearDown() override
    {
        // The router goes first because it refers to the window.
        m_router.reset();
        m_window.reset();
        // SDL's modifier state is process-wide; a left Ctrl set by one test would otherwise turn
        // later wheel events into zooms.
        SDL_SetModState(KMOD_NONE);
        RenderTest::TearDown();
    }

    // Mouse events in SDL's window units: 2 per point in a full-size window.
    void mouse(Uint32 type, double x, double y)
    {
        SDL_Event e{};
        e.type = type;
        // Motion events always report the left button held in their state field, whether or not a
        // press came before them.
        if (type == SDL_MOUSEMOTION) {
            // The cast truncates, so a point coordinate of 100.3 becomes 200 units, not 200.6.
            e.motion.x = static_cast<int>(x * 2);
            e.motion.y = static_cast<int>(y * 2);
            e.motion.state = SDL_BUTTON_LMASK;
        } else {
            e.button.button = SDL_BUTTON_LEFT;
            e.button.x = static_cast<int>(x * 2);
            e.button.y = static_cast<int>(y * 2);
        }
        m_router->handle(e);
    }
    void wheel(double x, double y, float notches)
    {
        SDL_Event e{};
        e.type = SDL_MOUSEWHEEL;
        // The integer field truncates toward zero while preciseY keeps the fraction: 2.5 notches
        // gives y 2 and preciseY 2.5. Negative notches move the content down, so -3 raises the
        // offset by three wheel steps.
        e.wheel.y = static_cast<int>(notches);
        e.wheel.preciseY = notches;
        e.wheel.mouseX = static_cast<int>(x * 2);
        e.wheel.mouseY = static_cast<int>(y * 2);
        // With SDL_MOUSEWHEEL_NORMAL the router reads the sign as it stands, not flipped.
        e.wheel.direction = SDL_MOUSEWHEEL_NORMAL;
        m_router->handle(e);
    }
    void key(SDL_Keycode code, Uint16 mod = KMOD_NONE)
    {
        SDL_Event e{};
        e.type = SDL_KEYDOWN;
        e.key.keysym.sym = code;
        // Key events carry their own modifiers. Wheel events have no modifier field, which is why
        // the zoom test uses SDL_SetModState instead.
        e.key.keysym.mod = mod;
        m_router->handle(e);
    }
    void text(const char* utf8)
    {
        SDL_Event e{};
        e.type = SDL_TEXTINPUT;
        // snprintf cuts text longer than SDL's fixed buffer and always ends it with a NUL; passing
        // the text through %s keeps any percent signs literal.
        std::snprintf(e.text.text, sizeof(e.text.text), "%s", utf8);
        m_router->handle(e);
    }
    std::shared_ptr<ui::ScrollView> addScrollView()
    {
        // The frame runs from y 100 to 500 points, and the content is 4000 tall, so the offset can
        // range from 0 to 3600.
        auto scroll = std::make_shared<ui::ScrollView>(ui::Rect{0, 100, 375, 400});
        scroll->setContentSize({375, 4000});
        m_window->addSubview(scroll);
        return scroll;
    }

    std::unique_ptr<ui::Window> m_window;
    std::unique_ptr<InputRouter> m_router;
};

// A field that takes typed text.
class TextSink : public ui::View {
public:
    using ui::View::View;
    // Being able to become first responder and accepting text input lets the router's text and key
    // events reach this view once it is the first responder.
    bool canBecomeFirstResponder() const override { return true; }
    bool acceptsTextInput() const override { return true; }
    void insertText(const std::string& t) override { text += t; }
    // Removes one byte, not one character, so a three-byte UTF-8 character loses only its last
    // byte. For this reason the keyboard test compares byte counts.
    void deleteBackward() override
    {
        if (!text.empty()) text.pop_back();
    }
    // Counts Return presses.
    void returnKeyPressed() override { ++searches; }
    std::string text;
    int searches = 0;
};

class ZoomDelegate : public ui::ScrollViewDelegate {
public:
    std::shared_ptr<ui::View> content = ui::View::make(ui::Rect{0, 0, 375, 400});
    // Always hands back the same 375 x 400 view, which the zoom test also adds to the scroll view
    // as its content.
    std::shared_ptr<ui::View> viewForZoomingInScrollView(ui::ScrollView&) override { return content; }
};

} // namespace

TEST_F(InputRouterTest, ClickOnAButtonFiresItsActionAndAClickBesideItDoesNot)
{
    auto button = ui::Button::make(ui::ButtonType::System, {100, 100, 80, 40});
    button->setTitle("确定", ui::ControlStateNormal);
    int taps = 0;
    button->addAction([&](ui::Control&) { ++taps; }, ui::ControlEventTouchUpInside);
    m_window->addSubview(button);

    // The button spans x 100 to 180 and y 100 to 140, so (140, 120) is inside it. The button
    // highlights on the press and fires on a release inside it.
    mouse(SDL_MOUSEBUTTONDOWN, 140, 120);
    EXPECT_TRUE(button->isHighlighted());
    mouse(SDL_MOUSEBUTTONUP, 140, 120);
    EXPECT_EQ(taps, 1);

    // (300, 300) lies outside the button, so the count stays at 1.
    mouse(SDL_MOUSEBUTTONDOWN, 300, 300);
    mouse(SDL_MOUSEBUTTONUP, 300, 300);
    EXPECT_EQ(taps, 1);
}

TEST_F(InputRouterTest, MovingTheMouseWithoutAButtonIsNoTouch)
{
    auto scroll = addScrollView();
    // No press starts a touch, so the scroll view, whose frame covers y 100 to 500, is never
    // dragged.
    mouse(SDL_MOUSEMOTION, 100, 400);
    mouse(SDL_MOUSEMOTION, 100, 150);
    EXPECT_FALSE(m_window->hasActiveTouches());
    EXPECT_EQ(scroll->contentOffset().y, 0);
}

TEST_F(InputRouterTest, DragWithTheButtonHeldScrollsWithTheFinger)
{
    auto scroll = addScrollView();
    auto& loop = foundation::RunLoop::main();
    mouse(SDL_MOUSEBUTTONDOWN, 100, 450);
    // Twenty moves from y 440 up to 250, with the main run loop advanced one sixtieth of a second
    // before each move, give 200 points of finger travel after the press at 450.
    for (double y = 440; y >= 250; y -= 10) {
        loop.advance(1.0 / 60);
        mouse(SDL_MOUSEMOTION, 100, y);
    }
    // The pause comes after the last move, so the release happens at rest at y 250.
    loop.advance(0.2);
    mouse(SDL_MOUSEBUTTONUP, 100, 250);
    // The content followed the finger up by the drag minus the pan's starting slack.
    EXPECT_GT(scroll->contentOffset().y, 150);
    EXPECT_LE(scroll->contentOffset().y, 200);
}

TEST_F(InputRouterTest, WheelScrollsTheScrollViewUnderThePointerWithinItsContent)
{
    auto scroll = addScrollView();
    // Three notches down put the offset at 3 * kWheelStep.
    wheel(100, 300, -3);
    EXPECT_DOUBLE_EQ(scroll->contentOffset().y, 3 * InputRouter::kWheelStep);
    // Ten notches up would go seven steps above the top, and the offset is clamped at 0.
    wheel(100, 300, 10);
    EXPECT_DOUBLE_EQ(scroll->contentOffset().y, 0) << "never above the top";
    // Point y 50 lies above the scroll view's frame, which starts at 100.
    wheel(100, 50, -3);
    EXPECT_DOUBLE_EQ(scroll->contentOffset().y, 0) << "the pointer is not over the scroll view";
}

TEST_F(InputRouterTest, CtrlWheelZoomsOnlyWhereZoomingIsAllowed)
{
    auto scroll = addScrollView();
    auto delegate = std::make_shared<ZoomDelegate>();
    scroll->addSubview(delegate->content);
    scroll->setDelegate(delegate);
    // Ctrl is set through SDL's global state because wheel events carry no modifiers.
    SDL_SetModState(KMOD_LCTRL);
    wheel(100, 300, 2);
    // The maximum zoom scale is left at its default here, and the test expects no zooming from it.
    EXPECT_DOUBLE_EQ(scroll->zoomScale(), 1.0) << "a zoom range of 1 to 1 allows no zooming";
    scroll->setMaximumZoomScale(3);
    wheel(100, 300, 2);
    // Two notches multiply the scale by kZoomStep twice.
    EXPECT_NEAR(scroll->zoomScale(), InputRouter::kZoomStep * InputRouter::kZoomStep, 1e-9);
    EXPECT_DOUBLE_EQ(scroll->contentOffset().y, 0) << "zooming does not scroll";
}

TEST_F(InputRouterTest, KeyboardTextReachesOnlyAFieldBeingEdited)
{
    auto field = std::make_shared<TextSink>(ui::Rect{0, 0, 200, 40});
    m_window->addSubview(field);
    // Text sent while no view is first responder is dropped.
    text("云");
    EXPECT_EQ(field->text, "") << "no field is being edited yet";
    field->becomeFirstResponder();
    text("云端");
    text("剑");
    key(SDLK_BACKSPACE);
    // Three characters are typed and one backspace removes one byte, so the expected byte count is
    // one less than that of the three characters.
    EXPECT_EQ(field->text.size(), std::string("云端剑").size() - 1);
    key(SDLK_RETURN);
    EXPECT_EQ(field->searches, 1);
    key(SDLK_ESCAPE);
    EXPECT_FALSE(field->isFirstResponder()) << "Escape puts the keyboard away";
}

TEST_F(InputRouterTest, EscapeCancelsATouchInProgress)
{
    auto button = ui::Button::make(ui::ButtonType::System, {100, 100, 80, 40});
    int taps = 0;
    button->addAction([&](ui::Control&) { ++taps; }, ui::ControlEventTouchUpInside);
    m_window->addSubview(button);
    mouse(SDL_MOUSEBUTTONDOWN, 140, 120);
    // Escape cancels the pressed touch, so the release inside the button fires nothing and leaves
    // no touch behind.
    key(SDLK_ESCAPE);
    mouse(SDL_MOUSEBUTTONUP, 140, 120);
    EXPECT_EQ(taps, 0);
    EXPECT_FALSE(m_window->hasActiveTouches());
}

// A key, its modifiers and the forced status expected after it; std::nullopt means no status is
// forced.
struct NetworkKeyCase {
    SDL_Keycode key;
    Uint16 mod;
    std::optional<net::ReachabilityStatus> status;
};

class NetworkShortcutTest : public InputRouterTest, public ::testing::WithParamInterface<NetworkKeyCase> {};

TEST_P(NetworkShortcutTest, SwitchesTheForcedNetworkStatus)
{
    // The monitor is a shared singleton, so each case first forces Unknown, starting from the same
    // state whatever earlier cases left.
    net::ReachabilityMonitor::shared().forceStatus(net::ReachabilityStatus::Unknown);
    key(GetParam().key, GetParam().mod);
    EXPECT_EQ(net::ReachabilityMonitor::shared().forcedStatus(), GetParam().status);
}

// F1 to F3 alone, or Ctrl with a digit, choose the same statuses, and either Ctrl key counts.
// After F5 the test expects no forced status.
INSTANTIATE_TEST_SUITE_P(Keys, NetworkShortcutTest,
                         ::testing::Values(NetworkKeyCase{SDLK_F1, KMOD_NONE, net::ReachabilityStatus::ReachableViaWiFi},
                                           NetworkKeyCase{SDLK_F2, KMOD_NONE, net::ReachabilityStatus::ReachableViaWWAN},
                                           NetworkKeyCase{SDLK_F3, KMOD_NONE, net::ReachabilityStatus::NotReachable},
                                           NetworkKeyCase{SDLK_1, KMOD_LCTRL, net::ReachabilityStatus::ReachableViaWiFi},
                                           NetworkKeyCase{SDLK_3, KMOD_RCTRL, net::ReachabilityStatus::NotReachable},
                                           NetworkKeyCase{SDLK_F5, KMOD_NONE, std::nullopt}));

namespace {

class LandscapeDelegate : public ui::ApplicationDelegate {
public:
    // Public and changeable during a test; the rotation test narrows it to portrait between key
    // presses.
    unsigned mask = ui::InterfaceOrientationMaskAllButUpsideDown;
    unsigned supportedInterfaceOrientations(ui::Application&, ui::Window*) override { return mask; }
};

} // namespace

TEST_F(InputRouterTest, CtrlRTurnsTheDeviceAndTheInterfaceFollowsWhereAllowed)
{
    auto delegate = std::make_shared<LandscapeDelegate>();
    // The delegate is asked for its mask on later rotations, so changing the mask afterwards takes
    // effect on the next Ctrl+R.
    ui::Application::shared().setDelegate(delegate);
    key(SDLK_r, KMOD_LCTRL);
    EXPECT_TRUE(ui::isLandscape(ui::Application::shared().deviceOrientation()));
    // With landscape allowed, the 375 x 667 window bounds swap to 667 x 375.
    EXPECT_EQ(m_window->bounds().size, (ui::Size{667, 375}));
    key(SDLK_r, KMOD_LCTRL);
    EXPECT_EQ(m_window->bounds().size, (ui::Size{375, 667}));

    delegate->mask = ui::InterfaceOrientationMaskPortrait;
    // This third turn puts the device in landscape again, but the portrait-only mask keeps the
    // interface upright.
    key(SDLK_r, KMOD_LCTRL);
    EXPECT_TRUE(ui::isLandscape(ui::Application::shared().deviceOrientation()));
    EXPECT_EQ(m_window->bounds().size, (ui::Size{375, 667})) << "a portrait-only app stays upright";
}
