/*
 * Routes touches between gesture recognizers and views and settles conflicts among recognizers.
 * attachRecognizers builds each touch's recognizer list from the hit view up to the root. dispatch
 * hands each changed touch first to its active recognizers, then to its view unless the touch was
 * cancelled there, then resets recognizers left with no touches. didRecognize fails the
 * competitors the winner prevents, fails recognizers waiting on its failure, and cancels its
 * touches in their views. didFail lets waiting recognizers move to their deferred state.
 */
#include "platform/ui/GestureArena.h"

#include "platform/foundation/RunLoop.h"
#include "platform/ui/GestureRecognizer.h"
#include "platform/ui/View.h"

#include <algorithm>

namespace ui {

namespace {

bool isActive(GestureState s)
{
    // Any other state counts as out of the running.
    return s == GestureState::Possible || s == GestureState::Began || s == GestureState::Changed;
}

void deliverToRecognizer(GestureRecognizer& r, TouchPhase phase, const TouchSet& touches, const Event& event)
{
    switch (phase) {
    case TouchPhase::Began: r.touchesBegan(touches, event); break;
    case TouchPhase::Moved:
    case TouchPhase::Stationary: r.touchesMoved(touches, event); break;
    case TouchPhase::Ended: r.touchesEnded(touches, event); break;
    case TouchPhase::Cancelled: r.touchesCancelled(touches, event); break;
    }
}

void deliverToView(View& view, TouchPhase phase, const TouchSet& touches, const Event& event)
{
    switch (phase) {
    case TouchPhase::Began: view.touchesBegan(touches, event); break;
    case TouchPhase::Moved:
    case TouchPhase::Stationary: view.touchesMoved(touches, event); break;
    case TouchPhase::Ended: view.touchesEnded(touches, event); break;
    case TouchPhase::Cancelled: view.touchesCancelled(touches, event); break;
    }
}

} // namespace

void GestureArena::attachRecognizers(Touch& touch, View* hitView)
{
    // Rebuilt from scratch each time, so the list reflects only the current hit chain.
    touch.m_recognizers.clear();
    // Above a control the touch started in, recognizers that yield to controls never see it,
    // so they can neither recognize it nor cancel it for the control.
    bool insideControl = false;
    for (View* v = hitView; v; v = v->superview()) {
        for (auto& r : v->gestureRecognizers()) {
            if (!r->isEnabled()) continue;
            if (!isActive(r->state())) continue;
            if (insideControl && r->yieldsToControls()) continue;
            // The delegate may turn down a single touch; a recognizer that declines never sees it.
            if (auto d = r->delegate(); d && !d->gestureRecognizerShouldReceiveTouch(*r, touch)) continue;
            touch.m_recognizers.push_back(r);
        }
        // Updated after this view's own recognizers are scanned, so a control's own recognizers
        // still attach and only its ancestors are filtered.
        insideControl = insideControl || v->keepsTouchesFromAncestors();
    }
}

bool GestureArena::canRecognizeTogether(GestureRecognizer& a, GestureRecognizer& b)
{
    if (auto d = a.delegate(); d && d->gestureRecognizerShouldRecognizeSimultaneously(a, b)) return true;
    if (auto d = b.delegate(); d && d->gestureRecognizerShouldRecognizeSimultaneously(b, a)) return true;
    return false;
}

void GestureArena::dispatch(const Event& event)
{
    // Recognizers see the touches first, deepest view first, each once per phase.
    for (auto& touch : event.changedTouches()) {
        // Copied so that callbacks which alter the touch's recognizer list cannot disturb this
        // loop.
        auto recognizers = touch->m_recognizers;
        for (auto& r : recognizers) {
            // A recognizer whose view is gone, disabled or out of the running sees no more.
            if (!r->view() || !r->isEnabled() || !isActive(r->state())) {
                if (touch->phase() == TouchPhase::Ended || touch->phase() == TouchPhase::Cancelled) {
                    // A skipped recognizer still drops an ending touch, so its touch set does not
                    // keep it.
                    r->removeTouches({touch});
                }
                continue;
            }
            deliverToRecognizer(*r, touch->phase(), {touch}, event);
        }
    }
    // Then the views, unless a recognizer took the touch away.
    for (auto& touch : event.changedTouches()) {
        // Set by didRecognize after the view has already received touchesCancelled, so the view
        // hears nothing further.
        if (touch->m_cancelledForView) continue;
        auto view = touch->view();
        if (!view) continue;
        deliverToView(*view, touch->phase(), {touch}, event);
    }
    // A recognizer whose touches have all lifted starts over for the next sequence.
    for (auto& touch : event.changedTouches()) {
        if (touch->phase() != TouchPhase::Ended && touch->phase() != TouchPhase::Cancelled) continue;
        for (auto& r : touch->m_recognizers) {
            r->removeTouches({touch});
            if (r->m_touches.empty() && r->state() != GestureState::Began && r->state() != GestureState::Changed) {
                r->reset();
            }
        }
    }
}

void GestureArena::didRecognize(GestureRecognizer& recognizer)
{
    // Works on a copy of the winner's touches, so later state changes cannot shift the set being
    // walked.
    auto touches = recognizer.m_touches;
    for (auto& touch : touches) {
        for (auto& other : touch->m_recognizers) {
            if (other.get() == &recognizer) continue;
            // Recognizers with a pending recognition are skipped here and handled by the check
            // below instead.
            if (other->state() == GestureState::Possible && !other->m_pendingRecognition) {
                if (recognizer.canPrevent(*other) && !canRecognizeTogether(recognizer, *other)) {
                    other->setState(GestureState::Failed);
                }
            }
            // Recognizers that wait for this one to fail lose.
            if (other->m_pendingRecognition) {
                for (auto& weak : other->m_requiredToFail) {
                    if (weak.lock().get() == &recognizer) {
                        other->m_pendingRecognition = false;
                        other->setState(GestureState::Failed);
                    }
                }
            }
        }
    }
    if (!recognizer.cancelsTouchesInView()) return;
    // One event carries the winner's touches as both the changed and the full set, stamped with
    // the main run loop's clock.
    Event event(foundation::RunLoop::main().now(), touches, touches);
    for (auto& touch : touches) {
        if (touch->m_cancelledForView) continue;
        // Marked before the call, so each touch is cancelled in its view at most once, even across
        // several winners.
        touch->m_cancelledForView = true;
        if (auto view = touch->view()) view->touchesCancelled({touch}, event);
    }
}

void GestureArena::didFail(GestureRecognizer& recognizer)
{
    auto touches = recognizer.m_touches;
    for (auto& touch : touches) {
        for (auto& other : touch->m_recognizers) {
            // Skips recognizers that await nothing and those that still have other required
            // failures outstanding.
            if (!other->m_pendingRecognition || other->waitingForRequiredFailures()) continue;
            other->m_pendingRecognition = false;
            // The recognizer takes the state it deferred while it waited.
            other->setState(other->m_pendingState);
        }
    }
}

} // namespace ui
