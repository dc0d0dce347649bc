#pragma once

#include "platform/ui/Geometry.h"

namespace ui {

class Window;

// A person's finger for tests and scripted demos: touches go through the window's
// hit-testing and gesture recognizers, and time passes on the run loop's manual clock
// between the steps (with a real clock the steps only run pending work).
class TouchSimulator {
public:
    explicit TouchSimulator(Window& window) : m_window(window) {}

    // Down and up at one point, 0.05 s apart.
    void tap(Point point);
    // Down, held still for `duration` seconds, then up.
    void longPress(Point point, double duration = 0.8);
    // Down at `from`, moved to `to` in even steps over `duration`, then up (after `holdBeforeLift`
    // seconds standing still, which takes the speed out of the drag).
    void drag(Point from, Point to, double duration = 0.3, int steps = 12, double holdBeforeLift = 0);
    // Two fingers about `center`, from `startDistance` apart to `endDistance`, horizontally.
    void pinch(Point center, double startDistance, double endDistance, double duration = 0.4, int steps = 10);

    // Single steps for finer scripts.
    void down(Point point, int finger = 1);
    void move(Point point, int finger = 1);
    void up(Point point, int finger = 1);
    // Lets time pass (manual clock) and runs what falls due.
    static void wait(double seconds);

private:
    Window& m_window;
};

} // namespace ui
