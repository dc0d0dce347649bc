#pragma once

#include "platform/kit/MpvPlayer.h"
#include "platform/kit/VideoControlBar.h"
#include "platform/ui/Button.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"
#include "platform/ui/Orientation.h"
#include "platform/ui/View.h"

#include <functional>
#include <memory>
#include <string>

namespace foundation {
class Timer;
}

namespace kit {

enum class VideoGravity { ResizeAspect, ResizeAspectFill, Resize };

// A view that plays one video URL: the picture (drawn by libmpv's software renderer into
// bitmaps the painter shows) over the tiled "home_bg", its own control bar along the bottom
// (play/pause, elapsed time, a progress slider that seeks, total time, full screen), and its
// own back control in landscape. A tap on the picture shows or hides the bar; the bar hides
// itself, with the status bar, after a few seconds without a touch. A video that cannot be
// played shows "视频加载失败" inside the view.
//
// Only the newest decoded frame is drawn, and only while the view is in a window; a paused
// player, and one whose view left the window (it pauses until it is back), costs no CPU.
class VideoPlayerView : public ui::View {
public:
    static constexpr const char* kLoadFailedText = "视频加载失败";
    static constexpr double kControlBarHideDelay = 5.0;
    static constexpr double kBackButtonSide = 40;
    static constexpr double kFailureFontSize = 15;

    using GoBackBlock = std::function<void()>;

    VideoPlayerView();
    ~VideoPlayerView() override;

    // ---- What the screens use.
    const std::string& videoURL() const { return m_videoURL; }
    void setVideoURL(std::string url) { m_videoURL = std::move(url); }
    VideoGravity videoGravity() const { return m_gravity; }
    void setVideoGravity(VideoGravity gravity);
    // Loads the set URL and plays it; nothing without a URL.
    void autoPlayTheVideo();
    // Runs when the back control is used outside full screen, after playback paused.
    void setGoBackBlock(GoBackBlock block) { m_goBack = std::move(block); }
    // Pauses, drops the current video and the bar's hiding, and resets the controls; the view
    // stays where it is, ready for a new URL.
    void resetToPlayNewURL();
    // Turns the device to the orientation (the interface follows where the application allows
    // it); the back control shows in landscape only.
    void setInterfaceOrientation(ui::InterfaceOrientation orientation);
    void cancelAutoFadeOutControlBar();

    // ---- Playback.
    void play();
    void pause();
    bool isPlaying() const;
    // Seconds; 0 until known.
    double duration() const;
    double currentTime() const;
    void seekToTime(double seconds);
    bool isLoadFailed() const;
    bool isFullScreen() const { return m_fullScreen; }

    // ---- Parts, for the painter's tests and the screens' tests.
    const std::shared_ptr<ui::ImageView>& pictureView() const { return m_pictureView; }
    const std::shared_ptr<VideoControlBar>& controlBar() const { return m_controlBar; }
    const std::shared_ptr<ui::Button>& backButton() const { return m_backButton; }
    const std::shared_ptr<ui::Label>& failureLabel() const { return m_failureLabel; }
    bool isControlBarShown() const { return !m_controlBar->isHidden(); }
    const MpvPlayer* player() const { return m_player.get(); }
    // Frames drawn into the picture since the view was made.
    long framesDrawn() const { return m_framesDrawn; }

    void layoutSubviews() override;
    void didMoveToWindow() override;

private:
    bool ensurePlayer();
    void playerChanged();
    void drawNewestFrame();
    ui::Rect pictureFrame() const;
    void showControlBar();
    void hideControlBar();
    void toggleControlBar();
    void scheduleControlBarHiding();
    void backAction();
    void fullScreenAction();
    void showFailure(bool failed);

    std::string m_videoURL;
    VideoGravity m_gravity = VideoGravity::ResizeAspect;
    GoBackBlock m_goBack;
    std::shared_ptr<MpvPlayer> m_player;
    std::shared_ptr<ui::ImageView> m_pictureView;
    std::shared_ptr<ui::Label> m_failureLabel;
    std::shared_ptr<VideoControlBar> m_controlBar;
    std::shared_ptr<ui::Button> m_backButton;
    std::shared_ptr<foundation::Timer> m_hideTimer;
    bool m_fullScreen = false;
    bool m_resumeInWindow = false;
    long m_framesDrawn = 0;
};

} // namespace kit
