/*
 * The pan translation is m_base plus how far the touch centroid moved from m_start, all in window
 * space. Each added or lifted finger re-anchors m_start and carries the translation into m_base,
 * so the value never jumps. After the last finger lifts, m_final holds the value. Velocity comes
 * from the samples of the last 0.1 s, and windowToView converts both values into a view's space.
 */
#include "platform/ui/PanGestureRecognizer.h"

#include "platform/ui/Event.h"
#include "platform/ui/View.h"

namespace ui {

namespace {
constexpr double kVelocityWindow = 0.1;
}

Point PanGestureRecognizer::windowToView(Point vector, const View* view) const
{
    // Subtracting the converted origin drops the view's offset, leaving only the linear part; a
    // null view means window space.
    if (!view) return vector;
    Point a = view->convertPointFrom({0, 0}, nullptr);
    Point b = view->convertPointFrom(vector, nullptr);
    return b - a;
}

Point PanGestureRecognizer::currentTranslation() const
{
    // With no fingers down, the translation stays at m_final.
    if (numberOfTouches() == 0) return m_final;
    return locationInView(nullptr) - m_start + m_base;
}

Point PanGestureRecognizer::translationInView(const View* view) const
{
    return windowToView(currentTranslation(), view);
}

void PanGestureRecognizer::setTranslation(Point translation, const View* view)
{
    Point inWindow = translation;
    // Converts the given value into window space. Re-anchoring at the current centroid makes later
    // movement add to it.
    if (view) inWindow = view->convertPointTo(translation, nullptr) - view->convertPointTo({0, 0}, nullptr);
    m_base = inWindow;
    m_final = inWindow;
    if (numberOfTouches() > 0) m_start = locationInView(nullptr);
}

Point PanGestureRecognizer::velocityInView(const View* view) const { return windowToView(m_lastVelocity, view); }

void PanGestureRecognizer::addSample(double time)
{
    if (numberOfTouches() == 0) return;
    m_samples.push_back({time, locationInView(nullptr)});
    while (m_samples.size() > 2 && time - m_samples.front().time > kVelocityWindow) m_samples.pop_front();
    const Sample& first = m_samples.front();
    const Sample& last = m_samples.back();
    double dt = last.time - first.time;
    // For example, 30 points in 0.1 s gives 300 points per second. A near-zero interval keeps the
    // previous velocity.
    if (dt > 1e-6) m_lastVelocity = (last.location - first.location) * (1.0 / dt);
}

void PanGestureRecognizer::touchesBegan(const TouchSet& touches, const Event& event)
{
    // Read before the base class adds the new touch, since the centroid moves once it is counted.
    Point carried = numberOfTouches() ? currentTranslation() : Point{};
    GestureRecognizer::touchesBegan(touches, event);
    // Too many fingers fail a pan that has not begun; a running pan returns without re-anchoring.
    if (static_cast<int>(numberOfTouches()) > m_maxTouches) {
        if (state() == GestureState::Possible) setState(GestureState::Failed);
        return;
    }
    // A finger added moves the centroid; restart from it so the translation does not jump.
    m_start = locationInView(nullptr);
    m_base = carried;
    m_samples.clear();
    addSample(event.timestamp());
}

void PanGestureRecognizer::touchesMoved(const TouchSet& touches, const Event& event)
{
    GestureRecognizer::touchesMoved(touches, event);
    addSample(event.timestamp());
    if (state() == GestureState::Possible) {
        if (static_cast<int>(numberOfTouches()) < m_minTouches) return;
        // The pan begins once the translation is at least 10 points long.
        if (currentTranslation().length() >= kHysteresis) tryBegin();
    } else if (state() == GestureState::Began || state() == GestureState::Changed) {
        setState(GestureState::Changed);
    }
}

void PanGestureRecognizer::touchesEnded(const TouchSet& touches, const Event& event)
{
    // Sampled and measured before the base class drops the lifted touches.
    addSample(event.timestamp());
    Point current = currentTranslation();
    GestureRecognizer::touchesEnded(touches, event);
    m_final = current;
    // With fingers still down, tracking restarts from the new centroid.
    if (numberOfTouches() > 0) {
        m_start = locationInView(nullptr);
        m_base = current;
        return;
    }
    if (state() == GestureState::Began || state() == GestureState::Changed) {
        setState(GestureState::Ended);
    } else if (state() == GestureState::Possible) {
        setState(GestureState::Failed);
    }
}

void PanGestureRecognizer::reset()
{
    GestureRecognizer::reset();
    m_start = {};
    m_base = {};
    m_final = {};
    m_samples.clear();
    m_lastVelocity = {};
}

} // namespace ui
