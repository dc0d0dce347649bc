#include "platform/kit/VideoProgressSlider.h"

#include "platform/ui/PanGestureRecognizer.h"
#include "platform/ui/TapGestureRecognizer.h"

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
        part->setUserInteractionEnabled(false);
        addSubview(part);
    }
    auto pan = ui::PanGestureRecognizer::make([this](ui::GestureRecognizer& gesture) {
        ui::GestureState state = gesture.state();
        bool lifted = state == ui::GestureState::Ended || state == ui::GestureState::Cancelled;
        follow(gesture.locationInView(this).x, lifted);
    });
    auto tap = ui::TapGestureRecognizer::make([this](ui::GestureRecognizer& gesture) {
        follow(gesture.locationInView(this).x, true);
    });
    addGestureRecognizer(pan);
    addGestureRecognizer(tap);
}

void VideoProgressSlider::setValue(double fraction)
{
    if (m_dragging) return;
    m_value = std::clamp(fraction, 0.0, 1.0);
    place();
}

void VideoProgressSlider::follow(double x, bool lifted)
{
    if (m_onTouch) m_onTouch();
    double usable = bounds().width() - kThumbSide;
    m_value = usable > 0 ? std::clamp((x - kThumbSide / 2) / usable, 0.0, 1.0) : 0.0;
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
    double thumbX = usable * m_value;
    m_track->setFrame({kThumbSide / 2, middle - kTrackHeight / 2, usable, kTrackHeight});
    m_played->setFrame({kThumbSide / 2, middle - kTrackHeight / 2, thumbX, kTrackHeight});
    m_thumb->setFrame({thumbX, middle - kThumbSide / 2, kThumbSide, kThumbSide});
}

} // namespace kit
