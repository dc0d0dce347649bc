/*
 * Implements the shared state machine behind every recognizer. Subclasses feed touches through the
 * touch hooks and drive setState. setState holds back a recognition while a required-to-fail
 * recognizer is still pending, reports recognition and failure to GestureArena, and then runs the
 * target actions. Touches are tracked in m_touches without duplicates and dropped when they end or
 * are cancelled. reset returns the recognizer to Possible and clears any held-back recognition.
 */
#include "platform/ui/GestureRecognizer.h"

#include "platform/ui/GestureArena.h"
#include "platform/ui/View.h"

#include <algorithm>

namespace ui {

// A guarded target is skipped by runActions once its guard has expired; addAction stores an empty
// guard with guarded false, so its action runs on every call of runActions.
void GestureRecognizer::addTarget(std::weak_ptr<const void> guard, Action action)
{
    m_targets.push_back({std::move(guard), true, std::move(action)});
}

void GestureRecognizer::addAction(Action action) { m_targets.push_back({{}, false, std::move(action)}); }

void GestureRecognizer::setEnabled(bool enabled)
{
    if (m_enabled == enabled) return;
    m_enabled = enabled;
    // Disabling stops a gesture in progress as Cancelled and fails a Possible one that holds
    // touches, so the arena hears of it; a Possible one without touches is left alone, and
    // re-enabling changes no state.
    if (!enabled) {
        if (m_state == GestureState::Began || m_state == GestureState::Changed) {
            setState(GestureState::Cancelled);
        } else if (m_state == GestureState::Possible && !m_touches.empty()) {
            setState(GestureState::Failed);
        }
    }
}

Point GestureRecognizer::locationInView(const View* view) const
{
    if (m_touches.empty()) return {};
    Point sum;
    for (auto& touch : m_touches) sum = sum + touch->locationInView(view);
    // The centroid is the mean of the touch locations: touches at (0, 0) and (10, 20) sum to (10,
    // 20), times 0.5 gives (5, 10).
    return sum * (1.0 / static_cast<double>(m_touches.size()));
}

bool GestureRecognizer::canPrevent(const GestureRecognizer&) const { return true; }

void GestureRecognizer::touchesBegan(const TouchSet& touches, const Event&)
{
    for (auto& touch : touches) {
        // A touch reported twice is stored once, so numberOfTouches and the centroid count it
        // once.
        if (std::find(m_touches.begin(), m_touches.end(), touch) == m_touches.end()) m_touches.push_back(touch);
    }
}

void GestureRecognizer::touchesMoved(const TouchSet&, const Event&) {}

void GestureRecognizer::touchesEnded(const TouchSet& touches, const Event&) { removeTouches(touches); }

void GestureRecognizer::touchesCancelled(const TouchSet& touches, const Event&)
{
    removeTouches(touches);
    // A cancelled touch ends a running gesture as Cancelled and fails one still Possible; Ended,
    // Cancelled and Failed states are kept.
    if (m_state == GestureState::Began || m_state == GestureState::Changed) {
        setState(GestureState::Cancelled);
    } else if (m_state == GestureState::Possible) {
        setState(GestureState::Failed);
    }
}

void GestureRecognizer::removeTouches(const TouchSet& touches)
{
    std::erase_if(m_touches, [&](auto& t) { return std::find(touches.begin(), touches.end(), t) != touches.end(); });
}

void GestureRecognizer::reset()
{
    m_state = GestureState::Possible;
    m_pendingRecognition = false;
    m_touches.clear();
}

bool GestureRecognizer::tryBegin()
{
    // The view may veto first; the delegate is asked only when the view allows it and the delegate
    // is still alive.
    bool allowed = !m_view || m_view->gestureRecognizerShouldBegin(*this);
    if (allowed) {
        if (auto d = m_delegate.lock()) allowed = d->gestureRecognizerShouldBegin(*this);
    }
    // The result reports the veto only; a Began that setState holds back for a required failure
    // still returns true.
    setState(allowed ? GestureState::Began : GestureState::Failed);
    return allowed;
}

bool GestureRecognizer::waitingForRequiredFailures() const
{
    for (auto& weak : m_requiredToFail) {
        auto other = weak.lock();
        // A required recognizer blocks only while it is Possible and tracking touches; an expired
        // one, or one without touches, does not.
        if (other && other->m_state == GestureState::Possible && !other->m_touches.empty()) return true;
    }
    return false;
}

void GestureRecognizer::setState(GestureState state)
{
    // Setting the same state again is ignored, except Changed, which reruns the actions on every
    // move.
    if (state == m_state && state != GestureState::Changed) return;
    // Holds a strong reference while arena callbacks and actions run, in case one of them drops
    // the last owner.
    auto keep = weak_from_this().lock();
    // Only a step out of Possible into Began or Ended counts as recognition: Possible to Failed
    // does not.
    bool recognizing = m_state == GestureState::Possible &&
                       (state == GestureState::Began || state == GestureState::Ended);
    if (recognizing && waitingForRequiredFailures()) {
        // The state stays Possible; the wanted state is kept in m_pendingState.
        m_pendingRecognition = true;
        m_pendingState = state;
        return;
    }
    m_state = state;
    if (recognizing) GestureArena::didRecognize(*this);
    // Failure goes to the arena and runs no actions.
    if (m_state == GestureState::Failed) {
        GestureArena::didFail(*this);
        return;
    }
    // A competitor may have been stopped by the arena before this one ran its actions.
    if (m_state != GestureState::Possible) runActions();
}

void GestureRecognizer::runActions()
{
    // Iterates a copy so an action that adds or removes targets does not invalidate the loop.
    auto targets = m_targets;
    for (auto& target : targets) {
        if (target.guarded) {
            // The lock keeps the guarded object alive while its action runs.
            auto alive = target.guard.lock();
            if (!alive) continue;
            target.action(*this);
        } else {
            target.action(*this);
        }
    }
}

} // namespace ui
