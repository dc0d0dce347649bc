#pragma once

#include "platform/ui/GestureRecognizer.h"

namespace foundation {
class Timer;
}

namespace ui {

// A press held still for a minimum duration: Began once when the time has passed (from the
// run-loop clock), Changed as the finger moves, Ended when it lifts.
class LongPressGestureRecognizer : public GestureRecognizer {
public:
    static constexpr double kDefaultMinimumPressDuration = 0.5;
    static constexpr double kDefaultAllowableMovement = 10.0;

    static std::shared_ptr<LongPressGestureRecognizer> make(Action action = {})
    {
        auto r = std::make_shared<LongPressGestureRecognizer>();
        if (action) r->addAction(std::move(action));
        return r;
    }
    ~LongPressGestureRecognizer() override;

    double minimumPressDuration() const { return m_minimumDuration; }
    void setMinimumPressDuration(double seconds) { m_minimumDuration = seconds; }
    double allowableMovement() const { return m_allowableMovement; }
    void setAllowableMovement(double points) { m_allowableMovement = points; }

    bool isContinuous() const override { return true; }
    void touchesBegan(const TouchSet& touches, const Event& event) override;
    void touchesMoved(const TouchSet& touches, const Event& event) override;
    void touchesEnded(const TouchSet& touches, const Event& event) override;
    void touchesCancelled(const TouchSet& touches, const Event& event) override;
    void reset() override;

private:
    void stopTimer();

    double m_minimumDuration = kDefaultMinimumPressDuration;
    double m_allowableMovement = kDefaultAllowableMovement;
    Point m_start;
    std::shared_ptr<foundation::Timer> m_timer;
};

} // namespace ui
