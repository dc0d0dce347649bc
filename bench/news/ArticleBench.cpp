// The article page's speed: from the tap on a headline to the article laid out with its
// pictures and painted, against the floor of the same work without the screen (the same bytes
// fetched with the HTTP client, then laid out by litehtml alone); and one frame painted while
// an article scrolls (median and 99th percentile over many frames). The content server runs in
// the process on loopback ports; its pictures are drawn before the measurements start.

#include "bench/support/GoalFigures.h"
#include "news/LKHeadLineModel.h"
#include "frame/LKSettingKeys.h"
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
#include "platform/ui/WebDocument.h"
#include "platform/ui/Window.h"
#include "tests/support/ServerAddress.h"
#include "tests/support/TestEnvironment.h"
#include "tools/content-server/ContentServer.h"
#include "tools/content-server/JsonShapes.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <memory>
#include <regex>
#include <stdexcept>
#include <string>
#include <vector>

namespace {

constexpr double kIoTimeout = 30.0;
// A steady thumb: 600 points a second at 60 frames a second.
constexpr double kScrollStep = 10;
constexpr int kScrollFrames = 600;
constexpr int kArticleWidth = 375;
constexpr int kViewportHeight = 603;

using benchgoal::percentile;

struct FinishFlag : kit::WebViewDelegate {
    bool finished = false;
};

// The application as far as an article needs it: a home of its own, the content server, a
// window with a navigation stack to push the article on, and the painter's frame renderer.
class ArticleApp {
public:
    ArticleApp()
    {
        foundation::Log::setSink([](const std::string&) {});
        if (!m_server.start()) throw std::runtime_error("the content server did not start");
        testsupport::pointAtServer(m_server.baseURL());
        foundation::Settings::shared().set(LKNewsSettingKeys::kArticleHost, m_server.articleHost());
        m_window = std::make_shared<ui::Window>();
        m_navigation = std::make_shared<ui::NavigationController>(std::make_shared<ui::ViewController>());
        m_window->setRootViewController(m_navigation);
        m_window->makeKeyAndVisible();
        foundation::RunLoop::main().runPending();
        m_headline = &m_server.catalogue().headlines().front();
    }

    ~ArticleApp()
    {
        close();
        m_window->setRootViewController(nullptr);
    }

    std::shared_ptr<LKHeadLineModel> record() const
    {
        auto json = contentserver::JsonShapes::headline(*m_headline, m_server.baseURL());
        return LKHeadLineModel::fromJSON(nlohmann::json::parse(json.dump()));
    }

    std::string articleURL() const
    {
        return LKHeadLineNewsController::articleURL(m_server.articleHost(), std::to_string(m_headline->id));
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

    void paint() { benchmark::DoNotOptimize(m_renderer.render(*m_window, 2.0)); }

    // Empties every cache the article's bytes could come from.
    static void forgetCaches() { net::URLCache::shared()->removeAllCachedResponses(); }

    contentserver::ContentServer& server() { return m_server; }
    LKHeadLineNewsController& article() { return *m_article; }

private:
    testsupport::TestEnvironment m_environment;
    contentserver::ContentServer m_server;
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

// Tap to article laid out, pictures in, and painted, with the URL cache emptied before each.
void BM_ArticleTapToPainted(benchmark::State& state)
{
    auto& article = app();
    article.open();
    if (!article.waitForArticle()) state.SkipWithError("the article never came");
    article.close();
    for (auto _ : state) {
        state.PauseTiming();
        ArticleApp::forgetCaches();
        state.ResumeTiming();
        article.open();
        bool ok = article.waitForArticle();
        article.paint();
        state.PauseTiming();
        if (!ok) state.SkipWithError("the article never came");
        article.close();
        state.ResumeTiming();
    }
}
BENCHMARK(BM_ArticleTapToPainted)->Unit(benchmark::kMillisecond)->UseRealTime();

// The floor: the page and its pictures fetched with the HTTP client, the page laid out by
// litehtml at phone width (no screen, no decoding, no painting).
void BM_ArticleFetchAndLayoutFloor(benchmark::State& state)
{
    auto& article = app();
    std::string url = article.articleURL();
    net::HttpClientOptions options;
    options.acceptableContentTypes = {};
    options.serializer = net::ResponseSerializer::Data;
    net::HttpClient client(options);
    const std::regex picture("<img src=\"([^\"]+)\"");
    for (auto _ : state) {
        std::string html;
        int answered = 0;
        client.get(url, {}, [&](const net::HttpResult& result) { html = result.data; ++answered; },
                   [&](const net::HttpError&) { ++answered; });
        foundation::RunLoop::main().runUntil([&] { return answered == 1; }, kIoTimeout);
        int pictures = 0;
        for (std::sregex_iterator it(html.begin(), html.end(), picture), end; it != end; ++it, ++pictures) {
            client.get((*it)[1].str(), {}, [&](const net::HttpResult&) { ++answered; },
                       [&](const net::HttpError&) { ++answered; });
        }
        foundation::RunLoop::main().runUntil([&] { return answered == 1 + pictures; }, kIoTimeout);
        ui::WebDocument document(html, url, {});
        document.layout(kArticleWidth, kViewportHeight);
        benchmark::DoNotOptimize(document.size());
        if (html.empty() || pictures == 0) state.SkipWithError("the article was not fetched");
    }
}
BENCHMARK(BM_ArticleFetchAndLayoutFloor)->Unit(benchmark::kMillisecond)->UseRealTime();

// One frame of an article scrolling down and up again: the tiles coming into view are painted
// as they come. Median and 99th percentile of the frame times are reported.
void BM_ArticleScrollFrame(benchmark::State& state)
{
    auto& article = app();
    article.open();
    if (!article.waitForArticle()) {
        state.SkipWithError("the article never came");
        return;
    }
    auto scroll = article.article().webView()->scrollView();
    double range = std::max(0.0, scroll->contentSize().height - scroll->bounds().height());
    std::vector<double> frames;
    double y = 0;
    double direction = 1;
    for (auto _ : state) {
        for (int i = 0; i < kScrollFrames; ++i) {
            y += direction * kScrollStep;
            if (y >= range || y <= 0) direction = -direction;
            y = std::clamp(y, 0.0, range);
            auto start = std::chrono::steady_clock::now();
            scroll->setContentOffset({0, y});
            article.paint();
            frames.push_back(std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count());
        }
    }
    state.counters["frame_ms_p50"] = percentile(frames, 0.5);
    state.counters["frame_ms_p99"] = percentile(frames, 0.99);
    state.counters["article_height_pt"] = scroll->contentSize().height;
    article.close();
}
BENCHMARK(BM_ArticleScrollFrame)->Unit(benchmark::kMillisecond)->Iterations(1)->UseRealTime();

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
