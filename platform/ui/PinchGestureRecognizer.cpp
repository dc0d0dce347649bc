/*
 * The scale is the base scale times the current distance between two touches, divided by their
 * distance when the pair formed. A third finger fails a pinch that has not begun. It begins once
 * the distance has changed by kHysteresis, and it ends when fewer than two fingers remain.
 */
#include "platform/ui/PinchGestureRecognizer.h"

#include "platform/ui/Event.h"

#include <cmath>

namespace ui {

double PinchGestureRecognizer::distance() const
{
    if (numberOfTouches() < 2) return 0;
    // The distance between the first two touches, in window space; 0 with fewer than two.
    return (touches()[0]->locationInWindow() - touches()[1]->locationInWindow()).length();
}

void PinchGestureRecognizer::setScale(double scale)
{
    m_scaleBase = scale;
    m_scale = scale;
    // Re-bases at the current distance, so further pinching scales from the given value.
    m_initialDistance = distance();
}

void PinchGestureRecognizer::touchesBegan(const TouchSet& touches, const Event& event)
{
    GestureRecognizer::touchesBegan(touches, event);
    if (numberOfTouches() > 2) {
        if (state() == GestureState::Possible) setState(GestureState::Failed);
        return;
    }
    if (numberOfTouches() == 2) {
        m_initialDistance = distance();
        // For example, with a start distance of 100 and a base of 1, spreading to 150 gives a
        // scale of 1.5.
        m_scaleBase = m_scale;
        m_lastTime = event.timestamp();
    }
}

void PinchGestureRecognizer::touchesMoved(const TouchSet& touches, const Event& event)
{
    GestureRecognizer::touchesMoved(touches, event);
    if (numberOfTouches() != 2 || m_initialDistance <= 0) return;
    double d = distance();
    double newScale = m_scaleBase * d / m_initialDistance;
    double dt = event.timestamp() - m_lastTime;
    // Scale change per second; a near-zero interval keeps the previous velocity.
    if (dt > 1e-6) m_velocity = (newScale - m_scale) / dt;
    m_lastTime = event.timestamp();
    m_scale = newScale;
    if (state() == GestureState::Possible) {
        if (std::abs(d - m_initialDistance) >= kHysteresis) tryBegin();
    } else if (state() == GestureState::Began || state() == GestureState::Changed) {
        setState(GestureState::Changed);
    }
}

void PinchGestureRecognizer::touchesEnded(const TouchSet& touches, const Event& event)
{
    GestureRecognizer::touchesEnded(touches, event);
    // While two fingers remain the pinch goes on.
    if (numberOfTouches() >= 2) return;
    if (state() == GestureState::Began || state() == GestureState::Changed) {
        setState(GestureState::Ended);
    } else if (state() == GestureState::Possible && numberOfTouches() == 0) {
        setState(GestureState::Failed);
    }
}

void PinchGestureRecognizer::reset()
{
    GestureRecognizer::reset();
    m_initialDistance = 0;
    m_scaleBase = 1.0;
    m_scale = 1.0;
    m_velocity = 0;
}

} // namespace ui
