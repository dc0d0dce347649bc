// The chapter reader against the machine's floor, each figure beside its floor measured in the
// same process and interleaved round by round, in turns:
//   - a chapter opened until its first page is painted, with the image cache warm (floor: the
//     chapter's GET that the reader makes on every opening, with plain libcurl on a kept-alive
//     connection, its parse, and the cached first page decoded with TurboJPEG) and cold (floor: the
//     chapter's and the first page's GETs, the parse and the decode). The floor downloads and
//     decodes into buffers it keeps, so that it pays no page faults for the reader's setting that
//     maps every large block afresh. The goal is at most twice the floor plus one full-window blit;
//   - one frame of the strip while it scrolls at 1500 points a second, the clock advanced a
//     frame at a time; the goal is a 99th percentile of at most four blits.
// Run with --pages=N (and no benchmark) it reads a chapter of N pages from top to bottom and
// prints the resident size after it, so that bench/run measures 20, 200 and 400 pages each in a
// process of its own. Pages come from the content server at LUMEKO_BENCH_SERVER (bench/run starts
// one in another process) or, without it, from one started here.

#include "bench/support/GoalFigures.h"
#include "bench/support/KeptJpegDecoder.h"
#include "bench/support/PlainFetcher.h"
#include "comics/LKComicDisplayController.h"
#include "comics/LKDisplayCell.h"
#include "data/KVBWebCache.h"
#include "data/LKHistoryManager.h"
#include "data/LKHttpRequest.h"
#include "data/LKImageURLCache.h"
#include "frame/LKSettingKeys.h"
#include "platform/foundation/GlobalQueue.h"
#include "platform/foundation/Log.h"
#include "platform/foundation/RunLoop.h"
#include "platform/foundation/Settings.h"
#include "platform/foundation/TextUtil.h"
#include "platform/render/FrameRenderer.h"
#include "platform/ui/Image.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/Window.h"
#include "tests/support/ServerAddress.h"
#include "tests/support/TestEnvironment.h"
#include "tools/content-server/CatalogueGenerator.h"
#include "tools/content-server/ContentServer.h"
#include "tools/content-server/JsonShapes.h"

#include <benchmark/benchmark.h>
#include <httplib.h>

#include <cstdio>
#include <cstring>
#include <memory>
#include <mutex>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

namespace {

using benchgoal::timed;
using contentserver::Catalogue;

constexpr double kIoTimeout = 30.0;
constexpr double kFrame = 1.0 / 60;
// A quick flick of the thumb: 1500 points a second, at 60 frames a second.
constexpr double kScrollStep = 25;
constexpr double kReadingStep = 300;
constexpr int kScrollFrames = 1000;
constexpr int kScrollChapterPages = 40;
constexpr const char* kChapterPath = "/api/mh/getCartoonChapter.php";

// Answers chapter requests with a chapter of our choosing, whose pages live on the content
// server; the reader is pointed here for the long chapters.
class ChapterServer {
public:
    ChapterServer()
    {
        m_server.Get(kChapterPath, [this](const httplib::Request&, httplib::Response& response) {
            std::lock_guard lock(m_mutex);
            response.set_content(m_body, "text/html");
        });
        m_port = m_server.bind_to_any_port("127.0.0.1");
        m_thread = std::thread([this] { m_server.listen_after_bind(); });
        while (!m_server.is_running()) std::this_thread::yield();
    }
    ~ChapterServer()
    {
        m_server.stop();
        m_thread.join();
    }
    void setChapter(std::string body)
    {
        std::lock_guard lock(m_mutex);
        m_body = std::move(body);
    }
    std::string baseURL() const { return "http://127.0.0.1:" + std::to_string(m_port); }

private:
    httplib::Server m_server;
    std::thread m_thread;
    std::mutex m_mutex;
    std::string m_body;
    int m_port = 0;
};

// The application as far as the reader needs it: a home of its own, the content server (in
// another process when one is given), a window whose navigation stack the reader is pushed on,
// and the painter's frame renderer.
class ReaderApp {
public:
    ReaderApp()
    {
        foundation::Log::setSink([](const std::string&) {});
        m_serverURL = benchgoal::externalServer();
        if (m_serverURL.empty()) {
            m_ownServer = std::make_unique<contentserver::ContentServer>();
            if (!m_ownServer->start()) throw std::runtime_error("the content server did not start");
            m_serverURL = m_ownServer->baseURL();
            m_catalogue = m_ownServer->catalogue();
        } else {
            m_catalogue = contentserver::CatalogueGenerator::generate(1);
        }
        pointAt(m_serverURL);
        m_window = std::make_shared<ui::Window>();
        m_navigation = std::make_shared<ui::NavigationController>(std::make_shared<ui::ViewController>());
        m_window->setRootViewController(m_navigation);
        m_window->makeKeyAndVisible();
        foundation::RunLoop::main().runPending();
        m_comic = &m_catalogue.comics().front();
    }

    ~ReaderApp()
    {
        close();
        m_window->setRootViewController(nullptr);
    }

    static void pointAt(const std::string& url)
    {
        testsupport::pointAtServer(url);
    }

    // The detail record of the catalogue's first comic; its first chapter is the one the
    // opening is timed on.
    std::shared_ptr<LKComicModel> detailRecord() const
    {
        auto json = contentserver::JsonShapes::comicDetail(*m_comic, m_serverURL);
        return LKComicModel::fromJSON(nlohmann::json::parse(json.dump()));
    }

    const std::string& serverURL() const { return m_serverURL; }
    const contentserver::Comic& comic() const { return *m_comic; }

    // The chapter request the reader makes for the first chapter, as a plain URL.
    std::string firstChapterURL() const
    {
        return m_serverURL + foundation::fillTemplate(LKComicDisplayController::kChapterURLTemplate,
                                                      {{"ComicId", std::to_string(m_comic->id)},
                                                       {"ChapterNumber", std::to_string(m_comic->chapters.front().number)}});
    }
    std::string firstPageURL() const
    {
        return m_serverURL + Catalogue::pagePath(m_comic->id, m_comic->chapters.front().number, 1);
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

    // Serves a chapter of `count` pages of 800 x 1200 pixels from across the catalogue, each
    // under an address of its own, for every chapter request from now on.
    void serveLongChapter(int count)
    {
        std::vector<std::string> paths;
        for (const auto& comic : m_catalogue.comics()) {
            for (const auto& chapter : comic.chapters) {
                for (const auto& page : chapter.pages) {
                    if (page.width == 800 && page.height == 1200)
                        paths.push_back(Catalogue::pagePath(comic.id, chapter.number, page.page));
                }
            }
        }
        if (paths.empty()) throw std::runtime_error("no pages of 800 x 1200");
        auto chapter = nlohmann::json::array();
        for (int i = 0; i < count; ++i) {
            // The server ignores the query; the app sees a page of its own.
            std::string icon = m_serverURL + paths[static_cast<std::size_t>(i) % paths.size()] + "?copy=" +
                               std::to_string(i / static_cast<int>(paths.size()));
            chapter.push_back({{"name", "长篇"},
                               {"title", "第1话"},
                               {"icon", icon},
                               {"page", std::to_string(i + 1)},
                               {"number", "1"}});
        }
        m_chapters.setChapter(chapter.dump());
        pointAt(m_chapters.baseURL());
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

    // Reads the open chapter from top to bottom, a step at a time, painting on the way.
    void readToTheEnd()
    {
        auto& table = m_reader->tableView();
        for (double y = 0; y <= table->maximumContentOffset().y + kReadingStep; y += kReadingStep) {
            table->setContentOffset({0, std::min(y, table->maximumContentOffset().y)});
            settle();
            paint();
        }
    }

private:
    testsupport::TestEnvironment m_environment;
    std::unique_ptr<contentserver::ContentServer> m_ownServer;
    std::string m_serverURL;
    Catalogue m_catalogue;
    ChapterServer m_chapters;
    std::shared_ptr<ui::Window> m_window;
    std::shared_ptr<ui::NavigationController> m_navigation;
    std::shared_ptr<LKComicDisplayController> m_reader;
    render::FrameRenderer m_renderer;
    const contentserver::Comic* m_comic = nullptr;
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
// cache or downloaded and decoded) until its first page is painted, beside its floor and a
// blit. Argument 0: the image cache emptied before each opening; 1: the chapter's pages cached.
void BM_ChapterOpenToFirstPagePainted(benchmark::State& state)
{
    auto& reader = app();
    bool warm = state.range(0) == 1;
    ReaderApp::pointAt(reader.serverURL());
    // One opening first, so that the server has drawn the pages and the chapter's answer is
    // cached as JSON; the cold runs then empty the image cache before each opening.
    reader.open(1);
    reader.waitForFirstPage();
    reader.close();
    benchgoal::PlainFetcher fetcher;
    benchgoal::KeptJpegDecoder decoder;
    const std::string pageBytes = fetcher.get(reader.firstPageURL());
    auto floorRound = [&] {
        nlohmann::json chapter = nlohmann::json::parse(fetcher.get(reader.firstChapterURL()));
        benchmark::DoNotOptimize(chapter);
        bool decoded = decoder.decode(warm ? std::string_view(pageBytes) : fetcher.get(reader.firstPageURL()));
        benchmark::DoNotOptimize(decoder.pixels());
        if (!decoded || !chapter.is_array() || chapter.empty()) throw std::runtime_error("the floor read no page");
    };
    // The floor's buffers grow to their size before the first round, as the app's caches did.
    floorRound();
    benchgoal::WindowBlit blit;
    std::vector<double> apps, floors, blits;
    for (auto _ : state) {
        if (!warm) LKImageURLCache::standardURLCache()->removeAllImageCache();
        double app = 0;
        benchgoal::alternate(
            apps.size(),
            [&] {
                app = timed([&] {
                    reader.open(1);
                    reader.waitForFirstPage();
                    reader.paint();
                });
                if (!reader.firstPageShown()) state.SkipWithError("the first page never showed");
                reader.close();
            },
            [&] { floors.push_back(timed(floorRound)); });
        apps.push_back(app);
        blits.push_back(blit.run());
        state.SetIterationTime(app / 1000);
    }
    benchgoal::reportOpening(state, apps, floors, blits);
    state.SetLabel(warm ? "warm image cache" : "cold image cache");
}
BENCHMARK(BM_ChapterOpenToFirstPagePainted)
    ->Arg(1)
    ->Arg(0)
    ->Iterations(30)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);

// Frames of the strip while it scrolls through a chapter of 40 pages at 1500 points a second:
// the offset moves, the clock advances a frame, rows coming into view take their pages, and the
// window is painted; a full-window blit is timed beside every frame, before or after it in turns.
void BM_ReaderScrollFrame(benchmark::State& state)
{
    auto& reader = app();
    reader.serveLongChapter(kScrollChapterPages);
    auto& screen = reader.open(1);
    ReaderApp::settle();
    // Every page read once, so that frames find them in the caches.
    reader.readToTheEnd();
    auto& table = screen.tableView();
    table->setContentOffset({0, 0});
    ReaderApp::settle();
    benchgoal::WindowBlit blit;
    std::vector<double> frames, blits;
    double offset = 0;
    for (auto _ : state) {
        for (int i = 0; i < kScrollFrames; ++i) {
            offset += kScrollStep;
            if (offset > table->maximumContentOffset().y) offset = 0;
            benchgoal::alternate(
                frames.size(),
                [&] {
                    frames.push_back(timed([&] {
                        table->setContentOffset({0, offset});
                        foundation::RunLoop::main().advance(kFrame);
                        reader.paint();
                    }));
                },
                [&] { blits.push_back(blit.run()); });
        }
    }
    benchgoal::reportFrames(state, frames, blits, 4);
    reader.close();
    ReaderApp::pointAt(reader.serverURL());
}
BENCHMARK(BM_ReaderScrollFrame)->Iterations(1)->Unit(benchmark::kMillisecond);

// Reads a chapter of `pages` pages and prints the resident size after it, in MiB.
int measureMemory(int pages)
{
    auto& reader = app();
    reader.serveLongChapter(pages);
    reader.open(1);
    ReaderApp::settle();
    reader.readToTheEnd();
    reader.close();
    std::printf("{\"pages\": %d, \"rss_mib\": %.1f, \"peak_mib\": %.1f}\n", pages,
                benchgoal::statusKilobytes("VmRSS") / 1024, benchgoal::statusKilobytes("VmHWM") / 1024);
    return 0;
}

} // namespace

int main(int argc, char** argv)
{
    int result = 0;
    if (argc == 2 && std::strncmp(argv[1], "--pages=", 8) == 0) {
        result = measureMemory(std::atoi(argv[1] + 8));
    } else {
        benchmark::Initialize(&argc, argv);
        if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
        benchmark::RunSpecifiedBenchmarks();
        benchmark::Shutdown();
    }
    appSlot().reset();
    return result;
}
