// How long a person waits for the app: from the exec of the program to its first painted frame in
// the window, timed from outside. The program is started as a person starts it (a process of its
// own on a display) and its window is watched on the X server until the pixels it shows are no
// longer what was there before it opened. Run it under a virtual display:
//
//   xvfb-run -a -s "-screen 0 1080x1440x24" build/bench/startup/startup_bench
//
// Counters: p50_ms and max_ms from exec to the first painted frame, mapped_ms from exec to the
// window's appearance (median), goal_ms. LUMEKO_BENCH_SERVER, when set, is the content server the
// app is pointed at; otherwise an address where nothing answers (the first frame needs no server).
// LUMEKO_BENCH_APP, when set, is the program to start instead of the one built here.
#include "bench/support/GoalFigures.h"
#include "platform/foundation/Environment.h"
#include "platform/foundation/Sandbox.h"
#include "platform/foundation/Settings.h"
#include "platform/foundation/UserDefaults.h"

#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>

#include <chrono>
#include <csignal>
#include <cstdlib>
#include <fcntl.h>
#include <filesystem>
#include <memory>
#include <optional>
#include <poll.h>
#include <spawn.h>
#include <string>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

extern char** environ;

namespace {

using Clock = std::chrono::steady_clock;

constexpr double kGoalMilliseconds = 300;
constexpr double kWaitLimitSeconds = 20;
constexpr int kSampleRows = 8;
// A frame counts as painted when most sampled pixels differ from what the screen showed there.
constexpr double kPaintedShare = 0.5;
constexpr const char* kNoServer = "http://127.0.0.1:9";

// A window can go between two requests (the app of the last launch closing); asking about it then
// answers nothing instead of ending the program.
int ignoreXError(Display*, XErrorEvent*) { return 0; }

struct ImageDeleter {
    void operator()(XImage* image) const { XDestroyImage(image); }
};
using ImagePtr = std::unique_ptr<XImage, ImageDeleter>;

// The app's home for one launch: a fresh folder, with "FirstLoading" stored for a later launch
// (the launch screen) or nothing for the first one (the guide).
class AppHome {
public:
    explicit AppHome(bool laterLaunch)
    {
        std::string pattern = (std::filesystem::temp_directory_path() / "lumeko-startup-XXXXXX").string();
        m_path = mkdtemp(pattern.data()) ? pattern : std::string();
        if (m_path.empty() || !laterLaunch) return;
        auto previous = foundation::Environment::install(std::make_shared<foundation::Environment>());
        foundation::Sandbox::setHome(m_path);
        foundation::Sandbox::ensureDirectories();
        foundation::UserDefaults::standard().setString("FirstLoading", "NotFirstLoading");
        foundation::UserDefaults::standard().synchronize();
        foundation::Environment::install(previous);
    }
    ~AppHome()
    {
        std::error_code ignored;
        if (!m_path.empty()) std::filesystem::remove_all(m_path, ignored);
    }
    AppHome(const AppHome&) = delete;
    AppHome& operator=(const AppHome&) = delete;

    const std::filesystem::path& path() const { return m_path; }

private:
    std::filesystem::path m_path;
};

// The app in a process of its own; ended (and waited for) when this goes.
class AppProcess {
public:
    AppProcess(const std::filesystem::path& home, Clock::time_point& started)
    {
        const char* server = std::getenv("LUMEKO_BENCH_SERVER");
        const char* program = std::getenv("LUMEKO_BENCH_APP");
        std::vector<std::string> args = {program && *program ? program : LUMEKO_APP_PROGRAM, "--home=" + home.string(),
                                         std::string("--serverBaseURL=") + (server && *server ? server : kNoServer)};
        std::vector<char*> argv;
        for (auto& arg : args) argv.push_back(arg.data());
        argv.push_back(nullptr);
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, "/dev/null", O_WRONLY, 0);
        posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, "/dev/null", O_WRONLY, 0);
        started = Clock::now();
        if (posix_spawn(&m_pid, argv[0], &actions, nullptr, argv.data(), environ) != 0) m_pid = 0;
        posix_spawn_file_actions_destroy(&actions);
    }
    ~AppProcess()
    {
        if (m_pid <= 0) return;
        kill(m_pid, SIGTERM);
        for (int i = 0; i < 200; ++i) {
            if (waitpid(m_pid, nullptr, WNOHANG) == m_pid) return;
            usleep(10'000);
        }
        kill(m_pid, SIGKILL);
        waitpid(m_pid, nullptr, 0);
    }
    AppProcess(const AppProcess&) = delete;
    AppProcess& operator=(const AppProcess&) = delete;

    pid_t pid() const { return m_pid; }

private:
    pid_t m_pid = 0;
};

// The X server seen from outside the app: which window a process maps, and what it shows.
class ScreenWatch {
public:
    ScreenWatch() : m_display(XOpenDisplay(nullptr))
    {
        if (!m_display) return;
        XSetErrorHandler(ignoreXError);
        m_root = DefaultRootWindow(m_display);
        m_pidAtom = XInternAtom(m_display, "_NET_WM_PID", False);
        XSelectInput(m_display, m_root, SubstructureNotifyMask);
        XSync(m_display, False);
    }
    ~ScreenWatch()
    {
        if (m_display) XCloseDisplay(m_display);
    }
    ScreenWatch(const ScreenWatch&) = delete;
    ScreenWatch& operator=(const ScreenWatch&) = delete;

    bool isOpen() const { return m_display != nullptr; }

    // What the screen shows before the app starts, to tell the app's pixels from it.
    void rememberScreen()
    {
        drainEvents();
        XWindowAttributes root{};
        XGetWindowAttributes(m_display, m_root, &root);
        m_before.reset(XGetImage(m_display, m_root, 0, 0, root.width, root.height, AllPlanes, ZPixmap));
    }

    // Waits until `pid` maps a window (the time the first one appeared is kept) and paints it. The
    // window watched is the one mapped last: a program may replace its first window with another.
    std::optional<Clock::time_point> waitForFirstFrame(pid_t pid, Clock::time_point& mapped)
    {
        auto deadline = Clock::now() + std::chrono::duration<double>(kWaitLimitSeconds);
        Window window = 0;
        while (Clock::now() < deadline) {
            if (Window latest = mappedWindowOf(pid)) {
                if (!window) mapped = Clock::now();
                window = latest;
            }
            if (window && isPainted(window)) return Clock::now();
            if (!window) waitForEvent();
            else usleep(500);
        }
        return std::nullopt;
    }

private:
    void waitForEvent()
    {
        if (XPending(m_display)) return;
        pollfd fd{ConnectionNumber(m_display), POLLIN, 0};
        poll(&fd, 1, 5);
    }

    void drainEvents()
    {
        XEvent event;
        while (XPending(m_display)) XNextEvent(m_display, &event);
    }

    // The last window of `pid` among the windows mapped since the last call, or 0.
    Window mappedWindowOf(pid_t pid)
    {
        Window found = 0;
        while (XPending(m_display)) {
            XEvent event;
            XNextEvent(m_display, &event);
            if (event.type == MapNotify && windowPid(event.xmap.window) == pid) found = event.xmap.window;
        }
        return found;
    }

    long windowPid(Window window)
    {
        Atom type = 0;
        int format = 0;
        unsigned long count = 0, after = 0;
        unsigned char* data = nullptr;
        long pid = -1;
        if (XGetWindowProperty(m_display, window, m_pidAtom, 0, 1, False, XA_CARDINAL, &type, &format, &count, &after,
                               &data) == Success && data && count == 1 && format == 32)
            pid = static_cast<long>(*reinterpret_cast<unsigned long*>(data));
        if (data) XFree(data);
        return pid;
    }

    // Rows spread over the window, each compared pixel by pixel with the screen before the app.
    bool isPainted(Window window)
    {
        XWindowAttributes attributes{};
        if (!XGetWindowAttributes(m_display, window, &attributes) || attributes.map_state != IsViewable) return false;
        int x = 0, y = 0;
        Window child = 0;
        XTranslateCoordinates(m_display, window, m_root, 0, 0, &x, &y, &child);
        long differing = 0, sampled = 0;
        for (int i = 0; i < kSampleRows; ++i) {
            int row = (2 * i + 1) * attributes.height / (2 * kSampleRows);
            ImagePtr line(XGetImage(m_display, window, 0, row, attributes.width, 1, AllPlanes, ZPixmap));
            if (!line) return false;
            for (int column = 0; column < attributes.width; ++column) {
                int sx = x + column, sy = y + row;
                bool inside = m_before && sx >= 0 && sy >= 0 && sx < m_before->width && sy < m_before->height;
                unsigned long before = inside ? XGetPixel(m_before.get(), sx, sy) : 0;
                differing += XGetPixel(line.get(), column, 0) != before;
                ++sampled;
            }
        }
        return sampled > 0 && static_cast<double>(differing) >= kPaintedShare * static_cast<double>(sampled);
    }

    Display* m_display;
    Window m_root = 0;
    Atom m_pidAtom = 0;
    ImagePtr m_before;
};

double millisecondsBetween(Clock::time_point from, Clock::time_point to)
{
    return std::chrono::duration<double, std::milli>(to - from).count();
}

// Each iteration is one launch of the app in a fresh home; arg 1: a later launch (the launch
// screen), 0: the first launch (the guide).
void BM_ExecToFirstPaintedFrame(benchmark::State& state)
{
    ScreenWatch screen;
    if (!screen.isOpen()) return state.SkipWithError("no display: run under xvfb-run -a");
    std::vector<double> painted, mapped;
    for (auto _ : state) {
        AppHome home(state.range(0) == 1);
        screen.rememberScreen();
        Clock::time_point started, appeared;
        AppProcess app(home.path(), started);
        if (app.pid() <= 0) return state.SkipWithError("the app could not be started");
        auto frame = screen.waitForFirstFrame(app.pid(), appeared);
        if (!frame) return state.SkipWithError("the app painted no frame in its window");
        painted.push_back(millisecondsBetween(started, *frame));
        mapped.push_back(millisecondsBetween(started, appeared));
        state.SetIterationTime(painted.back() / 1000);
    }
    state.counters["p50_ms"] = benchgoal::percentile(painted, 0.5);
    state.counters["max_ms"] = benchgoal::percentile(painted, 1.0);
    state.counters["mapped_ms"] = benchgoal::percentile(mapped, 0.5);
    state.counters["goal_ms"] = kGoalMilliseconds;
}
BENCHMARK(BM_ExecToFirstPaintedFrame)->Arg(1)->Arg(0)->Iterations(10)->UseManualTime()->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
