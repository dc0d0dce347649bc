/*
 * Declares the tap recognizer. It yields to controls from construction, needs one touch by
 * default, and lets each finger drift a 10-point slack scaled by the number of fingers.
 */
#pragma once

#include "platform/ui/GestureRecognizer.h"

namespace ui {

// A single tap: touch down and up without moving more than a finger's slack.
class TapGestureRecognizer : public GestureRecognizer {
public:
    TapGestureRecognizer() { setYieldsToControls(true); }

    static constexpr double kAllowableMovement = 10.0;

    // The action is added only when one is given, so an empty action leaves the recognizer with
    // none.
    static std::shared_ptr<TapGestureRecognizer> make(Action action = {})
    {
        auto r = std::make_shared<TapGestureRecognizer>();
        if (action) r->addAction(std::move(action));
        return r;
    }

    int numberOfTouchesRequired() const { return m_touchesRequired; }
    void setNumberOfTouchesRequired(int n) { m_touchesRequired = n; }

    void touchesBegan(const TouchSet& touches, const Event& event) override;
    void touchesMoved(const TouchSet& touches, const Event& event) override;
    void touchesEnded(const TouchSet& touches, const Event& event) override;
    void reset() override;

private:
    int m_touchesRequired = 1;
    int m_maxTouches = 0;
    Point m_start;
};

} // namespace ui
