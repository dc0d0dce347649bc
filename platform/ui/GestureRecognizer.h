#pragma once

#include "platform/ui/Geometry.h"
#include "platform/ui/Touch.h"

#include <functional>
#include <memory>
#include <vector>

namespace ui {

class Event;
class GestureRecognizer;
class View;

enum class GestureState { Possible, Began, Changed, Ended, Cancelled, Failed };

// Optional hooks a screen can give a recognizer; held weakly.
class GestureRecognizerDelegate {
public:
    virtual ~GestureRecognizerDelegate() = default;
    virtual bool gestureRecognizerShouldBegin(GestureRecognizer&) { return true; }
    virtual bool gestureRecognizerShouldRecognizeSimultaneously(GestureRecognizer&, GestureRecognizer&) { return false; }
    virtual bool gestureRecognizerShouldReceiveTouch(GestureRecognizer&, const Touch&) { return true; }
};

// Turns a touch sequence on its view (or any view under it) into a gesture. Discrete
// gestures (tap, swipe) go Possible -> Ended once; continuous ones (long press, pan, pinch)
// go Began -> Changed... -> Ended or Cancelled. Actions run on every state change except
// Possible and Failed. When a gesture is recognized, the touches it holds are cancelled for
// their view (unless cancelsTouchesInView is off) and competing recognizers fail.
class GestureRecognizer : public std::enable_shared_from_this<GestureRecognizer> {
public:
    using Action = std::function<void(GestureRecognizer&)>;

    GestureRecognizer() = default;
    virtual ~GestureRecognizer() = default;
    GestureRecognizer(const GestureRecognizer&) = delete;
    GestureRecognizer& operator=(const GestureRecognizer&) = delete;

    // The action runs only while `guard` is alive (a screen held weakly).
    void addTarget(std::weak_ptr<const void> guard, Action action);
    void addAction(Action action);
    void removeAllTargets() { m_targets.clear(); }

    GestureState state() const { return m_state; }
    View* view() const { return m_view; }
    bool isEnabled() const { return m_enabled; }
    void setEnabled(bool enabled);
    bool cancelsTouchesInView() const { return m_cancelsTouchesInView; }
    void setCancelsTouchesInView(bool v) { m_cancelsTouchesInView = v; }
    void setDelegate(std::weak_ptr<GestureRecognizerDelegate> delegate) { m_delegate = std::move(delegate); }
    std::shared_ptr<GestureRecognizerDelegate> delegate() const { return m_delegate.lock(); }
    // This recognizer waits for `other` to fail before it recognizes.
    void requireToFail(const std::shared_ptr<GestureRecognizer>& other) { m_requiredToFail.push_back(other); }
    // Whether a control under this recognizer's view keeps its touches from it: a tap or a drag
    // that starts on a button or a slider is the control's own, so the recognizer never sees
    // that touch. Taps, swipes and pans yield; a view whose pan moves the content the control sits
    // in (a scroll view) turns this off, so a drag from a button in a list still scrolls the list.
    bool yieldsToControls() const { return m_yieldsToControls; }
    void setYieldsToControls(bool yields) { m_yieldsToControls = yields; }

    // The centroid of the tracked touches in `view`'s coordinates (window coordinates for null).
    Point locationInView(const View* view) const;
    std::size_t numberOfTouches() const { return m_touches.size(); }
    const TouchSet& touches() const { return m_touches; }

    virtual bool isContinuous() const { return false; }
    // Whether this recognizer may stop `other` (default: yes, unless they run simultaneously).
    virtual bool canPrevent(const GestureRecognizer& other) const;

    // Touch input, called by the window's dispatch.
    virtual void touchesBegan(const TouchSet& touches, const Event& event);
    virtual void touchesMoved(const TouchSet& touches, const Event& event);
    virtual void touchesEnded(const TouchSet& touches, const Event& event);
    virtual void touchesCancelled(const TouchSet& touches, const Event& event);
    // Back to Possible after the touches it tracked have all ended.
    virtual void reset();

protected:
    // Moves the state machine; runs actions and tells the window's arena about recognition.
    void setState(GestureState state);
    // For continuous gestures: asks the view and the delegate, then goes to Began or Failed.
    bool tryBegin();
    void removeTouches(const TouchSet& touches);

private:
    friend class View;
    friend class GestureArena;
    struct Target {
        std::weak_ptr<const void> guard;
        bool guarded = false;
        Action action;
    };
    void runActions();
    bool waitingForRequiredFailures() const;

    View* m_view = nullptr;
    GestureState m_state = GestureState::Possible;
    bool m_enabled = true;
    bool m_cancelsTouchesInView = true;
    bool m_yieldsToControls = false;
    std::weak_ptr<GestureRecognizerDelegate> m_delegate;
    std::vector<Target> m_targets;
    std::vector<std::weak_ptr<GestureRecognizer>> m_requiredToFail;
    TouchSet m_touches;
    // A recognition held back until the recognizers it requires to fail have failed.
    bool m_pendingRecognition = false;
    GestureState m_pendingState = GestureState::Possible;
};

} // namespace ui
