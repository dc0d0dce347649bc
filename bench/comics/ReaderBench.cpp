// The chapter reader's speed and memory: a chapter opened until its first page is painted
// (with the image cache cold and warm), one frame of the strip painted while it scrolls
// (median and 99th percentile over many frames), and the peak memory of reading a chapter of
// 40 pages of 800 x 1200 pixels from top to bottom. The content server runs in the process, on
// a loopback port, with its pictures drawn before the measurements start.

#include "comics/LKComicDisplayController.h"
#include "comics/LKDisplayCell.h"
#include "data/KVBWebCache.h"
#include "data/LKHistoryManager.h"
#include "data/LKHttpRequest.h"
#include "data/LKImageURLCache.h"
#include "platform/foundation/GlobalQueue.h"
#include "platform/foundation/Log.h"
#include "platform/foundation/RunLoop.h"
#include "platform/foundation/Settings.h"
#include "platform/net/HttpClient.h"
#include "platform/render/FrameRenderer.h"
#include "platform/ui/Image.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/Window.h"
#include "tests/support/TempHome.h"
#include "tools/content-server/ContentServer.h"
#include "tools/content-server/JsonShapes.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cmath>
#include <fstream>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

namespace {

using contentserver::Catalogue;

constexpr int kLongChapterPages = 40;
constexpr double kIoTimeout = 30.0;
// A quick flick of the thumb: 1500 points a second, at 60 frames a second.
constexpr double kScrollStep = 25;
constexpr double kReadingStep = 300;
constexpr int kScrollFrames = 1000;

double percentile(std::vector<double> values, double fraction)
{
    if (values.empty()) return 0;
    std::sort(values.begin(), values.end());
    double rank = fraction * static_cast<double>(values.size() - 1);
    auto low = static_cast<std::size_t>(std::floor(rank));
    auto high = std::min(low + 1, values.size() - 1);
    return values[low] + (values[high] - values[low]) * (rank - static_cast<double>(low));
}

// Kilobytes of one line of /proc/self/status ("VmRSS", "VmHWM").
double statusKilobytes(const std::string& field)
{
    std::ifstream status("/proc/self/status");
    std::string line;
    while (std::getline(status, line)) {
        if (line.rfind(field + ":", 0) == 0) return std::stod(line.substr(field.size() + 1));
    }
    return 0;
}

// Starts the peak resident size afresh (Linux: writing 5 to clear_refs resets VmHWM).
void resetPeakMemory() { std::ofstream("/proc/self/clear_refs") << "5"; }

// The application as far as the reader needs it: a home of its own, the content server, a
// window whose navigation stack the reader is pushed on, and the painter's frame renderer.
class ReaderApp {
public:
    ReaderApp()
    {
        foundation::Log::setSink([](const std::string&) {});
        foundation::RunLoop::main().useManualClock();
        if (!m_server.start()) throw std::runtime_error("the content server did not start");
        foundation::Settings::shared().set(foundation::Settings::kServerBaseURL, m_server.baseURL());
        LKImageURLCache::resetStandardURLCache();
        m_window = std::make_shared<ui::Window>();
        m_navigation = std::make_shared<ui::NavigationController>(std::make_shared<ui::ViewController>());
        m_window->setRootViewController(m_navigation);
        m_window->makeKeyAndVisible();
        foundation::RunLoop::main().runPending();
        m_comic = &m_server.catalogue().comics().front();
        makeLongChapter();
    }

    ~ReaderApp()
    {
        close();
        m_window->setRootViewController(nullptr);
        foundation::GlobalQueue::shared().waitIdle();
        LKHistoryManager::resetShared();
        LKImageURLCache::resetStandardURLCache();
        foundation::RunLoop::main().reset();
    }

    // The detail record of the catalogue's first comic; its first chapter is the short one
    // the opening is timed on, and the long chapter is served in place of its second.
    std::shared_ptr<LKComicModel> detailRecord() const
    {
        auto json = contentserver::JsonShapes::comicDetail(*m_comic, m_server.baseURL());
        return LKComicModel::fromJSON(nlohmann::json::parse(json.dump()));
    }

    LKComicDisplayController& open(int order)
    {
        close();
        m_reader = std::make_shared<LKComicDisplayController>();
        m_reader->setOrder(std::to_string(order));
        m_reader->setDetailComicModel(detailRecord());
        m_navigation->pushViewController(m_reader, false);
        return *m_reader;
    }

    void close()
    {
        if (!m_reader) return;
        m_navigation->popViewController(false);
        m_reader.reset();
        settle();
    }

    // Serves the long chapter for every chapter request from now on (or stops doing so).
    void serveLongChapter(bool on)
    {
        if (on) {
            m_server.setFault("/api/mh/getCartoonChapter.php", contentserver::Fault{.replaceBody = m_longChapter.dump()});
        } else {
            m_server.clearFaults();
        }
    }

    bool firstPageShown() const
    {
        if (!m_reader) return false;
        auto cell = std::dynamic_pointer_cast<LKDisplayCell>(m_reader->tableView()->cellForRowAtIndexPath({0, 0}));
        if (!cell) return false;
        auto image = cell->iconImageView()->image();
        return image && image != m_placeholder && !m_reader->tableViewRowHeightDict().empty();
    }

    static bool busy()
    {
        return LKHttpRequest::shareDefault().pendingCount() > 0 || KVBWebCache::shareDefault().pendingCount() > 0 ||
               !foundation::GlobalQueue::shared().isIdle();
    }

    // Lets every request and download run to its end, and what they queued.
    static void settle()
    {
        for (int round = 0; round < 1000; ++round) {
            foundation::RunLoop::main().runUntil([] { return !busy(); }, kIoTimeout);
            if (!foundation::RunLoop::main().runPending() && !busy()) return;
        }
    }

    void waitForFirstPage()
    {
        foundation::RunLoop::main().runUntil([this] { return firstPageShown(); }, kIoTimeout);
    }

    void paint() { benchmark::DoNotOptimize(m_renderer.render(*m_window, 2.0)); }

    LKComicDisplayController& reader() { return *m_reader; }
    contentserver::ContentServer& server() { return m_server; }
    const std::vector<std::string>& longChapterPaths() const { return m_longChapterPaths; }

    // Asks the server for every page of the long chapter once, so that its drawing of the
    // pictures is not part of any measurement.
    void drawLongChapterOnServer()
    {
        net::HttpClient client;
        int answered = 0;
        for (const auto& path : m_longChapterPaths) {
            client.get(m_server.baseURL() + path, {}, [&](const net::HttpResult&) { ++answered; },
                       [&](const net::HttpError&) { ++answered; });
        }
        foundation::RunLoop::main().runUntil([&] { return answered == kLongChapterPages; }, kIoTimeout * 4);
    }

private:
    // 40 pages of 800 x 1200 pixels, taken from across the catalogue.
    void makeLongChapter()
    {
        m_longChapter = nlohmann::json::array();
        for (const auto& comic : m_server.catalogue().comics()) {
            for (const auto& chapter : comic.chapters) {
                for (const auto& page : chapter.pages) {
                    if (page.width != 800 || page.height != 1200 || m_longChapterPaths.size() == kLongChapterPages)
                        continue;
                    std::string path = Catalogue::pagePath(comic.id, chapter.number, page.page);
                    m_longChapterPaths.push_back(path);
                    m_longChapter.push_back({{"name", comic.name},
                                             {"title", chapter.title},
                                             {"icon", m_server.baseURL() + path},
                                             {"page", std::to_string(m_longChapterPaths.size())},
                                             {"number", std::to_string(chapter.number)}});
                }
            }
        }
        if (m_longChapterPaths.size() != kLongChapterPages) throw std::runtime_error("no 40 pages of 800 x 1200");
    }

    testsupport::TempHome m_home;
    contentserver::ContentServer m_server;
    std::shared_ptr<ui::Window> m_window;
    std::shared_ptr<ui::NavigationController> m_navigation;
    std::shared_ptr<LKComicDisplayController> m_reader;
    render::FrameRenderer m_renderer;
    const contentserver::Comic* m_comic = nullptr;
    nlohmann::json m_longChapter;
    std::vector<std::string> m_longChapterPaths;
    std::shared_ptr<ui::Image> m_placeholder = ui::Image::named(LKComicDisplayController::kPlaceholderName);
};

std::unique_ptr<ReaderApp>& appSlot()
{
    static std::unique_ptr<ReaderApp> instance;
    return instance;
}

// Made on first use and kept for every benchmark of the run; main lets it go at the end.
ReaderApp& app()
{
    if (!appSlot()) appSlot() = std::make_unique<ReaderApp>();
    return *appSlot();
}

// Chapter opened (the page list asked for and answered, the first page taken from the image
// cache or downloaded and decoded) until its first page is painted. Argument 0: the image
// cache emptied before each opening; 1: the chapter's pages cached.
void BM_ChapterOpenToFirstPagePainted(benchmark::State& state)
{
    auto& reader = app();
    bool warm = state.range(0) == 1;
    reader.serveLongChapter(false);
    // One opening first, so that the server has drawn the pages and the chapter's answer is
    // cached as JSON; the cold runs then empty the image cache before each opening.
    reader.open(1);
    reader.waitForFirstPage();
    reader.close();
    for (auto _ : state) {
        if (!warm) {
            state.PauseTiming();
            LKImageURLCache::standardURLCache()->removeAllImageCache();
            state.ResumeTiming();
        }
        reader.open(1);
        reader.waitForFirstPage();
        reader.paint();
        state.PauseTiming();
        if (!reader.firstPageShown()) state.SkipWithError("the first page never showed");
        reader.close();
        state.ResumeTiming();
    }
    state.SetLabel(warm ? "warm image cache" : "cold image cache");
}
BENCHMARK(BM_ChapterOpenToFirstPagePainted)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->UseRealTime();

// One frame of the strip while it scrolls through the long chapter at 1500 points a second:
// the offset moves, rows coming into view take their pages from the caches, and the window is
// painted. Each repetition is one frame, so the aggregates are over frames.
void BM_ReaderScrollFrame(benchmark::State& state)
{
    auto& reader = app();
    static bool prepared = false;
    static double offset = 0;
    if (!prepared) {
        prepared = true;
        reader.serveLongChapter(true);
        reader.drawLongChapterOnServer();
        auto& screen = reader.open(1);
        ReaderApp::settle();
        // Every page read once, so that frames find them in the image URL cache.
        auto& table = screen.tableView();
        for (double y = 0; y < table->contentSize().height; y += kReadingStep) {
            table->setContentOffset({0, y});
            ReaderApp::settle();
        }
        table->setContentOffset({0, 0});
        ReaderApp::settle();
    }
    auto& table = reader.reader().tableView();
    for (auto _ : state) {
        offset += kScrollStep;
        if (offset > table->maximumContentOffset().y) offset = 0;
        table->setContentOffset({0, offset});
        foundation::RunLoop::main().runPending();
        reader.paint();
    }
}
BENCHMARK(BM_ReaderScrollFrame)
    ->Iterations(1)
    ->Repetitions(kScrollFrames)
    ->ReportAggregatesOnly(true)
    ->ComputeStatistics("p99", [](const std::vector<double>& v) { return percentile(v, 0.99); })
    ->ComputeStatistics("max", [](const std::vector<double>& v) { return *std::max_element(v.begin(), v.end()); })
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();

// The resident memory of reading the long chapter from top to bottom with empty caches: pages
// downloaded, decoded, shown and painted on the way, 300 points a step.
void BM_PeakMemoryReadingLongChapter(benchmark::State& state)
{
    auto& reader = app();
    reader.close();
    reader.serveLongChapter(true);
    reader.drawLongChapterOnServer();
    for (auto _ : state) {
        state.PauseTiming();
        LKImageURLCache::standardURLCache()->removeAllImageCache();
        ReaderApp::settle();
        double baseline = statusKilobytes("VmRSS");
        resetPeakMemory();
        state.ResumeTiming();

        auto& screen = reader.open(1);
        ReaderApp::settle();
        auto& table = screen.tableView();
        double sampledPeak = statusKilobytes("VmRSS");
        for (double y = 0; y <= table->maximumContentOffset().y + kReadingStep; y += kReadingStep) {
            table->setContentOffset({0, std::min(y, table->maximumContentOffset().y)});
            ReaderApp::settle();
            reader.paint();
            sampledPeak = std::max(sampledPeak, statusKilobytes("VmRSS"));
        }

        state.PauseTiming();
        double peak = std::max(statusKilobytes("VmHWM"), sampledPeak);
        state.counters["pages_read"] = static_cast<double>(screen.tableViewRowHeightDict().size());
        state.counters["baseline_MiB"] = baseline / 1024;
        state.counters["peak_MiB"] = peak / 1024;
        state.counters["growth_MiB"] = (peak - baseline) / 1024;
        state.counters["decoded_held_MiB"] =
            static_cast<double>(screen.decodedPages().totalBytes()) / (1024.0 * 1024.0);
        reader.close();
        state.ResumeTiming();
    }
}
BENCHMARK(BM_PeakMemoryReadingLongChapter)->Iterations(1)->Unit(benchmark::kMillisecond)->UseRealTime();

} // namespace

int main(int argc, char** argv)
{
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    benchmark::RunSpecifiedBenchmarks();
    appSlot().reset();
    benchmark::Shutdown();
    return 0;
}
