#include "platform/render/WindowHost.h"

#include "platform/foundation/RunLoop.h"
#include "platform/render/DisplayConnection.h"
#include "platform/render/HeadlessHost.h"
#include "platform/ui/Responder.h"
#include "platform/ui/View.h"
#include "platform/ui/Window.h"

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>

namespace render {

namespace {

// Room left for the desktop's own panels and the window's title bar.
constexpr int kDesktopMargin = 60;

double realSeconds()
{
    using namespace std::chrono;
    return duration<double>(steady_clock::now().time_since_epoch()).count();
}

// With LUMEKO_REPORT_FIRST_FRAME set, the moment the first frame reaches the screen is written to
// standard error on the monotonic clock, so that a launcher can time the start-up from outside.
void reportFirstFrame()
{
    if (!std::getenv("LUMEKO_REPORT_FIRST_FRAME")) return;
    std::fprintf(stderr, "first frame presented at %.6f\n", realSeconds());
    std::fflush(stderr);
}

bool isHeadlessDriver(const char* driver)
{
    return driver && (std::strcmp(driver, "offscreen") == 0 || std::strcmp(driver, "dummy") == 0);
}

// One wake event waits in SDL's queue at a time, however many tasks other threads post.
std::shared_ptr<std::atomic<bool>> g_wakePending = std::make_shared<std::atomic<bool>>(false);

} // namespace

WindowHost::WindowHost(ui::Window& window) : WindowHost(window, Options{}) {}

WindowHost::WindowHost(ui::Window& window, Options options)
    : m_window(window), m_options(std::move(options)), m_input(window)
{
}

WindowHost::~WindowHost()
{
    foundation::RunLoop::main().setWakeHandler({});
    if (m_texture) SDL_DestroyTexture(m_texture);
    if (m_renderer2d) SDL_DestroyRenderer(m_renderer2d);
    if (m_sdlWindow) {
        SDL_DestroyWindow(m_sdlWindow);
        SDL_QuitSubSystem(SDL_INIT_VIDEO);
    }
}

bool WindowHost::open()
{
    DisplayConnection::setHints();
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
        m_error = std::string("cannot open a window: ") + SDL_GetError() +
                  ". Without a display, run under a virtual one: xvfb-run -a -s \"-screen 0 1080x1440x24\" <program>";
        return false;
    }
    const char* requested = SDL_getenv("SDL_VIDEODRIVER");
    if (isHeadlessDriver(SDL_GetCurrentVideoDriver()) && !(requested && *requested)) {
        SDL_QuitSubSystem(SDL_INIT_VIDEO);
        m_error = "no display (neither DISPLAY nor WAYLAND_DISPLAY leads to one). Run under a virtual display: "
                  "xvfb-run -a -s \"-screen 0 1080x1440x24\" <program>, or render headless to PNG instead";
        return false;
    }
    // The frames are drawn in memory and only copied to the screen, which needs no GPU: plain
    // memory opens at once, where a GL renderer first loads the whole driver (under a virtual
    // display, a shader compiler) and replaces the window it was given, before the first frame.
    SDL_SetHint(SDL_HINT_RENDER_DRIVER, "software");
    SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
    m_points = m_window.bounds().size;
    double fit = 1.0;
    SDL_Rect usable;
    if (SDL_GetDisplayUsableBounds(0, &usable) == 0 && usable.w > 0 && usable.h > 0) {
        fit = std::min({1.0, (usable.h - kDesktopMargin) / (m_points.height * m_options.scale),
                        usable.w / (m_points.width * m_options.scale)});
    }
    fit = std::max(fit, 0.25);
    int width = static_cast<int>(std::lround(m_points.width * m_options.scale * fit));
    int height = static_cast<int>(std::lround(m_points.height * m_options.scale * fit));
    m_sdlWindow = SDL_CreateWindow(m_options.title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, width,
                                   height, SDL_WINDOW_SHOWN);
    if (m_sdlWindow) m_renderer2d = SDL_CreateRenderer(m_sdlWindow, -1, 0);
    if (!m_sdlWindow || !m_renderer2d) {
        m_error = std::string("cannot open a window: ") + SDL_GetError();
        return false;
    }
    m_input.setUnitsPerPoint(width / m_points.width);
    // Screens take pictures of the window (the share image) with the same painter.
    HeadlessHost::installSnapshotProvider();
    // SDL starts with text input on; the keyboard is only up while a field is edited.
    SDL_StopTextInput();
    m_wakeEvent = SDL_RegisterEvents(1);
    // A wake event of an earlier host went with its SDL queue.
    g_wakePending->store(false);
    auto pending = g_wakePending;
    std::uint32_t type = m_wakeEvent;
    foundation::RunLoop::main().setWakeHandler([pending, type] {
        if (pending->exchange(true)) return;
        SDL_Event event{};
        event.type = type;
        SDL_PushEvent(&event);
    });
    return true;
}

ui::Size WindowHost::windowSize() const
{
    int w = 0, h = 0;
    if (m_sdlWindow) SDL_GetWindowSize(m_sdlWindow, &w, &h);
    return {static_cast<double>(w), static_cast<double>(h)};
}

void WindowHost::run()
{
    while (!m_quit && !m_input.quitRequested()) runOnce(-1);
}

void WindowHost::runOnce(double maxWait)
{
    foundation::RunLoop::main().runPending();
    ui::Window::layoutAllWindows();
    syncWindowSize();
    syncTextInput();
    if (needsFrame() && realSeconds() >= m_nextFrameAt) {
        double fps = m_options.maxFramesPerSecond;
        m_nextFrameAt = fps > 0 ? realSeconds() + 1.0 / fps : 0;
        presentFrame();
    } else if (m_exposed && m_renderer.currentFrame()) {
        SDL_RenderClear(m_renderer2d);
        SDL_RenderCopy(m_renderer2d, m_texture, nullptr, nullptr);
        SDL_RenderPresent(m_renderer2d);
        m_exposed = false;
    }
    double timeout = waitTimeout(maxWait);
    SDL_Event event;
    m_waiting = true;
    bool got = timeout < 0 ? SDL_WaitEvent(&event) != 0
                           : SDL_WaitEventTimeout(&event, static_cast<int>(std::ceil(timeout * 1000))) != 0;
    m_waiting = false;
    if (!got) return;
    dispatch(event);
    while (SDL_PollEvent(&event)) dispatch(event);
}

void WindowHost::dispatch(const SDL_Event& event)
{
    if (event.type == m_wakeEvent) {
        g_wakePending->store(false);
        return;
    }
    if (event.type == SDL_WINDOWEVENT) {
        if (event.window.event == SDL_WINDOWEVENT_EXPOSED || event.window.event == SDL_WINDOWEVENT_SIZE_CHANGED) {
            m_exposed = true;
        }
        m_input.handle(event);
        return;
    }
    m_input.handle(event);
    if (m_input.quitRequested()) m_quit = true;
}

bool WindowHost::needsFrame() const
{
    return !m_renderer.currentFrame() || ui::View::displayGeneration() != m_drawnGeneration ||
           m_renderer.stats().inMotion;
}

double WindowHost::waitTimeout(double maxWait) const
{
    double timeout = maxWait;
    auto limit = [&timeout](double seconds) {
        seconds = std::max(0.0, seconds);
        timeout = timeout < 0 ? seconds : std::min(timeout, seconds);
    };
    auto& loop = foundation::RunLoop::main();
    // A manual clock never reaches a deadline by waiting.
    double deadline = loop.nextDeadline();
    if (deadline >= 0 && !loop.clock().isManual()) limit(deadline - loop.now());
    if (needsFrame() || m_exposed) limit(m_nextFrameAt - realSeconds());
    return timeout;
}

void WindowHost::presentFrame()
{
    std::uint64_t generation = ui::View::displayGeneration();
    cairo_surface_t* frame = m_renderer.render(m_window, m_options.scale);
    m_drawnGeneration = generation;
    int width = cairo_image_surface_get_width(frame), height = cairo_image_surface_get_height(frame);
    SDL_Rect changed{0, 0, width, height};
    if (!m_texture || width != m_textureWidth || height != m_textureHeight) {
        if (m_texture) SDL_DestroyTexture(m_texture);
        // Cairo's ARGB32 is a native-endian 32-bit word, which is SDL's packed ARGB8888.
        m_texture = SDL_CreateTexture(m_renderer2d, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_STREAMING, width, height);
        m_textureWidth = width;
        m_textureHeight = height;
    } else {
        // Only what the frame repainted goes to the screen; nothing repainted, nothing shown.
        cairo_rectangle_int_t damage = m_renderer.lastDamage();
        if (damage.width <= 0 || damage.height <= 0) return;
        changed = {damage.x, damage.y, damage.width, damage.height};
    }
    if (!m_texture) return;
    int stride = cairo_image_surface_get_stride(frame);
    const unsigned char* pixels = cairo_image_surface_get_data(frame) + changed.y * stride + changed.x * 4;
    SDL_UpdateTexture(m_texture, &changed, pixels, stride);
    SDL_SetRenderDrawColor(m_renderer2d, 0, 0, 0, 255);
    SDL_RenderClear(m_renderer2d);
    SDL_RenderCopy(m_renderer2d, m_texture, nullptr, nullptr);
    SDL_RenderPresent(m_renderer2d);
    if (m_framesPresented == 0) reportFirstFrame();
    m_window.didPresentFrame();
    m_exposed = false;
    ++m_framesPresented;
    m_lastFramePixels = static_cast<std::uint64_t>(changed.w) * static_cast<std::uint64_t>(changed.h);
}

void WindowHost::syncWindowSize()
{
    ui::Size points = m_window.bounds().size;
    if (points == m_points || points.width <= 0 || points.height <= 0) return;
    // The device turned: the window keeps its scale and swaps its sides.
    double units = m_input.unitsPerPoint();
    m_points = points;
    SDL_SetWindowSize(m_sdlWindow, static_cast<int>(std::lround(points.width * units)),
                      static_cast<int>(std::lround(points.height * units)));
    m_exposed = true;
}

void WindowHost::syncTextInput()
{
    bool wanted = m_window.isKeyboardVisible();
    if (wanted && !m_textInput) {
        // The input method places its candidate list next to the field being edited.
        if (auto* field = dynamic_cast<ui::View*>(ui::Responder::firstResponder().get())) {
            ui::Rect r = field->convertRectTo(field->bounds(), nullptr);
            double u = m_input.unitsPerPoint();
            SDL_Rect rect{static_cast<int>(r.x() * u), static_cast<int>(r.y() * u), static_cast<int>(r.width() * u),
                          static_cast<int>(r.height() * u)};
            SDL_SetTextInputRect(&rect);
        }
        SDL_StartTextInput();
    } else if (!wanted && m_textInput) {
        SDL_StopTextInput();
    }
    m_textInput = wanted;
}

} // namespace render
