#pragma once

#include "platform/kit/VideoProgressSlider.h"
#include "platform/ui/Button.h"
#include "platform/ui/Label.h"
#include "platform/ui/View.h"

#include <functional>
#include <memory>
#include <string>

namespace kit {

// The video player's own control bar along its bottom edge: play/pause, the elapsed time, the
// progress slider, the total time and the full-screen switch. It only shows what it is told and
// passes taps on; the player view decides what they do. A touch anywhere on the bar is the bar's:
// a tap between its controls does not hide it, and a drag from its time labels does not leave the
// screen.
class VideoControlBar : public ui::View {
public:
    static constexpr double kHeight = 40;
    static constexpr double kButtonSide = 40;
    static constexpr double kTimeWidth = 46;
    static constexpr double kTimeFontSize = 11;

    VideoControlBar();

    void setPlaying(bool playing);
    void setFullScreen(bool fullScreen);
    // Times in seconds; the slider follows position / duration.
    void setTimes(double position, double duration);
    // Back to nothing played: zero times, empty progress, the play symbol.
    void reset();

    void setPlayHandler(std::function<void()> handler) { m_onPlay = std::move(handler); }
    void setFullScreenHandler(std::function<void()> handler) { m_onFullScreen = std::move(handler); }

    const std::shared_ptr<ui::Button>& playButton() const { return m_playButton; }
    const std::shared_ptr<ui::Button>& fullScreenButton() const { return m_fullScreenButton; }
    const std::shared_ptr<VideoProgressSlider>& slider() const { return m_slider; }
    const std::shared_ptr<ui::Label>& elapsedLabel() const { return m_elapsedLabel; }
    const std::shared_ptr<ui::Label>& totalLabel() const { return m_totalLabel; }

    // "mm:ss" (minutes past 59 keep counting), "00:00" for no time.
    static std::string clockText(double seconds);

    void layoutSubviews() override;
    bool keepsTouchesFromAncestors() const override { return true; }

private:
    std::shared_ptr<ui::Button> m_playButton;
    std::shared_ptr<ui::Label> m_elapsedLabel;
    std::shared_ptr<VideoProgressSlider> m_slider;
    std::shared_ptr<ui::Label> m_totalLabel;
    std::shared_ptr<ui::Button> m_fullScreenButton;
    std::function<void()> m_onPlay;
    std::function<void()> m_onFullScreen;
};

} // namespace kit
