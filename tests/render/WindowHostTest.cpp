/*
 * Tests render::WindowHost on SDL's offscreen video driver. The fixture sets the driver, builds a
 * white window and opens a host for it. Each test then drives the host one round at a time with
 * runOnce, feeding it input by pushing raw SDL events into SDL's own queue. It checks what the
 * host reports: frames presented, window size and waiting state. The host is released before the
 * window, and the environment variable is restored after both.
 */
#include "RenderTestSupport.h"

#include "platform/render/WindowHost.h"
#include "platform/ui/Application.h"
#include "platform/ui/Button.h"
#include "platform/ui/Window.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <cstdlib>
#include <optional>
#include <thread>

using namespace rendertest;

namespace {

// Sets an environment variable (or removes it) for the lifetime of the object.
class ScopedEnv {
public:
    ScopedEnv(const char* name, const char* value) : m_name(name)
    {
        // The previous value is saved first, so the destructor can put back exactly what was there
        // before. `name` must outlive the object, because only the pointer is kept.
        if (const char* old = std::getenv(name)) m_old = old;
        if (value) {
            setenv(name, value, 1);
        } else {
            unsetenv(name);
        }
    }
    ~ScopedEnv()
    {
        if (m_old) {
            setenv(m_name, m_old->c_str(), 1);
        } else {
            unsetenv(m_name);
        }
    }

private:
    const char* m_name;
    // An empty optional means the variable was unset at construction, so the destructor unsets it
    // again rather than setting it to an empty string.
    std::optional<std::string> m_old;
};

// The host on SDL's offscreen video driver: a real SDL window and renderer without a display.
class WindowHostTest : public RenderTest {
protected:
    void SetUp() override
    {
        RenderTest::SetUp();
        // The host runs on the real clock, as the desktop app does.
        foundation::RunLoop::main().useSteadyClock();
        m_window = std::make_unique<ui::Window>();
        m_window->setBackgroundColor(ui::Color::white());
        render::WindowHost::Options options;
        options.maxFramesPerSecond = 0;
        m_host = std::make_unique<render::WindowHost>(*m_window, options);
        ASSERT_TRUE(m_host->open()) << m_host->error();
    }
    void TearDown() override
    {
        // The host was built on a reference to *m_window, so it must go first; releasing the
        // window first would leave the host holding a dangling reference.
        m_host.reset();
        m_window.reset();
        RenderTest::TearDown();
    }

    void push(SDL_Event event) { ASSERT_EQ(SDL_PushEvent(&event), 1) << SDL_GetError(); }
    void click(ui::Point p)
    {
        // SDL events carry window pixels, not view points. With a scale of 2, the point (150, 322)
        // is sent as (300, 644). Down is pushed before up, so the pair reads as one complete
        // press.
        double u = m_host->input().unitsPerPoint();
        for (Uint32 type : {SDL_MOUSEBUTTONDOWN, SDL_MOUSEBUTTONUP}) {
            SDL_Event e{};
            e.type = type;
            e.button.button = SDL_BUTTON_LEFT;
            e.button.x = static_cast<int>(p.x * u);
            e.button.y = static_cast<int>(p.y * u);
            push(e);
        }
    }

    // This member is initialised when the fixture is constructed, before SetUp opens the host, so
    // SDL sees the offscreen driver. It is declared first, so it is destroyed last, after the host
    // and the window.
    ScopedEnv m_driver{"SDL_VIDEODRIVER", "offscreen"};
    std::unique_ptr<ui::Window> m_window;
    std::unique_ptr<render::WindowHost> m_host;
};

class LandscapeDelegate : public ui::ApplicationDelegate {
public:
    unsigned supportedInterfaceOrientations(ui::Application&, ui::Window*) override
    {
        return ui::InterfaceOrientationMaskAllButUpsideDown;
    }
};

} // namespace

// With no driver and no display variable set, opening has nothing to show on, and the error text
// must point to xvfb-run.
TEST(WindowHostWithoutDisplayTest, RefusesToOpenAndSaysHowToRunUnderAVirtualDisplay)
{
    ScopedEnv driver("SDL_VIDEODRIVER", nullptr);
    ScopedEnv display("DISPLAY", nullptr);
    ScopedEnv wayland("WAYLAND_DISPLAY", nullptr);
    ui::Window window;
    render::WindowHost host(window);
    EXPECT_FALSE(host.open());
    EXPECT_NE(host.error().find("xvfb-run"), std::string::npos) << host.error();
}

TEST_F(WindowHostTest, DrawsOnlyWhenSomethingChanged)
{
    // The first round always has something new to show. Later rounds with no change must not
    // present again.
    m_host->runOnce(0);
    EXPECT_EQ(m_host->framesPresented(), 1u);
    m_host->runOnce(0);
    m_host->runOnce(0);
    EXPECT_EQ(m_host->framesPresented(), 1u) << "an unchanged screen is not drawn again";
    m_window->setBackgroundColor(ui::Color(1, 0, 0));
    m_host->runOnce(0);
    EXPECT_EQ(m_host->framesPresented(), 2u);
}

TEST_F(WindowHostTest, ReportsTheFirstFramePresentedOnTheMonotonicClockWhenAsked)
{
    auto now = [] {
        return std::chrono::duration<double>(std::chrono::steady_clock::now().time_since_epoch()).count();
    };
    ScopedEnv report("LUMEKO_REPORT_FIRST_FRAME", "1");
    double before = now();
    testing::internal::CaptureStderr();
    m_host->runOnce(0);
    m_window->setBackgroundColor(ui::Color(1, 0, 0));
    m_host->runOnce(0);
    std::string reported = testing::internal::GetCapturedStderr();
    double after = now();
    ASSERT_EQ(m_host->framesPresented(), 2u);
    const std::string prefix = "first frame presented at ";
    // rfind with position 0 tests that the output starts with the prefix. Searching again from 1
    // checks there is a single report, although two frames were presented.
    ASSERT_EQ(reported.rfind(prefix, 0), 0u) << reported;
    EXPECT_EQ(reported.find(prefix, 1), std::string::npos) << "only the first frame: " << reported;
    double at = std::stod(reported.substr(prefix.size()));
    EXPECT_GE(at, before - 1e-6);
    EXPECT_LE(at, after + 1e-6);
}

TEST_F(WindowHostTest, KeepsDrawingWhileSomethingMoves)
{
    auto box = ui::View::make(ui::Rect{0, 0, 50, 50});
    m_window->addSubview(box);
    m_host->runOnce(0);
    // A 60-second animation keeps the view moving through every following round, so each of the
    // three rounds must present a frame.
    ui::View::animate(60.0, [&] { box->setCenter({300, 300}); });
    std::uint64_t before = m_host->framesPresented();
    for (int i = 0; i < 3; ++i) m_host->runOnce(0);
    EXPECT_EQ(m_host->framesPresented(), before + 3);
}

TEST_F(WindowHostTest, ClickInTheDesktopWindowTapsTheButton)
{
    auto button = ui::Button::make(ui::ButtonType::System, {100, 300, 100, 44});
    int taps = 0;
    button->addAction([&](ui::Control&) { ++taps; }, ui::ControlEventTouchUpInside);
    m_window->addSubview(button);
    m_host->runOnce(0);
    // This is the middle of the button: (100 + 100/2, 300 + 44/2) = (150, 322).
    click({150, 322});
    m_host->runOnce(0);
    EXPECT_EQ(taps, 1);
}

TEST_F(WindowHostTest, TaskPostedFromAnotherThreadWakesTheWait)
{
    m_host->runOnce(0);
    bool ran = false;
    std::atomic<bool> sawItAsleep{false};
    std::thread worker([&] {
        // Only a host already asleep in its event wait shows that the post wakes it.
        auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
        while (!m_host->isWaiting() && std::chrono::steady_clock::now() < deadline) std::this_thread::yield();
        sawItAsleep = m_host->isWaiting();
        foundation::RunLoop::main().post([&] { ran = true; });
    });
    auto start = std::chrono::steady_clock::now();
    // Left alone, this round would sleep for up to 30 s. The worker posts only once isWaiting is
    // true, so the elapsed time shows whether the post cut the wait short.
    m_host->runOnce(30);
    double waited = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    worker.join();
    ASSERT_TRUE(sawItAsleep) << "the host never went to sleep in its wait";
    // The wait only wakes on the post. The posted task itself runs here.
    foundation::RunLoop::main().runPending();
    EXPECT_TRUE(ran);
    EXPECT_LT(waited, 10.0) << "the post woke the host long before its 30 s wait ran out";
}

TEST_F(WindowHostTest, TheWindowHearsOfItsFirstFrameOnceItIsOnTheScreen)
{
    int heard = 0;
    m_window->afterFirstFrame([&] { ++heard; });
    EXPECT_EQ(heard, 0);
    EXPECT_FALSE(m_window->hasPresentedFrame());
    m_host->runOnce(0);
    EXPECT_EQ(m_host->framesPresented(), 1u);
    EXPECT_EQ(heard, 1);
    m_window->setBackgroundColor(ui::Color(1, 0, 0));
    m_host->runOnce(0);
    EXPECT_EQ(heard, 1) << "only the first frame is told";
    m_window->afterFirstFrame([&] { ++heard; });
    // Once a frame has already been presented, a newly registered callback runs immediately
    // instead of being queued.
    EXPECT_EQ(heard, 2) << "asked after the first frame, the work runs at once";
}

TEST_F(WindowHostTest, TurningTheDeviceTurnsTheDesktopWindow)
{
    // The delegate allows landscape orientations, so a turn away from portrait is permitted.
    ui::Application::shared().setDelegate(std::make_shared<LandscapeDelegate>());
    m_host->runOnce(0);
    ui::Size portrait = m_host->windowSize();
    SDL_Event e{};
    e.type = SDL_KEYDOWN;
    e.key.keysym.sym = SDLK_r;
    // Ctrl+R is pushed as a key-down event. The size is read only after two more rounds have run.
    e.key.keysym.mod = KMOD_LCTRL;
    push(e);
    m_host->runOnce(0);
    m_host->runOnce(0);
    ui::Size landscape = m_host->windowSize();
    EXPECT_NEAR(landscape.width, portrait.height, 1);
    EXPECT_NEAR(landscape.height, portrait.width, 1);
}
