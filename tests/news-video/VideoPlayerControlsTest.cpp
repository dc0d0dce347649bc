/*
 * Checks every control of both video players under three touches, each made through the window by
 * a simulated mouse, against a clip that really plays. The parameterised fixture opens a game or
 * anime player on the clip, waits until it has played 0.3 s and drawn a frame, prepares the state
 * a control needs, works out press and release points from the control's geometry, performs the
 * touch and checks the control's effect and that the screen was not popped.
 * INSTANTIATE_TEST_SUITE_P expands the 2 × 5 × 3 values into thirty named cases. A separate test
 * checks rightward drags starting on the bar's time labels.
 */
#include "VideoScreenTest.h"

#include "news/LKComicVideoPlayController.h"
#include "news/LKGameVideoPlayerController.h"
#include "platform/kit/VideoControlBar.h"
#include "support/WindowMouse.h"

#include <cmath>
#include <ostream>
#include <tuple>

using namespace videotest;

namespace {

enum class Player { Game, Anime };
// PlayAfterEnd is the play button pressed once the clip has ended; LandscapeBack is the back
// button shown in landscape.
enum class Control { Pause, PlayAfterEnd, Slider, FullScreen, LandscapeBack };
enum class Gesture { Tap, SlowTap, Drag };

constexpr int kClip = 0;
// Where a tap or a drag on the slider asks the clip to go, as a share of its length.
constexpr double kSeekFraction = 0.5;
// A drag on a button: the finger slides rightwards (the back swipe's way) and lifts on the button.
const ui::Point kDragStart{-6, 0};
// With kDragStart this is a 20-point slide ending 14 points right of the centre.
const ui::Point kDragEnd{14, 0};

const char* nameOf(Player p) { return p == Player::Game ? "Game" : "Anime"; }

const char* nameOf(Control c)
{
    switch (c) {
    case Control::Pause: return "Pause";
    case Control::PlayAfterEnd: return "PlayAfterEnd";
    case Control::Slider: return "Slider";
    case Control::FullScreen: return "FullScreen";
    case Control::LandscapeBack: return "LandscapeBack";
    }
    // Not reached for a listed value; keeps every path returning.
    return "";
}

const char* nameOf(Gesture g)
{
    switch (g) {
    case Gesture::Tap: return "Tap";
    case Gesture::SlowTap: return "SlowTap";
    case Gesture::Drag: return "Drag";
    }
    return "";
}

// gtest calls PrintTo to show parameter values in failure messages instead of raw bytes.
void PrintTo(Player p, std::ostream* out) { *out << nameOf(p); }
void PrintTo(Control c, std::ostream* out) { *out << nameOf(c); }
void PrintTo(Gesture g, std::ostream* out) { *out << nameOf(g); }

ui::Point centreInWindow(const ui::View& view)
{
    ui::Rect b = view.bounds();
    // Converting to nullptr gives window coordinates, where the mouse acts.
    return view.convertPointTo({b.midX(), b.midY()}, nullptr);
}

// Each control of both players, used with each kind of touch a person makes, through the window
// host's input router: a tap, a slow tap and a drag. The clip plays for real; the checks read
// what the player shows and plays.
class VideoPlayerControlsTest : public VideoScreenTest,
                                public ::testing::WithParamInterface<std::tuple<Player, Control, Gesture>> {
protected:
    void SetUp() override
    {
        VideoScreenTest::SetUp();
        m_url = clipURL(kClip);
        if (m_url.empty()) GTEST_SKIP() << "ffmpeg cannot make clips here";
    }

    void open(Player kind)
    {
        if (kind == Player::Game) {
            auto game = std::make_shared<LKGameVideoPlayerController>();
            game->setGameVideoModel(gameRecord("1", "攻略视频", m_url));
            m_screen = game;
        } else {
            auto anime = std::make_shared<LKComicVideoPlayController>();
            // Two episodes, both on the same clip URL.
            anime->setVideoListArrM(episodes(2, [this](int) { return m_url; }));
            m_screen = anime;
        }
        push(m_screen);
        settle();
        m_view = m_screen->playerView();
        // Waits until playback has passed 0.3 s and drawn a frame, so each control acts on a clip
        // that is really playing.
        ASSERT_TRUE(waitFor([&] { return m_view->currentTime() > 0.3 && m_view->framesDrawn() > 0; }))
            << "the clip does not play";
    }

    // Brings the player to where the control is used, with its control bar up.
    void prepare(Control control)
    {
        if (control == Control::PlayAfterEnd) {
            // Seeks to 0.3 s before the end and waits until the player reports it ended.
            m_view->seekToTime(m_view->duration() - 0.3);
            ASSERT_TRUE(waitFor([&] { return m_view->player()->state().ended; })) << "the clip does not end";
        } else if (control == Control::LandscapeBack) {
            // Landscape plus a loop run is what shows the back button.
            ui::Application::shared().setDeviceOrientation(ui::InterfaceOrientation::LandscapeRight);
            foundation::RunLoop::main().runPending();
            ASSERT_FALSE(m_view->backButton()->isHidden());
        }
        // Every case starts with the control bar shown.
        ASSERT_TRUE(m_view->isControlBarShown());
    }

    // Where the finger goes down on the control and where it lifts.
    std::pair<ui::Point, ui::Point> stroke(Control control, Gesture gesture) const
    {
        const auto& bar = m_view->controlBar();
        if (control == Control::Slider) {
            const auto& slider = bar->slider();
            // The thumb's centre runs from half a thumb in on the left to half a thumb in on the
            // right, so fraction f maps to kThumbSide/2 + usable * f; e.g. width 200, thumb 20:
            // usable 180, f 0.5 gives x 100.
            double usable = slider->bounds().width() - kit::VideoProgressSlider::kThumbSide;
            double y = slider->bounds().midY();
            auto at = [&](double fraction) {
                return slider->convertPointTo({kit::VideoProgressSlider::kThumbSide / 2 + usable * fraction, y}, nullptr);
            };
            ui::Point target = at(kSeekFraction);
            // A drag starts on the thumb at its current value and ends at the target; taps press
            // and lift at the target.
            return {gesture == Gesture::Drag ? at(slider->value()) : target, target};
        }
        const ui::View& button = control == Control::FullScreen      ? *bar->fullScreenButton()
                                 : control == Control::LandscapeBack ? static_cast<const ui::View&>(*m_view->backButton())
                                                                     : *bar->playButton();
        ui::Point centre = centreInWindow(button);
        // Taps press and lift at the button's centre; drags go from 6 left to 14 right of it.
        if (gesture != Gesture::Drag) return {centre, centre};
        return {centre + kDragStart, centre + kDragEnd};
    }

    void use(Control control, Gesture gesture)
    {
        auto [from, to] = stroke(control, gesture);
        testsupport::WindowMouse mouse(*window);
        switch (gesture) {
        case Gesture::Tap: mouse.click(from); break;
        case Gesture::SlowTap: mouse.click(from, testsupport::WindowMouse::kSlowTapHold); break;
        case Gesture::Drag: mouse.drag(from, to); break;
        }
        // Runs posted work so the control's effect is applied before the checks.
        foundation::RunLoop::main().runPending();
    }

    void expectOutcome(Control control)
    {
        const auto& bar = m_view->controlBar();
        ui::Application& application = ui::Application::shared();
        switch (control) {
        case Control::Pause: {
            EXPECT_FALSE(m_view->isPlaying());
            EXPECT_FALSE(bar->playButton()->isSelected()) << "the button shows play";
            // Notices already on their way may still land; after them the clock stands still.
            foundation::RunLoop::main().runUntil([] { return false; }, 0.3);
            double position = m_view->currentTime();
            std::string shown = bar->elapsedLabel()->text();
            foundation::RunLoop::main().runUntil([] { return false; }, 0.4);
            EXPECT_NEAR(m_view->currentTime(), position, 0.05) << "the clip goes on playing";
            EXPECT_EQ(bar->elapsedLabel()->text(), shown);
            break;
        }
        case Control::PlayAfterEnd:
            EXPECT_TRUE(bar->playButton()->isSelected()) << "the button shows pause";
            // Replay must start near the beginning: no longer ended, past 0.2 s but under 2 s.
            EXPECT_TRUE(waitFor([&] {
                return !m_view->player()->state().ended && m_view->currentTime() > 0.2 && m_view->currentTime() < 2;
            })) << "the clip does not start again: at " << m_view->currentTime();
            EXPECT_TRUE(m_view->isPlaying());
            break;
        case Control::Slider: {
            // At half the clip the time must land within 0.4 s, the label must show the target's
            // clock text and the slider must sit within 0.1 of 0.5.
            double target = kSeekFraction * m_view->duration();
            EXPECT_NEAR(m_view->currentTime(), target, 0.4);
            EXPECT_EQ(bar->elapsedLabel()->text(), kit::VideoControlBar::clockText(target));
            EXPECT_NEAR(bar->slider()->value(), kSeekFraction, 0.1);
            break;
        }
        case Control::FullScreen:
            // Full screen turns the device to landscape right, hides the navigation view and puts
            // the player at y = 0.
            EXPECT_EQ(application.deviceOrientation(), ui::InterfaceOrientation::LandscapeRight);
            EXPECT_TRUE(m_view->isFullScreen());
            EXPECT_TRUE(m_screen->navigationView()->isHidden());
            EXPECT_EQ(m_view->frame().y(), 0);
            break;
        case Control::LandscapeBack:
            EXPECT_EQ(application.deviceOrientation(), ui::InterfaceOrientation::Portrait);
            EXPECT_FALSE(m_view->isFullScreen());
            EXPECT_FALSE(m_screen->navigationView()->isHidden());
            break;
        }
        // No control leaves the player: the screen is still on top once any swipe has settled.
        finishTransition();
        EXPECT_EQ(top(), m_screen.get());
    }

    std::string m_url;
    std::shared_ptr<LKVideoPlayerScreen> m_screen;
    std::shared_ptr<kit::VideoPlayerView> m_view;
};

} // namespace

TEST_P(VideoPlayerControlsTest, TheControlDoesItsJob)
{
    auto [player, control, gesture] = GetParam();
    ASSERT_NO_FATAL_FAILURE(open(player));
    ASSERT_NO_FATAL_FAILURE(prepare(control));
    use(control, gesture);
    expectOutcome(control);
    // Back to portrait, so a later case does not start in landscape after FullScreen or
    // LandscapeBack.
    ui::Application::shared().setDeviceOrientation(ui::InterfaceOrientation::Portrait);
}

INSTANTIATE_TEST_SUITE_P(
    EveryControlEveryTouch, VideoPlayerControlsTest,
    ::testing::Combine(::testing::Values(Player::Game, Player::Anime),
                       ::testing::Values(Control::Pause, Control::PlayAfterEnd, Control::Slider, Control::FullScreen,
                                         Control::LandscapeBack),
                       ::testing::Values(Gesture::Tap, Gesture::SlowTap, Gesture::Drag)),
    [](const ::testing::TestParamInfo<VideoPlayerControlsTest::ParamType>& testInfo) {
        // Joins the three names, e.g. Game, Pause, Tap gives GamePauseTap.
        return std::string(nameOf(std::get<0>(testInfo.param))) + nameOf(std::get<1>(testInfo.param)) +
               nameOf(std::get<2>(testInfo.param));
    });

namespace {
using VideoPlayerBarTest = VideoScreenTest;
}

// Drags that start on the bar between its controls stay in the player: neither the back swipe
// nor the picture's tap takes them.
TEST_F(VideoPlayerBarTest, ARightwardDragFromTheTimesStaysInThePlayer)
{
    std::string url = clipURL(kClip);
    if (url.empty()) GTEST_SKIP() << "ffmpeg cannot make clips here";
    auto screen = std::make_shared<LKGameVideoPlayerController>();
    screen->setGameVideoModel(gameRecord("1", "攻略视频", url));
    push(screen);
    settle();
    const auto& bar = screen->playerView()->controlBar();
    // The two labels are checked in turn on the same screen, so the second drag starts where the
    // first one left it.
    for (const auto& label : {bar->elapsedLabel(), bar->totalLabel()}) {
        SCOPED_TRACE(label == bar->elapsedLabel() ? "from the elapsed time" : "from the total time");
        ui::Point start = centreInWindow(*label);
        // A 200-point rightward drag from the label's centre, the way a back swipe goes.
        testsupport::WindowMouse(*window).drag(start, start + ui::Point{200, 0});
        finishTransition();
        EXPECT_EQ(top(), screen.get());
        // The bar still shown means the drag did not reach the picture's tap either.
        EXPECT_TRUE(screen->playerView()->isControlBarShown());
    }
}
