#pragma once

#include "platform/render/FrameRenderer.h"
#include "platform/render/InputRouter.h"

#include <SDL2/SDL.h>

#include <atomic>
#include <cstdint>
#include <string>

namespace ui {
class Window;
}

namespace render {

// Shows a window of the kit on the desktop through SDL2: the phone's 375 x 667 points drawn
// at 2x (a smaller desktop gets a scaled-down window, still rendered at 2x), with mouse and
// keyboard input through InputRouter. It drives the main run loop: it sleeps in SDL's event
// wait until input, a posted task (the run loop's wake handler) or the next deadline, and
// draws a frame only when something changed or moves, at most 60 times a second.
class WindowHost {
public:
    struct Options {
        std::string title = "Lumeko";
        // Pixels per point of the rendered frames.
        double scale = 2.0;
        // At most this many frames a second (0: no limit).
        double maxFramesPerSecond = 60;
    };

    explicit WindowHost(ui::Window& window);
    WindowHost(ui::Window& window, Options options);
    ~WindowHost();
    WindowHost(const WindowHost&) = delete;
    WindowHost& operator=(const WindowHost&) = delete;

    // Opens the desktop window. False when there is no display (SDL fell back to a driver
    // without one) or SDL fails; error() then says why and what to do.
    bool open();
    const std::string& error() const { return m_error; }

    // Runs until the window is closed or quit() is called.
    void run();
    void quit() { m_quit = true; }
    // One turn of the loop: runs due work, draws if needed, then waits up to `maxWait`
    // seconds (negative: as long as nothing happens) for input or work.
    void runOnce(double maxWait);

    // True while the loop sleeps in its wait for input or work (other threads may ask).
    bool isWaiting() const { return m_waiting; }

    InputRouter& input() { return m_input; }
    std::uint64_t framesPresented() const { return m_framesPresented; }
    // How many pixels the last frame presented brought to the screen (the rest stayed).
    std::uint64_t lastFramePixels() const { return m_lastFramePixels; }
    // Window size in SDL's coordinates.
    ui::Size windowSize() const;

private:
    bool needsFrame() const;
    void presentFrame();
    void syncWindowSize();
    void syncTextInput();
    double waitTimeout(double maxWait) const;
    void dispatch(const SDL_Event& event);

    ui::Window& m_window;
    Options m_options;
    InputRouter m_input;
    FrameRenderer m_renderer;
    std::string m_error;
    SDL_Window* m_sdlWindow = nullptr;
    SDL_Renderer* m_renderer2d = nullptr;
    SDL_Texture* m_texture = nullptr;
    int m_textureWidth = 0;
    int m_textureHeight = 0;
    ui::Size m_points;
    std::uint32_t m_wakeEvent = 0;
    std::uint64_t m_drawnGeneration = 0;
    bool m_exposed = true;
    bool m_textInput = false;
    bool m_quit = false;
    std::atomic<bool> m_waiting{false};
    double m_nextFrameAt = 0;
    std::uint64_t m_framesPresented = 0;
    std::uint64_t m_lastFramePixels = 0;
};

} // namespace render
