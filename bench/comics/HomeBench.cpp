// The home screen against the machine's floor:
//   - one frame of the home grid while it scrolls at 1500 points a second, the clock advanced a
//     frame at a time so that the banner and its timer run as in life, beside a full-window blit
//     timed before or after every frame in turns; the goal is a 99th percentile of at most six blits.
// Run with --idle-seconds=N (and no benchmark) it shows the home tab in a desktop window (bench/run
// gives it a virtual display) on the real clock, touches nothing for N seconds, and prints the
// frames the window host drew and the share of a core the process used.

#include "bench/support/GoalFigures.h"
#include "comics/LKBannerView.h"
#include "comics/LKHomeContentController.h"
#include "comics/LKHomeViewController.h"
#include "data/LKHttpRequest.h"
#include "frame/LKSettingKeys.h"
#include "platform/foundation/GlobalQueue.h"
#include "platform/foundation/Log.h"
#include "platform/foundation/RunLoop.h"
#include "platform/foundation/Settings.h"
#include "platform/kit/Carousel.h"
#include "platform/render/FrameRenderer.h"
#include "platform/render/WindowHost.h"
#include "platform/ui/CollectionView.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/TabBarController.h"
#include "platform/ui/Window.h"
#include "tests/support/ServerAddress.h"
#include "tests/support/TestEnvironment.h"
#include "tools/content-server/ContentServer.h"

#include <benchmark/benchmark.h>

#include <sys/resource.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

namespace {

using benchgoal::timed;

constexpr double kIoTimeout = 30.0;
constexpr double kFrame = 1.0 / 60;
constexpr double kScrollStep = 25;
constexpr int kScrollFrames = 1000;

// The home tab as the app shows it: the root screen on its navigation stack inside a tab bar, in
// a key window, in a home of its own, against the content server.
class HomeApp {
public:
    explicit HomeApp(bool manualClock)
    {
        foundation::Log::setSink([](const std::string&) {});
        // The environment starts on the manual clock; the real one is for the timed runs.
        if (!manualClock) foundation::RunLoop::main().useSteadyClock();
        std::string url = benchgoal::externalServer();
        if (url.empty()) {
            m_ownServer = std::make_unique<contentserver::ContentServer>();
            if (!m_ownServer->start()) throw std::runtime_error("the content server did not start");
            url = m_ownServer->baseURL();
        }
        testsupport::pointAtServer(url);
        m_root = std::make_shared<LKHomeViewController>();
        auto navigation = std::make_shared<ui::NavigationController>(m_root);
        navigation->tabBarItem().setTitle("首页");
        auto other = std::make_shared<ui::NavigationController>(std::make_shared<ui::ViewController>());
        other->tabBarItem().setTitle("书架");
        m_tabs = std::make_shared<ui::TabBarController>();
        m_tabs->addChildViewController(navigation);
        m_tabs->addChildViewController(other);
        m_window = std::make_shared<ui::Window>();
        m_window->setRootViewController(m_tabs);
        m_window->makeKeyAndVisible();
    }

    ~HomeApp()
    {
        m_window->setRootViewController(nullptr);
    }

    bool loaded() const { return m_root->HomeContent() && m_root->isChild(m_root->HomeContent().get()); }

    void waitForHomePage()
    {
        if (!foundation::RunLoop::main().runUntil([this] { return loaded(); }, kIoTimeout))
            throw std::runtime_error("the home page never came");
        foundation::GlobalQueue::shared().waitIdle();
        foundation::RunLoop::main().runPending();
        m_window->layoutIfNeeded();
    }

    ui::CollectionView& grid() const { return *m_root->HomeContent()->collectionView(); }
    ui::Window& window() { return *m_window; }

private:
    testsupport::TestEnvironment m_environment;
    std::unique_ptr<contentserver::ContentServer> m_ownServer;
    std::shared_ptr<LKHomeViewController> m_root;
    std::shared_ptr<ui::TabBarController> m_tabs;
    std::shared_ptr<ui::Window> m_window;
};

void BM_HomeScrollFrame(benchmark::State& state)
{
    HomeApp home(true);
    home.waitForHomePage();
    render::FrameRenderer renderer;
    // The covers come in while the first frames are painted.
    for (int i = 0; i < 120; ++i) {
        foundation::RunLoop::main().advance(kFrame);
        foundation::RunLoop::main().runUntil([] { return LKHttpRequest::shareDefault().pendingCount() == 0; }, 1.0);
        renderer.render(home.window(), 2.0);
    }
    auto& grid = home.grid();
    benchgoal::WindowBlit blit;
    std::vector<double> frames, blits;
    double offset = grid.contentOffset().y, top = offset, step = kScrollStep;
    for (auto _ : state) {
        for (int i = 0; i < kScrollFrames; ++i) {
            offset += step;
            if (offset > grid.maximumContentOffset().y || offset < top) {
                step = -step;
                offset += 2 * step;
            }
            benchgoal::alternate(
                frames.size(),
                [&] {
                    frames.push_back(timed([&] {
                        grid.setContentOffset({0, offset});
                        foundation::RunLoop::main().advance(kFrame);
                        home.window().layoutIfNeeded();
                        benchmark::DoNotOptimize(renderer.render(home.window(), 2.0));
                    }));
                },
                [&] { blits.push_back(blit.run()); });
        }
    }
    benchgoal::reportFrames(state, frames, blits, 6);
}
BENCHMARK(BM_HomeScrollFrame)->Iterations(1)->Unit(benchmark::kMillisecond);

double cpuSeconds()
{
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    auto seconds = [](const timeval& t) { return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_usec) / 1e6; };
    return seconds(usage.ru_utime) + seconds(usage.ru_stime);
}

double now()
{
    return std::chrono::duration<double>(std::chrono::steady_clock::now().time_since_epoch()).count();
}

const ui::View* findBanner(const ui::View& view)
{
    if (dynamic_cast<const LKBannerView*>(&view)) return &view;
    for (const auto& sub : view.subviews()) {
        if (const ui::View* found = findBanner(*sub)) return found;
    }
    return nullptr;
}

// The window host's pixels per point.
constexpr double kHostScale = 2.0;

// The home tab in a desktop window with nothing touched for `seconds`.
int measureIdle(double seconds)
{
    HomeApp home(false);
    render::WindowHost host(home.window());
    if (!host.open()) {
        std::fprintf(stderr, "%s\n", host.error().c_str());
        return 1;
    }
    double until = now() + kIoTimeout;
    while (!home.loaded() && now() < until) host.runOnce(0.05);
    // Covers and the banner's pictures arrive; the first frames show them.
    for (double settleUntil = now() + 2.0; now() < settleUntil;) host.runOnce(0.05);

    std::uint64_t frames = host.framesPresented();
    double cpu = cpuSeconds(), start = now();
    std::uint64_t largest = 0;
    while (now() - start < seconds) {
        std::uint64_t before = host.framesPresented();
        host.runOnce(0.1);
        if (host.framesPresented() != before) largest = std::max(largest, host.lastFramePixels());
    }
    double elapsed = now() - start;
    frames = host.framesPresented() - frames;
    cpu = cpuSeconds() - cpu;
    // Each move of the banner may take a frame for each 60th of a second it runs, and two more.
    double moves = std::floor(elapsed / LKBannerView::kBannerInterval) + 1;
    double moveFrames = moves * (std::ceil((kit::Carousel::kScrollDuration + kit::Carousel::kSettleDuration) * 60) + 2);
    // The share of the window the largest frame painted, against the banner's share.
    ui::Size size = home.window().bounds().size;
    double windowPixels = size.width * size.height * kHostScale * kHostScale;
    const ui::View* banner = findBanner(home.window());
    ui::Rect bannerRect = banner ? banner->convertRectTo(banner->bounds(), nullptr) : ui::Rect{};
    std::printf("{\"seconds\": %.1f, \"frames\": %llu, \"frames_per_second\": %.2f, \"cpu_percent\": %.2f, "
                "\"banner_move_frames\": %.0f, \"largest_frame_share\": %.4f, \"banner_share\": %.4f}\n",
                elapsed, static_cast<unsigned long long>(frames), static_cast<double>(frames) / elapsed,
                100 * cpu / elapsed, moveFrames, static_cast<double>(largest) / windowPixels,
                bannerRect.width() * bannerRect.height() * kHostScale * kHostScale / windowPixels);
    return 0;
}

} // namespace

int main(int argc, char** argv)
{
    if (argc == 2 && std::strncmp(argv[1], "--idle-seconds=", 15) == 0) return measureIdle(std::atof(argv[1] + 15));
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
