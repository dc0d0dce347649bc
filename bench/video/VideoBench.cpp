// The video player's costs: one decoded frame drawn into the view and painted with the window,
// as a fraction of the clip's frame interval; the CPU the playing player takes, against the floor
// of decoding the same clip and scaling it to the shown size with libavcodec and libswscale alone;
// and the CPU a paused player takes.
#include "bench/support/GoalFigures.h"
#include "bench/video/VideoFloor.h"
#include "platform/foundation/RunLoop.h"
#include "platform/kit/VideoPlayerView.h"
#include "platform/render/FrameRenderer.h"
#include "platform/render/WindowHost.h"
#include "platform/ui/Window.h"
#include "tools/content-server/Catalogue.h"
#include "tools/content-server/ContentServer.h"
#include "tools/content-server/VideoClips.h"

#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <memory>
#include <vector>

namespace {

using contentserver::VideoClips;

constexpr double kFrameInterval = 1.0 / 24; // the clips' frame rate
constexpr double kWaitLimit = 15.0;

double processSeconds()
{
    timespec now{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &now);
    return static_cast<double>(now.tv_sec) + static_cast<double>(now.tv_nsec) * 1e-9;
}

// The address of the first clip, as a game video of the content server. The player opens web
// addresses only; serving the clip's bytes once over loopback is a small part of playing it.
std::string firstClipURL(const contentserver::ContentServer& server)
{
    for (const auto& video : server.catalogue().gameVideos()) {
        if (VideoClips::clipForGameVideo(video.id) == 0)
            return server.baseURL() + contentserver::Catalogue::gameVideoPath(video.id);
    }
    return {};
}

// A phone-sized window with the player at the width of the screen, playing the first clip.
struct PlayerScreen {
    contentserver::ContentServer server;
    std::shared_ptr<ui::Window> window = std::make_shared<ui::Window>();
    std::shared_ptr<kit::VideoPlayerView> player = std::make_shared<kit::VideoPlayerView>();
    bool playing = false;

    PlayerScreen()
    {
        foundation::RunLoop::main().useSteadyClock();
        window->makeKeyAndVisible();
        player->setFrame({0, 64, 375, 375 * 0.5625});
        window->addSubview(player);
        VideoClips clips(VideoClips::defaultDirectory());
        std::string url = server.start() && clips.bytes(0) ? firstClipURL(server) : std::string();
        if (url.empty()) return;
        player->setVideoURL(url);
        player->autoPlayTheVideo();
        playing = foundation::RunLoop::main().runUntil([this] { return player->framesDrawn() > 3; }, kWaitLimit);
    }
    ~PlayerScreen() { player->removeFromSuperview(); }
};

// Each round waits for mpv's next frame (not timed), then times drawing it into the view's pixels
// and painting the window.
void BM_FrameDecodedToPainted(benchmark::State& state)
{
    PlayerScreen screen;
    if (!screen.playing) return state.SkipWithError("the clip does not play (no ffmpeg, libmpv or content server)");
    render::FrameRenderer renderer;
    const kit::MpvPlayer* player = screen.player->player();
    double total = 0;
    for (auto _ : state) {
        state.PauseTiming();
        long drawn = screen.player->framesDrawn();
        foundation::RunLoop::main().runUntil(
            [&] { return screen.player->framesDrawn() > drawn || player->state().ended; }, kWaitLimit);
        if (player->state().ended) screen.player->seekToTime(0);
        state.ResumeTiming();
        // The newest frame drawn again: the same conversion into the view's pixels as a new one.
        double start = processSeconds();
        auto image = const_cast<kit::MpvPlayer*>(player)->renderFrame(750, 422, 2.0);
        screen.player->pictureView()->setImage(image);
        benchmark::DoNotOptimize(renderer.render(*screen.window, 2.0));
        total += processSeconds() - start;
    }
    state.counters["ratio_of_frame_interval"] = total / static_cast<double>(state.iterations()) / kFrameInterval;
}
BENCHMARK(BM_FrameDecodedToPainted)->Iterations(48)->Unit(benchmark::kMillisecond);

// How often the process's threads were put on a CPU since they started (Linux's scheduler
// statistics), summed over all of them: each wake-up of a thread counts one.
long threadRuns()
{
    long runs = 0;
    std::error_code error;
    for (const auto& task : std::filesystem::directory_iterator("/proc/self/task", error)) {
        std::ifstream stats(task.path() / "schedstat");
        long onCpu = 0, waiting = 0, slices = 0;
        if (stats >> onCpu >> waiting >> slices) runs += slices;
    }
    return runs;
}

double wallSeconds()
{
    timespec now{};
    clock_gettime(CLOCK_MONOTONIC, &now);
    return static_cast<double>(now.tv_sec) + static_cast<double>(now.tv_nsec) * 1e-9;
}

// The app's main loop as it idles: the window host on the desktop, asleep until input, a posted
// task or a timer and painting a frame only when the view tree changed; without a display, the
// run loop alone, asleep in the same way. (SDL's offscreen driver is no stand-in: it has no wait
// of its own and polls for events every millisecond.)
class IdleHost {
public:
    explicit IdleHost(ui::Window& window)
    {
        if (!std::getenv("DISPLAY") && !std::getenv("WAYLAND_DISPLAY")) return;
        m_host = std::make_unique<render::WindowHost>(window);
        if (!m_host->open()) m_host.reset();
    }

    const char* name() const { return m_host ? "window host" : "run loop, no display"; }

    void idleFor(double seconds)
    {
        double end = wallSeconds() + seconds;
        for (double left = seconds; left > 0; left = end - wallSeconds()) {
            if (m_host) {
                m_host->runOnce(left);
            } else {
                foundation::RunLoop::main().runOnce(left);
            }
        }
    }

    std::uint64_t framesPainted() const { return m_host ? m_host->framesPresented() : 0; }

private:
    std::unique_ptr<render::WindowHost> m_host;
};

// What the whole process spends per wall second while the player is paused in the app's main
// loop: CPU seconds, thread wake-ups (mpv's threads included) and frames painted.
void BM_PausedPlayerIdleCpu(benchmark::State& state)
{
    PlayerScreen screen;
    if (!screen.playing) return state.SkipWithError("the clip does not play (no ffmpeg, libmpv or content server)");
    IdleHost host(*screen.window);
    screen.player->pause();
    foundation::RunLoop::main().runUntil([&] { return !screen.player->isPlaying(); }, kWaitLimit);
    // Frames already on their way when the pause landed, and the control bar's hiding.
    host.idleFor(kit::VideoPlayerView::kControlBarHideDelay + 0.5);
    double cpu = 0, wall = 0;
    long runs = 0;
    std::uint64_t frames = 0;
    for (auto _ : state) {
        double cpuStart = processSeconds(), wallStart = wallSeconds();
        long runsStart = threadRuns();
        std::uint64_t framesStart = host.framesPainted();
        host.idleFor(1.0);
        frames += host.framesPainted() - framesStart;
        runs += threadRuns() - runsStart;
        cpu += processSeconds() - cpuStart;
        wall += wallSeconds() - wallStart;
    }
    state.counters["cpu_per_wall_second"] = wall > 0 ? cpu / wall : 0;
    state.counters["thread_wakeups_per_second"] = wall > 0 ? static_cast<double>(runs) / wall : 0;
    state.counters["frames_painted_per_second"] = wall > 0 ? static_cast<double>(frames) / wall : 0;
    state.SetLabel(host.name());
}
BENCHMARK(BM_PausedPlayerIdleCpu)->Iterations(3)->Unit(benchmark::kMillisecond);

double threadSeconds()
{
    timespec now{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
    return static_cast<double>(now.tv_sec) + static_cast<double>(now.tv_nsec) * 1e-9;
}

// The share of a core the whole process takes while the player plays in the app's main loop,
// beside the floor's share for the same clip at the same shown size, round by round and each
// first in turns. The player plays from the clip's start in each of its rounds and is paused
// during the floor's.
void BM_PlayingCpuAgainstFloor(benchmark::State& state)
{
    constexpr double kSettle = 0.3;
    constexpr double kMeasured = 2.0;
    PlayerScreen screen;
    if (!screen.playing) return state.SkipWithError("the clip does not play (no ffmpeg, libmpv or content server)");
    IdleHost host(*screen.window);
    ui::Rect shown = screen.player->bounds();
    constexpr double kScale = 2.0;
    benchgoal::VideoFloor floor(VideoClips(VideoClips::defaultDirectory()).pathOf(0).string(),
                                static_cast<int>(std::lround(shown.width() * kScale)),
                                static_cast<int>(std::lround(shown.height() * kScale)));
    floor.run();
    std::vector<double> apps, floors;
    for (auto _ : state) {
        benchgoal::alternate(
            apps.size(),
            [&] {
                screen.player->seekToTime(0);
                screen.player->play();
                host.idleFor(kSettle);
                double cpu = processSeconds(), wall = wallSeconds();
                host.idleFor(kMeasured);
                apps.push_back((processSeconds() - cpu) / (wallSeconds() - wall));
                screen.player->pause();
                foundation::RunLoop::main().runUntil([&] { return !screen.player->isPlaying(); }, kWaitLimit);
            },
            [&] {
                double cpu = threadSeconds();
                if (floor.run() == 0 || floor.seconds() <= 0) state.SkipWithError("the floor decoded nothing");
                floors.push_back((threadSeconds() - cpu) / std::max(floor.seconds(), 1e-9));
            });
    }
    double app = benchgoal::percentile(apps, 0.5), floorShare = benchgoal::percentile(floors, 0.5);
    state.counters["app_cpu_share"] = app;
    state.counters["floor_cpu_share"] = floorShare;
    state.counters["ratio"] = floorShare > 0 ? app / floorShare : 0;
    state.counters["shown_width"] = std::lround(shown.width() * kScale);
    state.counters["shown_height"] = std::lround(shown.height() * kScale);
    state.SetLabel(host.name());
}
BENCHMARK(BM_PlayingCpuAgainstFloor)->Iterations(4)->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
