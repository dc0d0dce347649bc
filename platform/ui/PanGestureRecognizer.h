#pragma once

#include "platform/ui/GestureRecognizer.h"

#include <deque>

namespace ui {

// A drag: begins once the finger has moved past a small slack, then reports the
// translation from the touch-down point and a velocity from the recent movement.
class PanGestureRecognizer : public GestureRecognizer {
public:
    PanGestureRecognizer() { setYieldsToControls(true); }

    static constexpr double kHysteresis = 10.0;

    static std::shared_ptr<PanGestureRecognizer> make(Action action = {})
    {
        auto r = std::make_shared<PanGestureRecognizer>();
        if (action) r->addAction(std::move(action));
        return r;
    }

    bool isContinuous() const override { return true; }
    int minimumNumberOfTouches() const { return m_minTouches; }
    void setMinimumNumberOfTouches(int n) { m_minTouches = n; }
    int maximumNumberOfTouches() const { return m_maxTouches; }
    void setMaximumNumberOfTouches(int n) { m_maxTouches = n; }

    // Translation in `view`'s coordinate space (only the linear part of its transform counts).
    Point translationInView(const View* view) const;
    void setTranslation(Point translation, const View* view);
    // Points per second in `view`'s space, from the last 0.1 s of movement.
    Point velocityInView(const View* view) const;

    void touchesBegan(const TouchSet& touches, const Event& event) override;
    void touchesMoved(const TouchSet& touches, const Event& event) override;
    void touchesEnded(const TouchSet& touches, const Event& event) override;
    void reset() override;

private:
    struct Sample {
        double time;
        Point location;
    };
    void addSample(double time);
    Point windowToView(Point vector, const View* view) const;

    int m_minTouches = 1;
    int m_maxTouches = 1000;
    Point currentTranslation() const;

    // Centroid when tracking (re)started, translation carried from before, and the final
    // translation kept after the fingers lifted; all in window space.
    Point m_start;
    Point m_base;
    Point m_final;
    std::deque<Sample> m_samples;
    Point m_lastVelocity;
};

} // namespace ui
