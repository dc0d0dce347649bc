/*
 * Plays one video URL inside a view. A player is made on the first load, and it reports state
 * changes and new frames through two handlers; these update the control bar, the failure label and
 * the picture. Frames are rendered at the pixel size of a picture rectangle, which comes from the
 * video's dimensions and the chosen gravity, and only while the view is visible in a window. The
 * control bar, back button and status bar show and hide together, and each show or touch on the
 * bar restarts a timer that hides them. Leaving the window pauses a playing video and resumes it
 * on return.
 */
#include "platform/kit/VideoPlayerView.h"

#include "platform/foundation/Timer.h"
#include "platform/ui/Application.h"
#include "platform/ui/Image.h"
#include "platform/ui/Screen.h"
#include "platform/ui/TapGestureRecognizer.h"

#include <algorithm>
#include <cmath>

namespace kit {

VideoPlayerView::VideoPlayerView()
    : m_pictureView(std::make_shared<ui::ImageView>())
    , m_failureLabel(std::make_shared<ui::Label>())
    , m_controlBar(std::make_shared<VideoControlBar>())
    , m_backButton(ui::Button::make())
{
    setBackgroundColor(ui::Color::pattern(ui::Image::named("home_bg")));
    setClipsToBounds(true);
    m_pictureView->setUserInteractionEnabled(false);
    m_pictureView->setHidden(true);
    m_failureLabel->setText(kLoadFailedText);
    m_failureLabel->setTextColor(ui::Color::darkGray());
    m_failureLabel->setFont(ui::Font::systemFont(kFailureFontSize));
    m_failureLabel->setTextAlignment(ui::TextAlignment::Center);
    m_failureLabel->setHidden(true);
    m_backButton->setImage(ui::Image::named("diy_paint_back"), ui::ControlStateNormal);
    m_backButton->setHidden(true);
    m_backButton->addAction([this](ui::Control&) { backAction(); }, ui::ControlEventTouchUpInside);
    m_controlBar->setPlayHandler([this] {
        // Decides from the player's current state, then restarts the hide timer so the bar stays
        // up a full delay after the tap.
        isPlaying() ? pause() : play();
        scheduleControlBarHiding();
    });
    m_controlBar->setFullScreenHandler([this] { fullScreenAction(); });
    m_controlBar->slider()->setTouchHandler([this] { scheduleControlBarHiding(); });
    // For example, 0.25 of a 200 s video seeks to 50 s; while the duration is unknown, duration()
    // is 0 and seekToTime does nothing.
    m_controlBar->slider()->setSeekHandler([this](double fraction) { seekToTime(fraction * duration()); });
    addSubview(m_pictureView);
    addSubview(m_failureLabel);
    addSubview(m_controlBar);
    addSubview(m_backButton);
    // Taps on the bar and the back control are theirs; this one sees taps on the picture only.
    addGestureRecognizer(ui::TapGestureRecognizer::make([this](ui::GestureRecognizer&) { toggleControlBar(); }));
}

// The timer's closure holds this view, so it must not fire after destruction.
VideoPlayerView::~VideoPlayerView() { cancelAutoFadeOutControlBar(); }

void VideoPlayerView::setVideoGravity(VideoGravity gravity)
{
    m_gravity = gravity;
    // Layout recomputes pictureFrame and redraws when the rectangle changes.
    setNeedsLayout();
}

bool VideoPlayerView::ensurePlayer()
{
    // Returning early keeps the handlers from being installed twice.
    if (m_player) return true;
    m_player = MpvPlayer::make();
    // A null player makes the callers show the failure label.
    if (!m_player) return false;
    // The player belongs to this view and goes with it, so its handlers may hold the view plainly.
    m_player->setChangeHandler([this] { playerChanged(); });
    m_player->setFrameHandler([this] { drawNewestFrame(); });
    return true;
}

void VideoPlayerView::autoPlayTheVideo()
{
    if (m_videoURL.empty()) return;
    // Clears an earlier failure before trying again.
    showFailure(false);
    if (!ensurePlayer()) return showFailure(true);
    m_player->load(m_videoURL);
    // The load can fail at once, so the state is checked right after it.
    if (m_player->state().failed) return showFailure(true);
    m_controlBar->setPlaying(true);
    showControlBar();
}

void VideoPlayerView::resetToPlayNewURL()
{
    cancelAutoFadeOutControlBar();
    // The player is stopped, not dropped, so the next autoPlayTheVideo reuses it through
    // ensurePlayer.
    if (m_player) m_player->stop();
    // With no image, layoutSubviews does not redraw until a new frame arrives.
    m_pictureView->setImage(nullptr);
    m_pictureView->setHidden(true);
    m_controlBar->reset();
    showFailure(false);
}

void VideoPlayerView::setInterfaceOrientation(ui::InterfaceOrientation orientation)
{
    ui::Application& application = ui::Application::shared();
    if (application.deviceOrientation() != orientation) application.setDeviceOrientation(orientation);
    // Either landscape side counts as full screen.
    m_fullScreen = ui::isLandscape(orientation);
    m_controlBar->setFullScreen(m_fullScreen);
    // Follows showControlBar's rule: the back control shows only in full screen with the bar up.
    m_backButton->setHidden(!m_fullScreen || !isControlBarShown());
    setNeedsLayout();
}

void VideoPlayerView::cancelAutoFadeOutControlBar()
{
    // Invalidating stops a scheduled firing; resetting alone would only drop this view's handle.
    if (m_hideTimer) m_hideTimer->invalidate();
    m_hideTimer.reset();
}

void VideoPlayerView::play()
{
    if (!m_player) return;
    // After the end, playing restarts from the beginning.
    if (m_player->state().ended) m_player->seek(0);
    m_player->setPaused(false);
    m_controlBar->setPlaying(true);
}

void VideoPlayerView::pause()
{
    if (!m_player) return;
    m_player->setPaused(true);
    m_controlBar->setPlaying(false);
}

bool VideoPlayerView::isPlaying() const { return m_player && m_player->state().isPlaying(); }
double VideoPlayerView::duration() const { return m_player ? m_player->state().duration : 0; }
double VideoPlayerView::currentTime() const { return m_player ? m_player->state().position : 0; }
// Failure is read from the label's visibility rather than from a separate flag.
bool VideoPlayerView::isLoadFailed() const { return !m_failureLabel->isHidden(); }

void VideoPlayerView::seekToTime(double seconds)
{
    // Does nothing while the duration is unknown; e.g. on a 120 s video, -3 seeks to 0 and 150 to
    // 120.
    if (!m_player || duration() <= 0) return;
    m_player->seek(std::clamp(seconds, 0.0, duration()));
    m_controlBar->setTimes(currentTime(), duration());
}

void VideoPlayerView::playerChanged()
{
    const MpvPlayer::State& state = m_player->state();
    // On failure the picture is dropped so the label shows over the background.
    if (state.failed) {
        m_pictureView->setImage(nullptr);
        m_pictureView->setHidden(true);
    }
    showFailure(state.failed);
    m_controlBar->setPlaying(state.isPlaying());
    m_controlBar->setTimes(state.position, state.duration);
    // The video's dimensions may have just become known, which changes pictureFrame.
    setNeedsLayout();
}

void VideoPlayerView::drawNewestFrame()
{
    // Off screen nothing is drawn; the frame waits for the view to come back.
    if (!window() || isHidden() || !m_player) return;
    ui::Rect frame = pictureFrame();
    double scale = ui::Screen::main().scale();
    // Sizes are in pixels: a 375 x 211 point picture at scale 2 renders 750 x 422.
    auto image = m_player->renderFrame(static_cast<int>(std::lround(frame.width() * scale)),
                                       static_cast<int>(std::lround(frame.height() * scale)), scale);
    // Without a frame, the previous picture stays.
    if (!image) return;
    m_pictureView->setFrame(frame);
    m_pictureView->setImage(std::move(image));
    m_pictureView->setHidden(false);
    ++m_framesDrawn;
}

// For bounds 400 x 300 and a 1920 x 1080 video: ResizeAspect gives 400 x 225 at y 37.5;
// ResizeAspectFill gives about 533 x 300 at x -66.7, and the overflow is clipped by the view.
ui::Rect VideoPlayerView::pictureFrame() const
{
    ui::Rect area = bounds();
    const MpvPlayer::State* state = m_player ? &m_player->state() : nullptr;
    // Resize stretches to the bounds, as do a missing player and unknown dimensions.
    if (!state || state->videoWidth <= 0 || state->videoHeight <= 0 || m_gravity == VideoGravity::Resize) return area;
    double videoAspect = static_cast<double>(state->videoWidth) / state->videoHeight;
    // A zero-height area avoids the division and uses the video's aspect instead.
    double areaAspect = area.height() > 0 ? area.width() / area.height() : videoAspect;
    bool widthBound = (videoAspect > areaAspect) == (m_gravity == VideoGravity::ResizeAspect);
    double w = widthBound ? area.width() : area.height() * videoAspect;
    double h = widthBound ? area.width() / videoAspect : area.height();
    return {area.x() + (area.width() - w) / 2, area.y() + (area.height() - h) / 2, w, h};
}

void VideoPlayerView::layoutSubviews()
{
    ui::View::layoutSubviews();
    ui::Rect area = bounds();
    // The bar is pinned to the bottom edge at its fixed height.
    m_controlBar->setFrame({0, area.height() - VideoControlBar::kHeight, area.width(), VideoControlBar::kHeight});
    m_backButton->setFrame({0, 0, kBackButtonSide, kBackButtonSide});
    m_failureLabel->setFrame(area);
    ui::Rect picture = pictureFrame();
    // Only a picture already shown is redrawn; before the first frame nothing is rendered.
    if (m_pictureView->image() && picture != m_pictureView->frame()) {
        // A new size (a turn of the device) is drawn again at once, also while paused.
        m_pictureView->setFrame(picture);
        drawNewestFrame();
    }
}

void VideoPlayerView::didMoveToWindow()
{
    ui::View::didMoveToWindow();
    if (!window()) {
        // Only a video that was playing is resumed, so one the user paused stays paused.
        m_resumeInWindow = isPlaying();
        if (m_resumeInWindow) pause();
        cancelAutoFadeOutControlBar();
    } else if (m_resumeInWindow) {
        m_resumeInWindow = false;
        play();
    } else if (m_player && m_player->hasNewFrame()) {
        drawNewestFrame();
    }
}

void VideoPlayerView::showControlBar()
{
    m_controlBar->setHidden(false);
    // The back control shows only in full screen.
    m_backButton->setHidden(!m_fullScreen);
    ui::Application::shared().setStatusBarHidden(false);
    scheduleControlBarHiding();
}

void VideoPlayerView::hideControlBar()
{
    cancelAutoFadeOutControlBar();
    m_controlBar->setHidden(true);
    m_backButton->setHidden(true);
    ui::Application::shared().setStatusBarHidden(true);
}

void VideoPlayerView::toggleControlBar() { isControlBarShown() ? hideControlBar() : showControlBar(); }

void VideoPlayerView::scheduleControlBarHiding()
{
    cancelAutoFadeOutControlBar();
    m_hideTimer = foundation::Timer::scheduled(kControlBarHideDelay, false, [this](foundation::Timer&) {
        // Clears its own handle first, so hideControlBar's cancel does not invalidate the timer
        // that is running.
        m_hideTimer.reset();
        hideControlBar();
    });
}

void VideoPlayerView::backAction()
{
    // In full screen, back only turns to portrait; the screen then reports the orientation through
    // setInterfaceOrientation.
    if (m_fullScreen) return ui::Application::shared().setDeviceOrientation(ui::InterfaceOrientation::Portrait);
    pause();
    // The block may release the screen that owns this view; the copy outlives the call.
    if (GoBackBlock block = m_goBack) block();
}

void VideoPlayerView::fullScreenAction()
{
    // Keeps the bar up through the turn.
    scheduleControlBarHiding();
    // The screen that shows the view hears the turn and tells the view its new orientation.
    ui::Application::shared().setDeviceOrientation(m_fullScreen ? ui::InterfaceOrientation::Portrait
                                                                : ui::InterfaceOrientation::LandscapeRight);
}

void VideoPlayerView::showFailure(bool failed)
{
    m_failureLabel->setHidden(!failed);
}

} // namespace kit
