/*
 * Drives a kit::VideoPlayerView in a headless window against a local content server that serves
 * generated clips. It checks playing, pausing, seeking, resetting, failure reporting, control bar
 * hiding, orientation, the opening count, and silent playback without audio output. SetUp skips
 * every case when clips cannot be generated; otherwise it starts the server and adds the player to
 * a visible window. TearDown detaches and drops the player before stopping the server. Every wait
 * runs the main run loop for at most kPlaybackTimeout and then drains pending work before
 * assertions read the player.
 */
#include "support/ArtifactsDir.h"
#include "platform/kit/VideoPlayerView.h"

#include "platform/foundation/Environment.h"
#include "platform/foundation/Log.h"
#include "platform/foundation/RunLoop.h"
#include "platform/foundation/Sandbox.h"
#include "platform/kit/AudioOutput.h"
#include "platform/render/HeadlessHost.h"
#include "platform/render/ImageSurface.h"
#include "platform/ui/Application.h"
#include "platform/ui/Image.h"
#include "platform/ui/TouchSimulator.h"
#include "platform/ui/Window.h"
#include "support/StandardErrorCapture.h"
#include "support/UiTestFixture.h"
#include "tools/content-server/ContentServer.h"
#include "tools/content-server/Fault.h"
#include "tools/content-server/VideoClips.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <set>

namespace {

using contentserver::VideoClips;

// mpv runs in real time on its own threads; every wait for it is bounded.
constexpr double kPlaybackTimeout = 15.0;
// Clip numbers are offsets; some tests use kTestClip + 1 and + 2 to get a different video.
constexpr int kTestClip = 0;

// One player view in a headless window, against the one small clip the content server makes for
// every video of clip 0.
class VideoPlayerViewTest : public testsupport::UiTestFixture {
protected:
    void SetUp() override
    {
        UiTestFixture::SetUp();
        // When clip 0 cannot be produced, the whole test is skipped rather than failed.
        if (!VideoClips(VideoClips::defaultDirectory()).bytes(kTestClip)) GTEST_SKIP() << "ffmpeg cannot make clips here";
        ASSERT_TRUE(m_server.start());
        m_window = std::make_shared<ui::Window>();
        m_window->makeKeyAndVisible();
        m_player = std::make_shared<kit::VideoPlayerView>();
        // The height is 375 × 0.5625 ≈ 210.9, a 16:9 box. At twice the point size, the picture is
        // expected to be 750 by about 422 pixels.
        m_player->setFrame({0, 64, 375, 375 * 0.5625});
        m_window->addSubview(m_player);
    }

    void TearDown() override
    {
        // Detaching from the window first means the window no longer holds the player when the
        // test's pointer is reset.
        if (m_player) m_player->removeFromSuperview();
        m_player.reset();
        m_window.reset();
        m_server.stop();
        UiTestFixture::TearDown();
    }

    // Returns the URL of the first catalogue game video that maps to the clip, or an empty string
    // when none does.
    std::string clipURL(int clip = kTestClip) const
    {
        for (const auto& video : m_server.catalogue().gameVideos()) {
            if (VideoClips::clipForGameVideo(video.id) == clip)
                return m_server.baseURL() + contentserver::Catalogue::gameVideoPath(video.id);
        }
        return {};
    }

    static bool waitFor(const std::function<bool()>& condition)
    {
        // runUntil reports whether the condition held before the timeout. runPending then finishes
        // any work the last callback queued.
        bool met = foundation::RunLoop::main().runUntil(condition, kPlaybackTimeout);
        foundation::RunLoop::main().runPending();
        return met;
    }

    void playClip()
    {
        m_player->setVideoURL(clipURL());
        m_player->autoPlayTheVideo();
        // Both a known length and at least one drawn frame are needed before a clip counts as
        // playing.
        ASSERT_TRUE(waitFor([this] { return m_player->duration() > 0 && m_player->framesDrawn() > 0; }))
            << "no frame arrived";
    }

    // Distinct colours in the drawn picture: a blank or flat picture has one or two.
    std::size_t pictureColours() const
    {
        auto image = m_player->pictureView()->image();
        if (!image) return 0;
        // Each 32-bit pixel value is one entry, so the set size is the number of distinct colours.
        std::set<std::uint32_t> colours(image->pixels().begin(), image->pixels().end());
        return colours.size();
    }

    contentserver::ContentServer m_server;
    std::shared_ptr<ui::Window> m_window;
    std::shared_ptr<kit::VideoPlayerView> m_player;
};

} // namespace

TEST_F(VideoPlayerViewTest, PlaysTheClipAndPaintsItsFrames)
{
    playClip();
    // The reported length may differ from the clip's generated length by up to a quarter second.
    EXPECT_NEAR(m_player->duration(), VideoClips::durationOf(kTestClip), 0.25);
    EXPECT_TRUE(m_player->isPlaying());
    EXPECT_FALSE(m_player->isLoadFailed());
    // Aspect fit: the 16:9 clip fills the 16:9 view, drawn at the screen's scale, opaque.
    auto image = m_player->pictureView()->image();
    ASSERT_TRUE(image);
    EXPECT_EQ(image->pixelWidth(), 750);
    EXPECT_NEAR(image->pixelHeight(), 422, 1);
    EXPECT_GT(pictureColours(), 50u);
    // The top byte of the middle pixel must be 0xff, which is the opaque check the comment above
    // describes.
    EXPECT_EQ(image->pixels()[image->pixels().size() / 2] >> 24, 0xffu);

    long drawn = m_player->framesDrawn();
    // More than five further frames must arrive, which shows that playback keeps advancing.
    ASSERT_TRUE(waitFor([&] { return m_player->framesDrawn() > drawn + 5; })) << "the picture does not move";

    auto window = render::HeadlessHost::renderImage(*m_window);
    ASSERT_TRUE(window);
    std::filesystem::create_directories(testsupport::artifactsDir());
    // Renders the whole window and writes it as a PNG into the artifacts folder for inspection.
    render::ImageSurface::writePng(*window, testsupport::artifactsDir() / "player-playing.png", nullptr);
}

TEST_F(VideoPlayerViewTest, PausesSeeksAndResumes)
{
    playClip();
    m_player->pause();
    ASSERT_TRUE(waitFor([&] { return !m_player->isPlaying(); }));
    // A deselected play button is the paused state of the control bar.
    EXPECT_FALSE(m_player->controlBar()->playButton()->isSelected());
    // Frames already on their way when the pause landed may still come; after them, nothing.
    foundation::RunLoop::main().runUntil([] { return false; }, 0.3);
    long drawn = m_player->framesDrawn();
    double position = m_player->currentTime();
    foundation::RunLoop::main().runUntil([&] { return m_player->framesDrawn() > drawn + 1; }, 0.5);
    // Over the next 0.5 s, at most one more frame is tolerated, and the position must stay within
    // 0.05 s.
    EXPECT_LE(m_player->framesDrawn(), drawn + 1);
    EXPECT_NEAR(m_player->currentTime(), position, 0.05);

    m_player->seekToTime(2.5);
    // The seek counts as done once the position is within 0.3 s of 2.5.
    ASSERT_TRUE(waitFor([&] { return std::abs(m_player->currentTime() - 2.5) < 0.3; }));
    m_player->play();
    // Passing 2.9 s shows that time moves again from the seek point after play.
    ASSERT_TRUE(waitFor([&] { return m_player->currentTime() > 2.9; }));
    EXPECT_TRUE(m_player->controlBar()->playButton()->isSelected());
}

TEST_F(VideoPlayerViewTest, VideosThatCannotPlayAreReportedInTheView)
{
    // A raw stream that declares a picture far larger than any phone shows, with a scrap of data.
    contentserver::Fault huge;
    // The header declares a 16384 by 16384 raw picture and is followed by 4096 filler bytes.
    huge.replaceBody = "YUV4MPEG2 W16384 H16384 F25:1 Ip A1:1 C420jpeg\nFRAME\n" + std::string(4096, 'x');
    // Clip 2's URL carries the fault, so the URLs for clips 0 and 1 still serve normal videos.
    std::string hugeURL = clipURL(kTestClip + 2);
    // The fault is keyed by the path after the base URL.
    m_server.setFault(hugeURL.substr(m_server.baseURL().size()), huge);
    std::string clipFile = VideoClips(VideoClips::defaultDirectory()).pathOf(kTestClip).string();
    const std::string cases[] = {
        m_server.baseURL() + "/video/game/0.mp4",                      // 404
        m_server.baseURL() + "/api/mh/getCartoonNew.php?page=0&limit=1", // JSON, not a video
        hugeURL,
        // Playable, but not from the web: a server's answer must not make the app read these.
        "file://" + clipFile,
        clipFile,
        "av://lavfi:testsrc",
        "lavfi://testsrc",
        "/dev/zero",
        "memory://not-a-video",
        "ftp://127.0.0.1/clip.mp4",
    };
    for (const std::string& url : cases) {
        // A reset before each URL clears the previous case's failure state, so each wait sees only
        // its own failure.
        m_player->resetToPlayNewURL();
        m_player->setVideoURL(url);
        m_player->autoPlayTheVideo();
        ASSERT_TRUE(waitFor([&] { return m_player->isLoadFailed(); })) << url;
        // Every case must show the same fixed failure text, with the picture hidden and no length.
        EXPECT_EQ(m_player->failureLabel()->text(), "视频加载失败");
        EXPECT_FALSE(m_player->failureLabel()->isHidden()) << url;
        EXPECT_TRUE(m_player->pictureView()->isHidden()) << url;
        EXPECT_EQ(m_player->duration(), 0) << url;
    }
}

TEST_F(VideoPlayerViewTest, ResetDropsTheVideoAndANewURLPlays)
{
    playClip();
    m_player->resetToPlayNewURL();
    EXPECT_FALSE(m_player->pictureView()->image());
    EXPECT_EQ(m_player->controlBar()->elapsedLabel()->text(), "00:00");
    EXPECT_EQ(m_player->controlBar()->totalLabel()->text(), "00:00");
    EXPECT_EQ(m_player->duration(), 0);
    playClip();
    EXPECT_FALSE(m_player->isLoadFailed());
}

TEST_F(VideoPlayerViewTest, TheControlBarHidesWithTheStatusBarAndATapBringsItBack)
{
    ui::Application& application = ui::Application::shared();
    m_player->setVideoURL(clipURL());
    m_player->autoPlayTheVideo();
    // Right after play starts, the bar is visible. advance then moves fixture time to 0.1 s before
    // and after the hide delay.
    EXPECT_TRUE(m_player->isControlBarShown());
    advance(kit::VideoPlayerView::kControlBarHideDelay - 0.1);
    EXPECT_TRUE(m_player->isControlBarShown());
    advance(0.2);
    EXPECT_FALSE(m_player->isControlBarShown());
    EXPECT_TRUE(application.isStatusBarHidden());

    // The point (187, 120) lies inside the player's frame, which spans y 64 to about 275 and x 0
    // to 375.
    ui::TouchSimulator(*m_window).tap({187, 120});
    foundation::RunLoop::main().runPending();
    EXPECT_TRUE(m_player->isControlBarShown());
    EXPECT_FALSE(application.isStatusBarHidden());
    // Cancelling the fade timer keeps the bar up even a full second past the delay.
    m_player->cancelAutoFadeOutControlBar();
    advance(kit::VideoPlayerView::kControlBarHideDelay + 1);
    EXPECT_TRUE(m_player->isControlBarShown());
}

TEST_F(VideoPlayerViewTest, TheBackControlShowsInLandscapeAndGoesBackInPortrait)
{
    int backs = 0;
    m_player->setGoBackBlock([&] { ++backs; });
    // Setting landscape also sets the application's device orientation and puts the player in full
    // screen.
    m_player->setInterfaceOrientation(ui::InterfaceOrientation::LandscapeRight);
    EXPECT_EQ(ui::Application::shared().deviceOrientation(), ui::InterfaceOrientation::LandscapeRight);
    EXPECT_TRUE(m_player->isFullScreen());
    EXPECT_FALSE(m_player->backButton()->isHidden());
    m_player->setInterfaceOrientation(ui::InterfaceOrientation::Portrait);
    EXPECT_TRUE(m_player->backButton()->isHidden());
    // Sending the touch-up action in portrait still calls the go-back block exactly once.
    m_player->backButton()->sendActionsForControlEvents(ui::ControlEventTouchUpInside);
    EXPECT_EQ(backs, 1);
}

TEST_F(VideoPlayerViewTest, APlayerIsOpeningUntilItShowsAFrameAndTheLengthOrFails)
{
    // The opening count lives in the current environment, so it must start at zero here.
    ASSERT_EQ(kit::MpvPlayer::openingCount(), 0);
    m_player->setVideoURL(clipURL());
    m_player->autoPlayTheVideo();
    EXPECT_EQ(kit::MpvPlayer::openingCount(), 1);
    {
        // The count belongs to the environment: another one (the next test's) starts at none.
        auto previous = foundation::Environment::install(std::make_shared<foundation::Environment>());
        EXPECT_EQ(kit::MpvPlayer::openingCount(), 0);
        foundation::Environment::install(previous);
    }
    EXPECT_EQ(kit::MpvPlayer::openingCount(), 1);
    // The opening ends once a frame and the length have arrived.
    ASSERT_TRUE(waitFor([this] { return kit::MpvPlayer::openingCount() == 0; }));
    EXPECT_GT(m_player->framesDrawn(), 0);
    EXPECT_GT(m_player->duration(), 0);

    // A reset or a release while a video opens ends its opening at once.
    m_player->resetToPlayNewURL();
    m_player->setVideoURL(clipURL());
    m_player->autoPlayTheVideo();
    m_player->resetToPlayNewURL();
    // A reset while opening drops the count at once, without running the loop.
    EXPECT_EQ(kit::MpvPlayer::openingCount(), 0);
    m_player->setVideoURL(clipURL());
    m_player->autoPlayTheVideo();
    m_player->removeFromSuperview();
    m_player.reset();
    // Releasing the last reference to an opening player also drops the count immediately.
    EXPECT_EQ(kit::MpvPlayer::openingCount(), 0);

    m_player = std::make_shared<kit::VideoPlayerView>();
    m_window->addSubview(m_player);
    // A 404 response fails the load, and the failure must end the opening too.
    m_player->setVideoURL(m_server.baseURL() + "/video/game/0.mp4");
    m_player->autoPlayTheVideo();
    ASSERT_TRUE(waitFor([this] { return m_player->isLoadFailed(); }));
    EXPECT_EQ(kit::MpvPlayer::openingCount(), 0);
}

TEST_F(VideoPlayerViewTest, AtTheEndTheClockShowsTheWholeLength)
{
    playClip();
    // Seeking to 0.3 s before the end makes the ended state arrive well within the timeout.
    m_player->seekToTime(m_player->duration() - 0.3);
    ASSERT_TRUE(waitFor([&] { return m_player->player()->state().ended; }));
    const auto& bar = m_player->controlBar();
    EXPECT_EQ(bar->elapsedLabel()->text(), bar->totalLabel()->text());
    EXPECT_EQ(bar->totalLabel()->text(), kit::VideoControlBar::clockText(VideoClips::durationOf(kTestClip)));
    // At the end, the slider sits exactly at 1.0 and both clock labels match the clip's whole
    // length.
    EXPECT_DOUBLE_EQ(bar->slider()->value(), 1.0);
    EXPECT_FALSE(bar->playButton()->isSelected()) << "the button offers to play again";
}

TEST_F(VideoPlayerViewTest, ANewURLShowsThePlaceholderUntilItsOwnFirstFrame)
{
    playClip();
    auto old = m_player->pictureView()->image();
    ASSERT_TRUE(old);
    // Keeps a copy of the old clip's pixels to compare against every picture shown later.
    std::vector<std::uint32_t> lastOldFrame = old->pixels();

    m_player->resetToPlayNewURL();
    m_player->setVideoURL(clipURL(kTestClip + 1));
    m_player->autoPlayTheVideo();
    // Every picture shown from now on is the new clip's; until its first frame there is none.
    int stale = 0, shown = 0;
    std::shared_ptr<ui::Image> seen;
    bool played = waitFor([&] {
        // A hidden picture view counts as showing nothing, even if it still holds an image.
        auto image = m_player->pictureView()->isHidden() ? nullptr : m_player->pictureView()->image();
        // Only a change of image object counts as a new picture, so a frame polled twice is
        // counted once.
        if (image && image != seen) {
            ++shown;
            if (image->pixels() == lastOldFrame) ++stale;
        }
        seen = image;
        // Three distinct pictures and a known length are needed before the new clip counts as
        // playing.
        return shown >= 3 && m_player->duration() > 0;
    });
    ASSERT_TRUE(played) << "the new clip does not play";
    EXPECT_EQ(stale, 0) << "the old clip's last frame was shown again";
}

// Where sound is allowed on a machine with no audio output, two players in a row play their clips
// silently: no audio system prints its failure, and the log says once why there is no sound.
TEST_F(VideoPlayerViewTest, WithoutAnAudioOutputVideosPlaySilentlyAndTheLogSaysSoOnce)
{
    // Empty run and dev-snd folders give a machine with no sound socket and no playback node.
    std::filesystem::path machine = foundation::Sandbox::home() / "machine-without-sound";
    std::filesystem::create_directories(machine / "run");
    std::filesystem::create_directories(machine / "dev-snd");
    auto output = std::make_shared<kit::AudioOutput>(
        kit::AudioOutput::Places{(machine / "run").string(), "", "", (machine / "dev-snd").string()});
    output->setEnabled(true);
    // Installing the output in the current environment is what makes the players below use it.
    foundation::Environment::current().set(output);

    foundation::LogCapture log;
    std::string printed;
    {
        // Standard error is captured only while the two players run, and is read before the
        // capture ends.
        testsupport::StandardErrorCapture standardError;
        playClip();
        m_player->resetToPlayNewURL();
        m_player->setVideoURL(clipURL(kTestClip + 1));
        m_player->autoPlayTheVideo();
        ASSERT_TRUE(waitFor([this] { return m_player->currentTime() > 0.2 && m_player->framesDrawn() > 1; }))
            << "the second clip does not play";
        printed = standardError.text();
    }
    // None of these audio system names may appear in what was printed.
    for (const char* system : {"ALSA", "PipeWire", "pipewire", "pulse", "jack"})
        EXPECT_EQ(printed.find(system), std::string::npos) << system << " printed:\n" << printed;
    std::string said = log.text();
    std::size_t first = said.find(kit::AudioOutput::kNoOutputLogLine);
    ASSERT_NE(first, std::string::npos) << said;
    // Searching again from just after the first match proves that the line appears only once.
    EXPECT_EQ(said.find(kit::AudioOutput::kNoOutputLogLine, first + 1), std::string::npos) << "said more than once";
}
