/*
 * Builds a progress slider from three subviews and turns touches into a fraction. Each touch event
 * computes the value from the finger's x, moves the parts, and on lift passes the value to the
 * seek handler. While a finger drags, values from playback are ignored. place lays out the parts
 * for both paths.
 */
#include "platform/kit/VideoProgressSlider.h"

#include "platform/ui/Event.h"

#include <algorithm>

namespace kit {

namespace {

const ui::Color kTrackColor = ui::Color::white(1.0, 0.35);
const ui::Color kPlayedColor = ui::Color::fromRGB255(247, 97, 81);

} // namespace

VideoProgressSlider::VideoProgressSlider()
    : m_track(std::make_shared<ui::View>())
    , m_played(std::make_shared<ui::View>())
    , m_thumb(std::make_shared<ui::View>())
{
    setBackgroundColor(ui::Color::clear());
    m_track->setBackgroundColor(kTrackColor);
    m_played->setBackgroundColor(kPlayedColor);
    m_thumb->setBackgroundColor(ui::Color::white());
    m_thumb->layer().setCornerRadius(kThumbSide / 2);
    for (const auto& part : {m_track, m_played, m_thumb}) {
        // The parts take no touches, so all touches reach the slider itself.
        part->setUserInteractionEnabled(false);
        addSubview(part);
    }
}

void VideoProgressSlider::setValue(double fraction)
{
    if (m_dragging) return;
    m_value = std::clamp(fraction, 0.0, 1.0);
    place();
}

void VideoProgressSlider::touchesBegan(const ui::TouchSet& touches, const ui::Event& event)
{
    ui::Control::touchesBegan(touches, event);
    follow(touches, false);
}

void VideoProgressSlider::touchesMoved(const ui::TouchSet& touches, const ui::Event& event)
{
    ui::Control::touchesMoved(touches, event);
    follow(touches, false);
}

void VideoProgressSlider::touchesEnded(const ui::TouchSet& touches, const ui::Event& event)
{
    ui::Control::touchesEnded(touches, event);
    follow(touches, true);
}

void VideoProgressSlider::touchesCancelled(const ui::TouchSet& touches, const ui::Event& event)
{
    // A touch taken away seeks nowhere; playback moves the thumb again.
    ui::Control::touchesCancelled(touches, event);
    m_dragging = false;
}

void VideoProgressSlider::follow(const ui::TouchSet& touches, bool lifted)
{
    if (touches.empty()) return;
    if (m_onTouch) m_onTouch();
    double x = touches.front()->locationInView(this).x;
    double usable = bounds().width() - kThumbSide;
    // With width 214, the usable run is 200; a finger at x 107 gives (107 - 7) / 200 = 0.5. A
    // slider no wider than the thumb gives 0.
    m_value = usable > 0 ? std::clamp((x - kThumbSide / 2) / usable, 0.0, 1.0) : 0.0;
    // Dragging lasts until lift or cancel, and setValue is ignored meanwhile.
    m_dragging = !lifted;
    place();
    if (lifted && m_onSeek) m_onSeek(m_value);
}

void VideoProgressSlider::layoutSubviews()
{
    ui::View::layoutSubviews();
    place();
}

void VideoProgressSlider::place()
{
    ui::Rect area = bounds();
    double middle = area.height() / 2;
    double usable = std::max(0.0, area.width() - kThumbSide);
    // At value 0.5 and width 214, thumbX is 100; the played part runs from 7 to 107, the thumb's
    // centre.
    double thumbX = usable * m_value;
    m_track->setFrame({kThumbSide / 2, middle - kTrackHeight / 2, usable, kTrackHeight});
    m_played->setFrame({kThumbSide / 2, middle - kTrackHeight / 2, thumbX, kTrackHeight});
    m_thumb->setFrame({thumbX, middle - kThumbSide / 2, kThumbSide, kThumbSide});
}

} // namespace kit
