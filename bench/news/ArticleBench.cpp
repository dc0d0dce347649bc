// The article page against the machine's floor, each figure beside its floor in the same
// process, round by round and each first in turns:
//   - from the tap on a headline to the article laid out with its pictures and painted, with the
//     URL cache emptied before each; the floor fetches the same bytes with plain libcurl, decodes
//     the pictures with TurboJPEG, lays the page out once with litehtml and paints the viewport
//     once, into buffers it keeps. The goal is at most twice the floor plus one full-window blit;
//   - one frame painted while the article scrolls down and up again, beside a full-window blit;
//     the goal is a 99th percentile of at most four blits.
// The article comes from the content server at LUMEKO_BENCH_SERVER and its article host at
// LUMEKO_BENCH_ARTICLE_HOST (bench/run starts one in another process) or, without them, from one
// started here.

#include "bench/news/ArticleFloor.h"
#include "bench/support/GoalFigures.h"
#include "news/LKHeadLineModel.h"
#include "news/LKHeadLineNewsController.h"
#include "news/LKNewsSettingKeys.h"
#include "platform/foundation/GlobalQueue.h"
#include "platform/foundation/Log.h"
#include "platform/foundation/RunLoop.h"
#include "platform/foundation/Settings.h"
#include "platform/net/HttpClient.h"
#include "platform/net/URLCache.h"
#include "platform/render/FrameRenderer.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/Window.h"
#include "tests/support/ServerAddress.h"
#include "tests/support/TestEnvironment.h"
#include "tools/content-server/CatalogueGenerator.h"
#include "tools/content-server/ContentServer.h"
#include "tools/content-server/JsonShapes.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

namespace {

constexpr double kIoTimeout = 30.0;
// A steady thumb: 600 points a second at 60 frames a second.
constexpr double kScrollStep = 10;
constexpr int kScrollFrames = 600;
constexpr int kTapRounds = 20;
constexpr int kArticleWidth = 375;
// The screen below the navigation bar.
constexpr int kViewportHeight = 603;
constexpr double kScale = 2.0;

using benchgoal::timed;

// The application as far as an article needs it: a home of its own, the content server (in
// another process when one is given), a window with a navigation stack to push the article on,
// and the painter's frame renderer.
class ArticleApp {
public:
    ArticleApp()
    {
        foundation::Log::setSink([](const std::string&) {});
        std::string serverURL = benchgoal::externalServer();
        m_articleHost = benchgoal::externalArticleHost();
        if (serverURL.empty() || m_articleHost.empty()) {
            m_ownServer = std::make_unique<contentserver::ContentServer>();
            if (!m_ownServer->start()) throw std::runtime_error("the content server did not start");
            serverURL = m_ownServer->baseURL();
            m_articleHost = m_ownServer->articleHost();
            m_catalogue = m_ownServer->catalogue();
        } else {
            m_catalogue = contentserver::CatalogueGenerator::generate(1);
        }
        m_serverURL = serverURL;
        testsupport::pointAtServer(m_serverURL);
        foundation::Settings::shared().set(LKNewsSettingKeys::kArticleHost, m_articleHost);
        m_window = std::make_shared<ui::Window>();
        m_navigation = std::make_shared<ui::NavigationController>(std::make_shared<ui::ViewController>());
        m_window->setRootViewController(m_navigation);
        m_window->makeKeyAndVisible();
        foundation::RunLoop::main().runPending();
        m_headline = &m_catalogue.headlines().front();
    }

    ~ArticleApp()
    {
        close();
        m_window->setRootViewController(nullptr);
    }

    std::shared_ptr<LKHeadLineModel> record() const
    {
        auto json = contentserver::JsonShapes::headline(*m_headline, m_serverURL);
        return LKHeadLineModel::fromJSON(nlohmann::json::parse(json.dump()));
    }

    std::string articleURL() const
    {
        return LKHeadLineNewsController::articleURL(m_articleHost, std::to_string(m_headline->id));
    }

    // What a tap on the headline's row does: the article made from its file, given its
    // record, pushed.
    LKHeadLineNewsController& open()
    {
        close();
        m_article = std::make_shared<LKHeadLineNewsController>(LKHeadLineNewsController::kNibName);
        m_article->setHeadLineModel(record());
        m_navigation->pushViewController(m_article, false);
        return *m_article;
    }

    void close()
    {
        if (!m_article) return;
        m_navigation->popViewController(false);
        m_article.reset();
        settle();
    }

    static bool busy() { return net::HttpClient::pendingCountInProcess() > 0 || !foundation::GlobalQueue::shared().isIdle(); }

    static void settle()
    {
        for (int round = 0; round < 1000; ++round) {
            foundation::RunLoop::main().runUntil([] { return !busy(); }, kIoTimeout);
            if (!foundation::RunLoop::main().runPending() && !busy()) return;
        }
    }

    // Until the page and its pictures are in (the spinner is then gone).
    bool waitForArticle()
    {
        settle();
        auto web = m_article ? m_article->webView() : nullptr;
        return web && web->hasDocument() && !web->isLoading();
    }

    void paint() { benchmark::DoNotOptimize(m_renderer.render(*m_window, kScale)); }

    // Empties every cache the article's bytes could come from.
    static void forgetCaches() { net::URLCache::shared()->removeAllCachedResponses(); }

    LKHeadLineNewsController& article() { return *m_article; }

private:
    testsupport::TestEnvironment m_environment;
    std::unique_ptr<contentserver::ContentServer> m_ownServer;
    std::string m_serverURL;
    std::string m_articleHost;
    contentserver::Catalogue m_catalogue;
    std::shared_ptr<ui::Window> m_window;
    std::shared_ptr<ui::NavigationController> m_navigation;
    std::shared_ptr<LKHeadLineNewsController> m_article;
    render::FrameRenderer m_renderer;
    const contentserver::Headline* m_headline = nullptr;
};

std::unique_ptr<ArticleApp>& appSlot()
{
    static std::unique_ptr<ArticleApp> instance;
    return instance;
}

ArticleApp& app()
{
    if (!appSlot()) appSlot() = std::make_unique<ArticleApp>();
    return *appSlot();
}

// Tap to article laid out, pictures in, and painted, with the URL cache emptied before each,
// beside its floor and a blit.
void BM_ArticleTapToPainted(benchmark::State& state)
{
    auto& article = app();
    article.open();
    if (!article.waitForArticle()) return state.SkipWithError("the article never came");
    article.close();
    benchgoal::ArticleFloor floor(kArticleWidth, kViewportHeight, kScale);
    std::string url = article.articleURL();
    // The floor's buffers grow to their size before the first round, as the app's did.
    if (floor.run(url) == 0) return state.SkipWithError("the article has no pictures");
    benchgoal::WindowBlit blit;
    std::vector<double> apps, floors, blits;
    for (auto _ : state) {
        ArticleApp::forgetCaches();
        double app = 0;
        benchgoal::alternate(
            apps.size(),
            [&] {
                bool ok = false;
                app = timed([&] {
                    article.open();
                    ok = article.waitForArticle();
                    article.paint();
                });
                if (!ok) state.SkipWithError("the article never came");
                article.close();
            },
            [&] { floors.push_back(timed([&] { floor.run(url); })); });
        apps.push_back(app);
        blits.push_back(blit.run());
        state.SetIterationTime(app / 1000);
    }
    benchgoal::reportOpening(state, apps, floors, blits);
}
BENCHMARK(BM_ArticleTapToPainted)->Iterations(kTapRounds)->UseManualTime()->Unit(benchmark::kMillisecond);

// One frame of an article scrolling down and up again: the page coming into view is painted as
// it comes, beside a full-window blit timed before or after the frame in turns.
void BM_ArticleScrollFrame(benchmark::State& state)
{
    auto& article = app();
    article.open();
    if (!article.waitForArticle()) return state.SkipWithError("the article never came");
    auto scroll = article.article().webView()->scrollView();
    double range = std::max(0.0, scroll->contentSize().height - scroll->bounds().height());
    benchgoal::WindowBlit blit;
    std::vector<double> frames, blits;
    double y = 0;
    double direction = 1;
    for (auto _ : state) {
        for (int i = 0; i < kScrollFrames; ++i) {
            y += direction * kScrollStep;
            if (y >= range || y <= 0) direction = -direction;
            y = std::clamp(y, 0.0, range);
            benchgoal::alternate(
                frames.size(),
                [&] {
                    frames.push_back(timed([&] {
                        scroll->setContentOffset({0, y});
                        article.paint();
                    }));
                },
                [&] { blits.push_back(blit.run()); });
        }
    }
    benchgoal::reportFrames(state, frames, blits, 4);
    state.counters["article_height_pt"] = scroll->contentSize().height;
    article.close();
}
BENCHMARK(BM_ArticleScrollFrame)->Unit(benchmark::kMillisecond)->Iterations(1);

} // namespace

int main(int argc, char** argv)
{
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    appSlot().reset();
    return 0;
}
