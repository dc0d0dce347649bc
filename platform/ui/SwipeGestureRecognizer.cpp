/*
 * Fails at once on a second finger, then on each move checks the time limit, the dominant
 * direction and the straightness, ending as soon as a swipe is made out.
 */
#include "platform/ui/SwipeGestureRecognizer.h"

#include "platform/ui/Event.h"

#include <cmath>

namespace ui {

void SwipeGestureRecognizer::touchesBegan(const TouchSet& touches, const Event& event)
{
    GestureRecognizer::touchesBegan(touches, event);
    if (numberOfTouches() > 1) {
        setState(GestureState::Failed);
        return;
    }
    // Measured with no reference view, the same way touchesMoved measures.
    m_start = locationInView(nullptr);
    m_startTime = event.timestamp();
}

void SwipeGestureRecognizer::touchesMoved(const TouchSet& touches, const Event& event)
{
    GestureRecognizer::touchesMoved(touches, event);
    if (state() != GestureState::Possible) return;
    if (event.timestamp() - m_startTime > kMaximumDuration) {
        setState(GestureState::Failed);
        return;
    }
    Point d = locationInView(nullptr) - m_start;
    bool horizontal = std::abs(d.x) >= std::abs(d.y);
    unsigned way = horizontal ? (d.x > 0 ? SwipeDirectionRight : SwipeDirectionLeft)
                              : (d.y > 0 ? SwipeDirectionDown : SwipeDirectionUp);
    double along = horizontal ? std::abs(d.x) : std::abs(d.y);
    double across = horizontal ? std::abs(d.y) : std::abs(d.x);
    // Moving more than 10 points in a disallowed direction fails; a tie between the axes counts as
    // horizontal.
    if (d.length() > 10 && !(m_direction & way)) {
        setState(GestureState::Failed);
        return;
    }
    // A move of (60, 20) is rightward, 60 along and 20 across, at most 30, so it ends; (60, 40)
    // stays possible.
    if (along >= kMinimumDistance && across <= along / 2) setState(GestureState::Ended);
}

void SwipeGestureRecognizer::touchesEnded(const TouchSet& touches, const Event& event)
{
    // Lifting the finger before a swipe is made out fails the gesture.
    if (state() == GestureState::Possible) setState(GestureState::Failed);
    GestureRecognizer::touchesEnded(touches, event);
}

} // namespace ui
