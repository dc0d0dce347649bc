/*
 * Recognises a long press with a one-shot timer that starts when the first touches begin. When the
 * timer fires, the gesture begins if it is still Possible and touches are still down. Moving
 * farther than the allowable distance beforehand fails the gesture. Ending, cancelling or
 * resetting always stops the timer, so a stale timer cannot begin a later gesture.
 */
#include "platform/ui/LongPressGestureRecognizer.h"

#include "platform/foundation/Timer.h"

namespace ui {

LongPressGestureRecognizer::~LongPressGestureRecognizer() { stopTimer(); }

void LongPressGestureRecognizer::stopTimer()
{
    // The timer is invalidated before the pointer is dropped, so its callback cannot run once the
    // press is over.
    if (m_timer) m_timer->invalidate();
    m_timer.reset();
}

void LongPressGestureRecognizer::touchesBegan(const TouchSet& touches, const Event& event)
{
    GestureRecognizer::touchesBegan(touches, event);
    // Additional fingers while the timer is pending do not restart the wait.
    if (m_timer) return;
    m_start = locationInView(nullptr);
    // A weak reference stops the timer from keeping the recognizer alive. After destruction, the
    // lock fails and the callback does nothing.
    std::weak_ptr<GestureRecognizer> weak = weak_from_this();
    // The press must fire while a scroll view tracks, so the timer runs in the common modes.
    m_timer = foundation::Timer::scheduled(
        m_minimumDuration, false,
        [weak](foundation::Timer&) {
            auto self = std::static_pointer_cast<LongPressGestureRecognizer>(weak.lock());
            if (!self) return;
            // Clearing the pointer after the one-shot fire lets the next touchesBegan schedule a
            // new timer.
            self->m_timer.reset();
            if (self->view() && self->state() == GestureState::Possible && self->numberOfTouches() > 0) {
                self->tryBegin();
            }
        },
        foundation::RunLoopMode::Common);
}

void LongPressGestureRecognizer::touchesMoved(const TouchSet& touches, const Event& event)
{
    GestureRecognizer::touchesMoved(touches, event);
    if (state() == GestureState::Possible) {
        // m_start was taken with the same null view, so both points are in the same coordinate
        // space.
        if ((locationInView(nullptr) - m_start).length() > m_allowableMovement) {
            stopTimer();
            setState(GestureState::Failed);
        }
    } else if (state() == GestureState::Began || state() == GestureState::Changed) {
        setState(GestureState::Changed);
    }
}

void LongPressGestureRecognizer::touchesEnded(const TouchSet& touches, const Event& event)
{
    // The timer is stopped before the state changes, so lifting the finger early fails the gesture
    // instead of letting it begin afterwards.
    stopTimer();
    if (state() == GestureState::Began || state() == GestureState::Changed) {
        setState(GestureState::Ended);
    } else if (state() == GestureState::Possible) {
        setState(GestureState::Failed);
    }
    GestureRecognizer::touchesEnded(touches, event);
}

void LongPressGestureRecognizer::touchesCancelled(const TouchSet& touches, const Event& event)
{
    stopTimer();
    GestureRecognizer::touchesCancelled(touches, event);
}

void LongPressGestureRecognizer::reset()
{
    stopTimer();
    GestureRecognizer::reset();
}

} // namespace ui
