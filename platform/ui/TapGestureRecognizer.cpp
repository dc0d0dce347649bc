/*
 * Recognizes a tap by tracking the most fingers down at once since the last reset. Too many
 * fingers, or any finger drifting from the first touch-down point beyond the slack times that
 * count, fails it. Lifting the last finger while still possible, with exactly the required count,
 * ends it.
 */
#include "platform/ui/TapGestureRecognizer.h"

namespace ui {

void TapGestureRecognizer::touchesBegan(const TouchSet& touches, const Event& event)
{
    GestureRecognizer::touchesBegan(touches, event);
    // The count is zero only before the first touch of a gesture, so the start point is taken
    // once; reset sets it back to zero.
    if (m_maxTouches == 0) m_start = locationInView(nullptr);
    m_maxTouches = std::max(m_maxTouches, static_cast<int>(numberOfTouches()));
    if (m_maxTouches > m_touchesRequired) setState(GestureState::Failed);
}

void TapGestureRecognizer::touchesMoved(const TouchSet& touches, const Event& event)
{
    GestureRecognizer::touchesMoved(touches, event);
    for (auto& touch : touches) {
        // With two fingers down the slack is 20 points.
        if ((touch->locationInWindow() - m_start).length() > kAllowableMovement * m_maxTouches) {
            setState(GestureState::Failed);
            return;
        }
    }
}

void TapGestureRecognizer::touchesEnded(const TouchSet& touches, const Event& event)
{
    // The location of a tap is where the finger lifted; keep the touches for actions.
    bool lastUp = touches.size() >= numberOfTouches();
    if (lastUp && state() == GestureState::Possible && m_maxTouches == m_touchesRequired) {
        setState(GestureState::Ended);
    }
    GestureRecognizer::touchesEnded(touches, event);
}

void TapGestureRecognizer::reset()
{
    GestureRecognizer::reset();
    m_maxTouches = 0;
}

} // namespace ui
