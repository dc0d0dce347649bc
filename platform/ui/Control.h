#pragma once

#include "platform/ui/ControlState.h"
#include "platform/ui/View.h"

#include <functional>
#include <memory>
#include <vector>

namespace ui {

// A view that turns touches into events for its targets: touch down highlights it, lifting
// the finger inside sends touch-up-inside. Disabled controls take no touches. Targets are
// actions guarded by a weak pointer: once the guard is gone the action does nothing.
class Control : public View {
public:
    using Action = std::function<void(Control& sender)>;

    using View::View;

    void addTarget(std::weak_ptr<const void> guard, Action action, unsigned events);
    void addAction(Action action, unsigned events);
    void removeAllTargets() { m_targets.clear(); }
    void sendActionsForControlEvents(unsigned events);
    bool hasTargets(unsigned events) const;

    bool isEnabled() const { return m_enabled; }
    virtual void setEnabled(bool enabled);
    bool isSelected() const { return m_selected; }
    virtual void setSelected(bool selected);
    bool isHighlighted() const { return m_highlighted; }
    virtual void setHighlighted(bool highlighted);
    // Normal, or the combination of highlighted, selected and disabled.
    unsigned state() const;
    bool isTracking() const { return m_tracking; }
    bool isTouchInside() const { return m_touchInside; }

    bool acceptsTouches() const override;
    bool keepsTouchesFromAncestors() const override { return isEnabled(); }
    void touchesBegan(const TouchSet& touches, const Event& event) override;
    void touchesMoved(const TouchSet& touches, const Event& event) override;
    void touchesEnded(const TouchSet& touches, const Event& event) override;
    void touchesCancelled(const TouchSet& touches, const Event& event) override;

protected:
    // Called when the state changes (subclasses refresh what they show).
    virtual void stateDidChange() {}
    // A finger counts as inside a little beyond the bounds, as on a phone.
    bool isInsideForTracking(Point local) const;

private:
    struct Target {
        std::weak_ptr<const void> guard;
        bool guarded = false;
        Action action;
        unsigned events = 0;
    };
    std::vector<Target> m_targets;
    bool m_enabled = true;
    bool m_selected = false;
    bool m_highlighted = false;
    bool m_tracking = false;
    bool m_touchInside = false;
};

} // namespace ui
