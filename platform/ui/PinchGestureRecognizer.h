#pragma once

#include "platform/ui/GestureRecognizer.h"

namespace ui {

// Two fingers moving apart or together: scale is the current finger distance over the
// distance when they both came down.
class PinchGestureRecognizer : public GestureRecognizer {
public:
    static constexpr double kHysteresis = 8.0;

    static std::shared_ptr<PinchGestureRecognizer> make(Action action = {})
    {
        auto r = std::make_shared<PinchGestureRecognizer>();
        if (action) r->addAction(std::move(action));
        return r;
    }

    bool isContinuous() const override { return true; }
    double scale() const { return m_scale; }
    void setScale(double scale);
    double velocity() const { return m_velocity; }

    void touchesBegan(const TouchSet& touches, const Event& event) override;
    void touchesMoved(const TouchSet& touches, const Event& event) override;
    void touchesEnded(const TouchSet& touches, const Event& event) override;
    void reset() override;

private:
    double distance() const;

    double m_initialDistance = 0;
    double m_scaleBase = 1.0;
    double m_scale = 1.0;
    double m_velocity = 0;
    double m_lastTime = 0;
};

} // namespace ui
