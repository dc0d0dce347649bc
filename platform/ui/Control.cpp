/*
 * Tracks one touch sequence through the touch callbacks, updating the highlight and sending
 * touch-down, drag, up and cancel events to the targets whose event mask matches. Each state
 * setter returns early when nothing changed; otherwise it calls stateDidChange and then requests a
 * redraw. Moved and ended touches are ignored until touchesBegan has started tracking.
 */
#include "platform/ui/Control.h"

#include "platform/ui/Event.h"

namespace ui {

namespace {
// How far outside its bounds a finger may slide and still count as inside.
constexpr double kTrackingSlack = 70.0;
} // namespace

void Control::addTarget(std::weak_ptr<const void> guard, Action action, unsigned events)
{
    // A guarded target is skipped at send time once its guard has expired; addAction entries are
    // never skipped.
    m_targets.push_back({std::move(guard), true, std::move(action), events});
}

void Control::addAction(Action action, unsigned events) { m_targets.push_back({{}, false, std::move(action), events}); }

bool Control::hasTargets(unsigned events) const
{
    for (auto& t : m_targets) {
        if (t.events & events) return true;
    }
    return false;
}

void Control::sendActionsForControlEvents(unsigned events)
{
    // The sender stays alive while its actions run, even if an action removes it.
    auto keep = weak_from_this().lock();
    // Sends over a copy, so actions that add or remove targets don't disturb this loop; a target
    // removed mid-send still fires this once.
    auto targets = m_targets;
    for (auto& target : targets) {
        if (!(target.events & events)) continue;
        if (target.guarded) {
            auto alive = target.guard.lock();
            if (!alive) continue;
            target.action(*this);
        } else {
            target.action(*this);
        }
    }
}

void Control::setEnabled(bool enabled)
{
    if (enabled == m_enabled) return;
    m_enabled = enabled;
    // A disabled control cannot stay highlighted; the flag is cleared directly, so one
    // stateDidChange reports both changes.
    if (!enabled) m_highlighted = false;
    stateDidChange();
    setNeedsDisplay();
}

void Control::setSelected(bool selected)
{
    if (selected == m_selected) return;
    m_selected = selected;
    stateDidChange();
    setNeedsDisplay();
}

void Control::setHighlighted(bool highlighted)
{
    if (highlighted == m_highlighted) return;
    m_highlighted = highlighted;
    stateDidChange();
    setNeedsDisplay();
}

unsigned Control::state() const
{
    unsigned s = ControlStateNormal;
    if (m_highlighted) s |= ControlStateHighlighted;
    if (m_selected) s |= ControlStateSelected;
    if (!m_enabled) s |= ControlStateDisabled;
    return s;
}

bool Control::acceptsTouches() const { return m_enabled && View::acceptsTouches(); }

bool Control::isInsideForTracking(Point local) const
{
    // Negative insets grow the bounds by 70 on every side, so a 44-wide button keeps tracking from
    // x of -70 to 114.
    return bounds().insetBy(-kTrackingSlack, -kTrackingSlack).contains(local);
}

void Control::touchesBegan(const TouchSet& touches, const Event&)
{
    m_tracking = true;
    m_touchInside = true;
    setHighlighted(true);
    (void)touches;
    sendActionsForControlEvents(ControlEventTouchDown);
}

void Control::touchesMoved(const TouchSet& touches, const Event&)
{
    if (!m_tracking || touches.empty()) return;
    // Only the first touch of the set is tested, and the highlight follows it in and out of the
    // slack area.
    bool inside = isInsideForTracking(touches.front()->locationInView(this));
    m_touchInside = inside;
    setHighlighted(inside);
    sendActionsForControlEvents(inside ? ControlEventTouchDragInside : ControlEventTouchDragOutside);
}

void Control::touchesEnded(const TouchSet& touches, const Event&)
{
    if (!m_tracking || touches.empty()) return;
    bool inside = isInsideForTracking(touches.front()->locationInView(this));
    m_tracking = false;
    m_touchInside = false;
    setHighlighted(false);
    // Tracking is cleared before the actions run, so a handler sees the control idle.
    sendActionsForControlEvents(inside ? ControlEventTouchUpInside : ControlEventTouchUpOutside);
}

void Control::touchesCancelled(const TouchSet&, const Event&)
{
    if (!m_tracking) return;
    m_tracking = false;
    m_touchInside = false;
    setHighlighted(false);
    sendActionsForControlEvents(ControlEventTouchCancel);
}

} // namespace ui
