/*
 * Drives the window's touch entry points as a scripted finger. Each composite gesture starts and
 * ends with a zero wait, so pending work runs before touch-down and after lift-off. The waits
 * between steps advance a manual clock by the given time; with a real clock they only run what is
 * pending.
 */
#include "platform/ui/TouchSimulator.h"

#include "platform/foundation/RunLoop.h"
#include "platform/ui/Window.h"

namespace ui {

void TouchSimulator::wait(double seconds)
{
    auto& loop = foundation::RunLoop::main();
    if (loop.clock().isManual()) {
        loop.advance(seconds);
    } else {
        loop.runPending();
    }
}

void TouchSimulator::down(Point point, int finger) { m_window.touchDown(finger, point); }

void TouchSimulator::move(Point point, int finger) { m_window.touchMove(finger, point); }

void TouchSimulator::up(Point point, int finger) { m_window.touchUp(finger, point); }

void TouchSimulator::tap(Point point)
{
    wait(0);
    down(point);
    wait(0.05);
    up(point);
    wait(0);
}

void TouchSimulator::longPress(Point point, double duration)
{
    wait(0);
    down(point);
    wait(duration);
    up(point);
    wait(0);
}

void TouchSimulator::drag(Point from, Point to, double duration, int steps, double holdBeforeLift)
{
    // Forcing at least one step also keeps duration / steps from dividing by zero.
    steps = std::max(1, steps);
    wait(0);
    down(from);
    for (int i = 1; i <= steps; ++i) {
        wait(duration / steps);
        // Step i of n moves i/n of the way, so the last move lands exactly on `to`; 12 steps over
        // 0.3 s move every 0.025 s.
        double t = static_cast<double>(i) / steps;
        move(from + (to - from) * t);
    }
    if (holdBeforeLift > 0) {
        wait(holdBeforeLift);
        move(to);
    }
    up(to);
    wait(0);
}

void TouchSimulator::pinch(Point center, double startDistance, double endDistance, double duration, int steps)
{
    steps = std::max(1, steps);
    wait(0);
    // The two fingers sit on a horizontal line through center, each half the distance away from
    // it.
    down(center + Point{-startDistance / 2, 0}, 1);
    down(center + Point{startDistance / 2, 0}, 2);
    for (int i = 1; i <= steps; ++i) {
        wait(duration / steps);
        // From 100 to 200 in 10 steps, step 5 puts the fingers 150 apart.
        double d = startDistance + (endDistance - startDistance) * i / steps;
        move(center + Point{-d / 2, 0}, 1);
        move(center + Point{d / 2, 0}, 2);
    }
    up(center + Point{-endDistance / 2, 0}, 1);
    up(center + Point{endDistance / 2, 0}, 2);
    wait(0);
}

} // namespace ui
