#pragma once

#include "platform/ui/Geometry.h"

#include <memory>
#include <vector>

namespace ui {

class GestureRecognizer;
class View;
class Window;

enum class TouchPhase { Began, Moved, Stationary, Ended, Cancelled };

// One finger on the screen, from touch-down to lift-off. Locations are kept in window
// coordinates and converted on request.
class Touch {
public:
    Touch(int identifier, Point locationInWindow, double timestamp)
        : m_identifier(identifier), m_location(locationInWindow), m_previous(locationInWindow),
          m_timestamp(timestamp)
    {
    }

    int identifier() const { return m_identifier; }
    TouchPhase phase() const { return m_phase; }
    double timestamp() const { return m_timestamp; }
    int tapCount() const { return m_tapCount; }

    // The view hit at touch-down; null once that view is gone.
    std::shared_ptr<View> view() const { return m_view.lock(); }
    Window* window() const { return m_window; }

    Point locationInWindow() const { return m_location; }
    Point previousLocationInWindow() const { return m_previous; }
    // Location in `view`'s coordinates; window coordinates for null.
    Point locationInView(const View* view) const;
    Point previousLocationInView(const View* view) const;

    const std::vector<std::shared_ptr<GestureRecognizer>>& gestureRecognizers() const { return m_recognizers; }

private:
    friend class Window;
    friend class GestureArena;

    int m_identifier;
    TouchPhase m_phase = TouchPhase::Began;
    Point m_location;
    Point m_previous;
    double m_timestamp;
    int m_tapCount = 1;
    std::weak_ptr<View> m_view;
    Window* m_window = nullptr;
    std::vector<std::shared_ptr<GestureRecognizer>> m_recognizers;
    // Set once recognizers took the touch away from its view (touchesCancelled was sent).
    bool m_cancelledForView = false;
};

using TouchSet = std::vector<std::shared_ptr<Touch>>;

} // namespace ui
