#pragma once

#include "platform/ui/Geometry.h"

#include <SDL2/SDL.h>

#include <string>
#include <vector>

namespace ui {
class ScrollView;
class View;
class Window;
} // namespace ui

namespace render {

// Turns desktop input into what a person does with the phone: the mouse is one finger
// (press, move, release become touches through hit-testing and gesture recognizers), the
// wheel scrolls the scroll view under the pointer and, with Ctrl, zooms it where zooming is
// allowed; typed text goes to the first responder, Return is the search key, Escape
// cancels; a few shortcuts turn the device and switch the network.
class InputRouter {
public:
    struct Shortcut {
        const char* keys;
        const char* action;
    };
    // Every shortcut, for the help text and the README.
    static const std::vector<Shortcut>& shortcuts();

    // Points a wheel notch scrolls by.
    static constexpr double kWheelStep = 40;
    // Zoom factor of one Ctrl+wheel notch.
    static constexpr double kZoomStep = 1.1;
    static constexpr int kMouseFinger = 1;

    explicit InputRouter(ui::Window& window) : m_window(window) {}

    // How many of SDL's window coordinates make one point (2 for a full-size window at 2x).
    void setUnitsPerPoint(double units) { m_unitsPerPoint = units > 0 ? units : 1; }
    double unitsPerPoint() const { return m_unitsPerPoint; }

    // Handles one event; true when it was input for the app.
    bool handle(const SDL_Event& event);
    bool quitRequested() const { return m_quit; }

private:
    ui::Point toPoint(double x, double y) const;
    bool mouseButton(const SDL_MouseButtonEvent& event);
    bool mouseMotion(const SDL_MouseMotionEvent& event);
    bool wheel(const SDL_MouseWheelEvent& event);
    bool key(const SDL_KeyboardEvent& event);
    bool shortcut(const SDL_KeyboardEvent& event);
    ui::ScrollView* scrollViewUnder(ui::Point point, bool horizontal, bool zoom) const;
    void scroll(ui::ScrollView& scrollView, double dx, double dy);

    ui::Window& m_window;
    double m_unitsPerPoint = 2;
    ui::Point m_pointer;
    bool m_fingerDown = false;
    bool m_quit = false;
};

} // namespace render
