#pragma once

#include "platform/render/InputRouter.h"
#include "platform/ui/TouchSimulator.h"
#include "platform/ui/Window.h"

#include <SDL2/SDL.h>

#include <cmath>

namespace testsupport {

// A person's mouse on the app's window, as the window host hands it on: SDL's button and motion
// events (in window units, two a point) go through the input router, which makes them one
// finger's touches through hit-testing and the gesture recognizers. Time passes on the run
// loop's manual clock between the steps, so timers and queued work run as they would.
class WindowMouse {
public:
    static constexpr double kUnitsPerPoint = 2;
    static constexpr double kTapHold = 0.05;
    // A deliberate press, as people often click.
    static constexpr double kSlowTapHold = 0.15;

    explicit WindowMouse(ui::Window& window) : m_router(window) { m_router.setUnitsPerPoint(kUnitsPerPoint); }

    void press(ui::Point at) { button(SDL_MOUSEBUTTONDOWN, at); }
    void release(ui::Point at) { button(SDL_MOUSEBUTTONUP, at); }
    void moveTo(ui::Point at)
    {
        SDL_Event event{};
        event.type = SDL_MOUSEMOTION;
        event.motion.x = units(at.x);
        event.motion.y = units(at.y);
        event.motion.state = SDL_BUTTON_LMASK;
        m_router.handle(event);
    }

    // Press and release at one point, held for `hold` seconds.
    void click(ui::Point at, double hold = kTapHold)
    {
        ui::TouchSimulator::wait(0);
        press(at);
        ui::TouchSimulator::wait(hold);
        release(at);
        ui::TouchSimulator::wait(0);
    }

    // Press at `from`, move to `to` in even steps over `duration`, release there.
    void drag(ui::Point from, ui::Point to, double duration = 0.3, int steps = 10)
    {
        ui::TouchSimulator::wait(0);
        press(from);
        for (int i = 1; i <= steps; ++i) {
            ui::TouchSimulator::wait(duration / steps);
            moveTo(from + (to - from) * (static_cast<double>(i) / steps));
        }
        release(to);
        ui::TouchSimulator::wait(0);
    }

private:
    static int units(double points) { return static_cast<int>(std::lround(points * kUnitsPerPoint)); }

    void button(Uint32 type, ui::Point at)
    {
        SDL_Event event{};
        event.type = type;
        event.button.button = SDL_BUTTON_LEFT;
        event.button.x = units(at.x);
        event.button.y = units(at.y);
        m_router.handle(event);
    }

    render::InputRouter m_router;
};

} // namespace testsupport
