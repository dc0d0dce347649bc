#pragma once

#include "platform/ui/GestureRecognizer.h"

namespace ui {

enum SwipeDirection : unsigned {
    SwipeDirectionRight = 1u << 0,
    SwipeDirectionLeft = 1u << 1,
    SwipeDirectionUp = 1u << 2,
    SwipeDirectionDown = 1u << 3,
};

// A quick flick in one of the allowed directions: recognized once the finger has travelled
// far enough that way, mostly straight, within a short time.
class SwipeGestureRecognizer : public GestureRecognizer {
public:
    SwipeGestureRecognizer() { setYieldsToControls(true); }

    static constexpr double kMinimumDistance = 50.0;
    static constexpr double kMaximumDuration = 0.5;

    static std::shared_ptr<SwipeGestureRecognizer> make(unsigned directions, Action action = {})
    {
        auto r = std::make_shared<SwipeGestureRecognizer>();
        r->setDirection(directions);
        if (action) r->addAction(std::move(action));
        return r;
    }

    unsigned direction() const { return m_direction; }
    void setDirection(unsigned directions) { m_direction = directions; }

    void touchesBegan(const TouchSet& touches, const Event& event) override;
    void touchesMoved(const TouchSet& touches, const Event& event) override;
    void touchesEnded(const TouchSet& touches, const Event& event) override;

private:
    unsigned m_direction = SwipeDirectionRight;
    Point m_start;
    double m_startTime = 0;
};

} // namespace ui
