/*
 * Builds the bar's five subviews once and wires the two buttons' taps to handlers that can be set
 * later. It lays them out in a fixed row: play button, elapsed label, slider, total label,
 * full-screen button. The setters change only button selection, label text and the slider value;
 * the bar keeps no playback state of its own.
 */
#include "platform/kit/VideoControlBar.h"

#include "platform/ui/Image.h"

#include <cmath>
#include <cstdio>

namespace kit {

namespace {

// Half-transparent black.
const ui::Color kBarColor{0, 0, 0, 0.5};

std::shared_ptr<ui::Label> makeTimeLabel()
{
    auto label = std::make_shared<ui::Label>();
    label->setFont(ui::Font::systemFont(VideoControlBar::kTimeFontSize));
    label->setTextColor(ui::Color::white());
    label->setTextAlignment(ui::TextAlignment::Center);
    label->setText(VideoControlBar::clockText(0));
    return label;
}

} // namespace

VideoControlBar::VideoControlBar()
    : m_playButton(ui::Button::make())
    , m_elapsedLabel(makeTimeLabel())
    , m_slider(std::make_shared<VideoProgressSlider>())
    , m_totalLabel(makeTimeLabel())
    , m_fullScreenButton(ui::Button::make())
{
    setBackgroundColor(kBarColor);
    m_playButton->setImage(ui::Image::named("player_play"), ui::ControlStateNormal);
    m_playButton->setImage(ui::Image::named("player_pause"), ui::ControlStateSelected);
    m_fullScreenButton->setImage(ui::Image::named("player_fullscreen"), ui::ControlStateNormal);
    m_fullScreenButton->setImage(ui::Image::named("player_shrinkscreen"), ui::ControlStateSelected);
    // The handlers are read at tap time, so setting them after construction takes effect, and an
    // unset one makes the tap do nothing.
    m_playButton->addAction([this](ui::Control&) { if (m_onPlay) m_onPlay(); }, ui::ControlEventTouchUpInside);
    m_fullScreenButton->addAction([this](ui::Control&) { if (m_onFullScreen) m_onFullScreen(); },
                                  ui::ControlEventTouchUpInside);
    addSubview(m_playButton);
    addSubview(m_elapsedLabel);
    addSubview(m_slider);
    addSubview(m_totalLabel);
    addSubview(m_fullScreenButton);
}

void VideoControlBar::setPlaying(bool playing) { m_playButton->setSelected(playing); }

void VideoControlBar::setFullScreen(bool fullScreen) { m_fullScreenButton->setSelected(fullScreen); }

void VideoControlBar::setTimes(double position, double duration)
{
    m_elapsedLabel->setText(clockText(position));
    m_totalLabel->setText(clockText(duration));
    // A zero or negative duration leaves the slider at 0 instead of dividing by it; 30 s of 120 s
    // gives 0.25.
    m_slider->setValue(duration > 0 ? position / duration : 0);
}

void VideoControlBar::reset()
{
    setPlaying(false);
    setTimes(0, 0);
}

std::string VideoControlBar::clockText(double seconds)
{
    // NaN, infinities and negative times show "00:00". The time is capped at 1e7 s before the
    // cast, and the fraction is dropped: 125.9 gives "02:05", and 3725 gives "62:05".
    long whole = std::isfinite(seconds) && seconds > 0 ? static_cast<long>(std::min(seconds, 1e7)) : 0;
    char text[32];
    std::snprintf(text, sizeof text, "%02ld:%02ld", whole / 60, whole % 60);
    return text;
}

void VideoControlBar::layoutSubviews()
{
    ui::View::layoutSubviews();
    double w = bounds().width();
    double h = bounds().height();
    // The buttons are square and centred vertically, and the labels take the full height beside
    // them.
    m_playButton->setFrame({0, (h - kButtonSide) / 2, kButtonSide, kButtonSide});
    m_elapsedLabel->setFrame({kButtonSide, 0, kTimeWidth, h});
    m_fullScreenButton->setFrame({w - kButtonSide, (h - kButtonSide) / 2, kButtonSide, kButtonSide});
    m_totalLabel->setFrame({w - kButtonSide - kTimeWidth, 0, kTimeWidth, h});
    double sliderX = kButtonSide + kTimeWidth;
    // The slider fills what is left in the middle, and its width is 0 when the bar is narrower
    // than 172 points. For a width of 375 it starts at 86 and is 203 wide.
    m_slider->setFrame({sliderX, 0, std::max(0.0, w - 2 * (kButtonSide + kTimeWidth)), h});
}

} // namespace kit
