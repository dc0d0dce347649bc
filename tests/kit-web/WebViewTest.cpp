/*
 * Runs kit::WebView end to end against a TestHttpServer on this machine. SetUp registers the pages
 * and pictures, and makeWebView puts a view with a FinishCounter delegate into the window. load
 * issues a request, then settle pumps the main run loop and the global queue until no HTTP request
 * is pending and lays the window out. The tests then read the view's laid-out document through its
 * element frames, document size, title, and tile and decode counters. They cover the width-bound
 * layout, finish reports, link taps, tiled painting, a single layout per page, decoding charged to
 * the shared DecodedImageBudget, and offline loads from the URL cache.
 */
#include "kit/KitTestSupport.h"

#include "platform/foundation/GlobalQueue.h"
#include "platform/foundation/RunLoop.h"
#include "platform/kit/WebView.h"
#include "platform/net/HttpClient.h"
#include "platform/net/ReachabilityMonitor.h"
#include "platform/ui/DecodedImageBudget.h"
#include "platform/ui/Image.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Screen.h"
#include "platform/ui/TouchSimulator.h"
#include "tests/net/TestHttpServer.h"

#include "support/EncodedImages.h"

#include <cmath>

namespace {

// Bounds, in seconds, each wait in settle for requests in flight.
constexpr double kIoTimeout = 20.0;

// A grey picture of the given size, encoded as PNG bytes.
std::string encodePng(int width, int height)
{
    return testsupport::encodePng(width, height, testsupport::greyPixels(width, height));
}

// Wraps a body in a full document whose head declares UTF-8 and sets the title that web->title()
// is checked against.
std::string page(const std::string& body, const std::string& title = "测试页")
{
    return "<!DOCTYPE html><html><head><meta charset=\"utf-8\"><title>" + title + "</title></head><body>" + body +
           "</body></html>";
}

const std::string kParagraph =
    "<p>漫画展今天在市中心开幕，来自各地的作者带来了新作，现场观众排起长队等候签名，主办方表示明年还会扩大规模。</p>";
// One word with no blank in it, far wider than the view; the layout test still expects the
// document width never to exceed the view's width.
const std::string kLongAddress = "<p>http://127.0.0.1/index.php/Index/zxdetail1/id/123456789/very/long/address/that/"
                                 "never/has/a/blank/in/it.html?from=news&amp;share=timeline</p>";

// Counts finish reports; tests that build several views reset finished to 0 between them.
struct FinishCounter : kit::WebViewDelegate {
    int finished = 0;
    void webViewDidFinishLoad(kit::WebView&) override { ++finished; }
};

class WebViewTest : public KitTest {
protected:
    void SetUp() override
    {
        KitTest::SetUp();
        // The pages come from a server on this machine, which is always reachable.
        net::ReachabilityMonitor::shared().setServerURL(server.url("/"));
        server.answer("/pic.png", encodePng(800, 400), "image/png");
        // The picture is served with an image type but bytes that are not a picture, and
        // missing.html answers 404 with a body.
        server.answer("/broken.png", "not a picture", "image/png");
        server.answer("/article.html",
                      page("<h1>标题</h1>" + kParagraph + kParagraph + "<img src=\"/pic.png\">" + kLongAddress +
                           "<p><a href=\"/next.html\">下一篇</a></p>"),
                      "text/html; charset=utf-8");
        server.answer("/next.html", page("<p>第二页</p>", "第二页"), "text/html");
        server.answer("/missing.html", page("<p>没有</p>"), "text/html", 404);
    }

    void TearDown() override
    {
        web.reset();
        server.stop();
        KitTest::TearDown();
    }

    std::shared_ptr<kit::WebView> makeWebView(double width, double height = 600)
    {
        // Each call replaces web; tests that build more than one view remove the earlier one from
        // the window first.
        web = std::make_shared<kit::WebView>(ui::Rect{0, 0, width, height});
        web->setDelegate(delegate);
        window->addSubview(web);
        return web;
    }

    // Loads a page and waits (bounded, for real I/O) until nothing is on its way.
    void load(const std::string& path)
    {
        web->loadRequest(net::URLRequest(server.url(path)));
        settle();
    }

    static void settle()
    {
        // At most 50 rounds, each waiting up to kIoTimeout seconds for requests to reach zero,
        // then draining the global queue; it stops once a round finds no main-loop work and no
        // request, since running queued work can start new requests.
        for (int round = 0; round < 50; ++round) {
            // ASSERT inside this void helper returns from settle only, so a timeout fails the test
            // without stopping its later checks.
            ASSERT_TRUE(foundation::RunLoop::main().runUntil(
                [] { return net::HttpClient::pendingCountInProcess() == 0; }, kIoTimeout));
            foundation::GlobalQueue::shared().waitIdle();
            if (!foundation::RunLoop::main().runPending() && net::HttpClient::pendingCountInProcess() == 0) break;
        }
        // Applies any pending layout so the frames and sizes read after settle are current.
        ui::Window::keyWindow()->layoutIfNeeded();
    }

    testnet::TestHttpServer server;
    std::shared_ptr<FinishCounter> delegate = std::make_shared<FinishCounter>();
    std::shared_ptr<kit::WebView> web;
};

TEST_F(WebViewTest, LaysThePageOutAtTheViewsWidthWithPicturesScaledAndLinesWrapped)
{
    struct Layout {
        double height;
        ui::Rect picture;
    };
    // Builds a fresh view at the given width, loads the article and records its height and picture
    // frame. It then removes the view and zeroes the finish count so the next width starts clean.
    auto layoutAt = [&](double width) {
        makeWebView(width);
        load("/article.html");
        EXPECT_EQ(delegate->finished, 1) << width;
        EXPECT_LE(web->documentSize().width, width) << "nothing runs past the width";
        auto pictures = web->elementFrames("img");
        EXPECT_EQ(pictures.size(), 1u);
        // The empty check keeps a missing picture from indexing past the end; the size check above
        // already reports it.
        Layout layout{web->documentSize().height, pictures.empty() ? ui::Rect{} : pictures[0]};
        web->removeFromSuperview();
        delegate->finished = 0;
        return layout;
    };
    Layout wide = layoutAt(375);
    Layout narrow = layoutAt(200);
    // The picture is 800 x 400 pixels: as wide as the body (8-point margins), its shape kept.
    EXPECT_EQ(wide.picture.width(), 375 - 16);
    EXPECT_NEAR(wide.picture.height(), (375 - 16) / 2.0, 1.0);
    EXPECT_EQ(narrow.picture.width(), 200 - 16);
    EXPECT_NEAR(narrow.picture.height(), (200 - 16) / 2.0, 1.0);
    // The text wraps into more lines at the narrower width.
    EXPECT_GT(narrow.height - narrow.picture.height(), wide.height - wide.picture.height() + 40);
    EXPECT_EQ(web->title(), "测试页");
}

TEST_F(WebViewTest, ReportsTheFinishOncePerPageAndNothingForAPageThatFails)
{
    makeWebView(375);
    load("/article.html");
    EXPECT_EQ(delegate->finished, 1);
    EXPECT_FALSE(web->isLoading());
    // A relayout of the same page must not report a second finish.
    web->setNeedsLayout();
    settle();
    EXPECT_EQ(delegate->finished, 1);

    // A 404, a refused connection on port 1 and an address that is not a URL each end without a
    // finish report, and the view stops loading.
    load("/missing.html");
    EXPECT_EQ(delegate->finished, 1);
    EXPECT_FALSE(web->isLoading());
    web->loadRequest(net::URLRequest("http://127.0.0.1:1/nobody.html"));
    settle();
    EXPECT_EQ(delegate->finished, 1);
    web->loadRequest(net::URLRequest("not a url"));
    settle();
    EXPECT_EQ(delegate->finished, 1);
}

TEST_F(WebViewTest, PicturesThatFailOrDoNotDecodeAreSkippedAndTheFinishStillComes)
{
    // Three pictures that cannot be shown: bytes that do not decode, a 404 and an ftp address.
    server.answer("/bad.html",
                  page("<p>前</p><img src=\"/broken.png\"><img src=\"/gone.png\"><img src=\"ftp://x/y.png\"><p>后</p>"),
                  "text/html");
    server.answer("/gone.png", "", "image/png", 404);
    // Unclosed and mismatched tags must still finish and give the page some height.
    server.answer("/junk.html", "<html><body><p>没有结尾<div><b>乱<i>套</p></table>", "text/html");
    makeWebView(375);
    load("/bad.html");
    EXPECT_EQ(delegate->finished, 1);
    // Each failed picture takes no height, yet the page still paints tiles.
    for (const auto& frame : web->elementFrames("img")) EXPECT_EQ(frame.height(), 0);
    EXPECT_GT(web->tileCount(), 0u);
    load("/junk.html");
    EXPECT_EQ(delegate->finished, 2);
    EXPECT_GT(web->documentSize().height, 0);
}

TEST_F(WebViewTest, ATappedLinkLoadsTheNextPageInTheSameView)
{
    makeWebView(375);
    load("/article.html");
    auto links = web->elementFrames("a");
    ASSERT_EQ(links.size(), 1u);
    // Scrolls the link into view and lays the window out, then converts the link's centre to
    // window coordinates (a nullptr target), which TouchSimulator takes.
    web->scrollView()->scrollRectToVisible(links[0], false);
    window->layoutIfNeeded();
    ui::Point inWindow = web->scrollView()->convertPointTo({links[0].midX(), links[0].midY()}, nullptr);
    ui::TouchSimulator(*window).tap(inWindow);
    settle();
    EXPECT_EQ(web->URLString(), server.url("/next.html"));
    EXPECT_EQ(web->title(), "第二页");
    EXPECT_EQ(delegate->finished, 2);
    // The page reached by the tap starts at the top.
    EXPECT_EQ(web->scrollView()->contentOffset().y, 0);
}

TEST_F(WebViewTest, PaintsOnlyWhatTheViewportShowsAsThePageScrolls)
{
    std::string body;
    for (int i = 0; i < 60; ++i) body += kParagraph;
    server.answer("/long.html", page(body), "text/html");
    makeWebView(375, 500);
    load("/long.html");
    double height = web->documentSize().height;
    ASSERT_GT(height, 3000);
    // A viewport can straddle one tile more than its height spans; with tiles 250 points high, 500
    // / 250 = 2 plus 1 gives 3.
    const auto inView = static_cast<std::size_t>(std::ceil(500 / kit::WebView::kTileHeight)) + 1;
    auto expectOnlyTheViewport = [&](double top) {
        EXPECT_LE(web->tileCount(), inView);
        // Tiles are the ImageView subviews of the scroll view; each must overlap the viewport's
        // 500 points and carry an image at the screen's scale.
        for (const auto& sub : web->scrollView()->subviews()) {
            if (auto* tile = dynamic_cast<ui::ImageView*>(sub.get())) {
                EXPECT_GT(tile->frame().maxY(), top) << "no tile above the viewport";
                EXPECT_LT(tile->frame().y(), top + 500) << "no tile below the viewport";
                ASSERT_TRUE(tile->image());
                EXPECT_EQ(tile->image()->scale(), ui::Screen::main().scale());
            }
        }
    };
    expectOnlyTheViewport(0);
    // tilesPainted only grows, so the difference after the jump to the end counts the tiles
    // painted for it alone.
    std::uint64_t painted = web->tilesPainted();
    EXPECT_LE(painted, inView);
    web->scrollView()->setContentOffset({0, height - 500});
    expectOnlyTheViewport(height - 500);
    EXPECT_LE(web->tilesPainted() - painted, inView) << "the tiles passed over are not painted";
}

TEST_F(WebViewTest, ThePageIsLaidOutOnceWhenItsPicturesSizesAreKnownHoweverManyCome)
{
    // Each count uses its own picture addresses, so no earlier load can answer them; a layoutCount
    // of 1 means the layout waited for all the picture headers.
    for (int count : {1, 3, 300}) {
        std::string body = kParagraph;
        for (int i = 0; i < count; ++i) {
            std::string path = "/many/" + std::to_string(count) + "/" + std::to_string(i) + ".png";
            server.answer(path, encodePng(40, 20), "image/png");
            body += "<img src=\"" + path + "\">";
        }
        std::string address = "/many" + std::to_string(count) + ".html";
        server.answer(address, page(body), "text/html");
        makeWebView(375);
        load(address);
        EXPECT_EQ(delegate->finished, 1) << count;
        EXPECT_EQ(web->layoutCount(), 1) << count;
        auto pictures = web->elementFrames("img");
        ASSERT_EQ(pictures.size(), static_cast<std::size_t>(count));
        // A picture 40 x 20 fits within the body, so it keeps its own height.
        EXPECT_EQ(pictures.back().height(), 20) << "every picture has its room from its header";
        web->removeFromSuperview();
        delegate->finished = 0;
    }
}

TEST_F(WebViewTest, PicturesAreDecodedAtTheirShownSizeOnlyNearTheViewportAndChargedToTheBudget)
{
    std::string body;
    const int count = 30;
    server.answer("/big.png", encodePng(2000, 1000), "image/png");
    for (int i = 0; i < count; ++i) {
        // The query string makes each of the 30 picture addresses distinct.
        body += "<p>第" + std::to_string(i) + "段</p><img src=\"/big.png?" + std::to_string(i) + "\">" + kParagraph;
    }
    server.answer("/pictures.html", page(body), "text/html");
    ui::DecodedImageBudget& budget = ui::DecodedImageBudget::shared();
    std::size_t before = budget.totalBytes();
    makeWebView(375, 600);
    load("/pictures.html");
    ASSERT_EQ(delegate->finished, 1);
    // Each is shown (375 - 16) points wide at 2x: its pixels, not the 2000 x 1000 of the file.
    double scale = ui::Screen::main().scale();
    // At scale 2 this is 718 x 359 pixels at 4 bytes each, or 1,031,048 bytes per decoded picture.
    std::size_t shownBytes = static_cast<std::size_t>(std::ceil(359 * scale) * std::ceil(179.5 * scale) * 4);
    int nearTop = web->picturesDecoded();
    EXPECT_GT(nearTop, 0);
    // Fewer than half of the 30 pictures may be decoded with the page at its top.
    EXPECT_LT(nearTop, count / 2) << "the pictures far below are not decoded";
    EXPECT_GT(budget.totalBytes(), before);
    // The budget's growth is capped at one shown-size decode for each picture decoded.
    EXPECT_LE(budget.totalBytes() - before, static_cast<std::size_t>(nearTop) * shownBytes);

    web->scrollView()->setContentOffset({0, web->documentSize().height - 600});
    settle();
    EXPECT_GT(web->picturesDecoded(), nearTop) << "the pictures at the end are decoded once near";
    // After the jump to the end the charge stays under half the pictures' worth, so the pictures
    // far above have given their bytes back.
    EXPECT_LE(budget.totalBytes() - before, static_cast<std::size_t>(count / 2) * shownBytes)
        << "the pictures left far above let their pixels go";
    web->removeFromSuperview();
    web.reset();
    // Dropping the view returns every byte it charged.
    EXPECT_EQ(budget.totalBytes(), before);
}

TEST_F(WebViewTest, AJpegPastTheDecodersPixelLimitIsShownDecodedAtItsShownSize)
{
    const int side = 3000;
    server.answer("/huge.jpg", testsupport::encodeJpeg(side, side, testsupport::greyPixels(side, side)), "image/jpeg");
    server.answer("/huge.html", page("<img src=\"/huge.jpg\">"), "text/html");
    ui::DecodedImageBudget& budget = ui::DecodedImageBudget::shared();
    std::size_t before = budget.totalBytes();
    makeWebView(375, 600);
    load("/huge.html");
    ASSERT_EQ(web->elementFrames("img").size(), 1u);
    // The square picture is shown 359 points wide, so it is 359 high.
    EXPECT_EQ(web->elementFrames("img")[0].height(), 375 - 16);
    EXPECT_EQ(web->picturesDecoded(), 1);
    double shown = std::ceil((375 - 16) * ui::Screen::main().scale());
    // Exactly one decode at the shown size is charged: at scale 2, 718 x 718 x 4 = 2,062,096
    // bytes, not 3000 x 3000.
    EXPECT_EQ(budget.totalBytes() - before, static_cast<std::size_t>(shown * shown * 4));
}

TEST_F(WebViewTest, DeeplyNestedPagesComeWithTheirText)
{
    std::string tables, divs;
    // Neither page closes its tags, unlike the nested cases in the document tests.
    for (int i = 0; i < 20; ++i) tables += "<table><tr><td>";
    for (int i = 0; i < 5000; ++i) divs += "<div>";
    server.answer("/tables.html", page(tables + "深处的文字"), "text/html");
    server.answer("/divs.html", page(divs + "深处的文字"), "text/html");
    makeWebView(375);
    for (const char* path : {"/tables.html", "/divs.html"}) {
        load(path);
        EXPECT_GT(web->documentSize().height, 10) << path;
        EXPECT_GT(web->tileCount(), 0u) << path;
    }
    // Both pages load into the same view, so the finishes add up to 2.
    EXPECT_EQ(delegate->finished, 2);
}

TEST_F(WebViewTest, OfflineThePageComesFromTheURLCacheOrNotAtAll)
{
    makeWebView(375);
    load("/article.html");
    ASSERT_EQ(delegate->finished, 1);
    int fetched = server.requestCount("/article.html");
    // Once unreachable is forced, the article must come from the cache with no new request, and
    // its picture is still laid out at the body's width.
    net::ReachabilityMonitor::shared().forceStatus(net::ReachabilityStatus::NotReachable);
    load("/article.html");
    EXPECT_EQ(delegate->finished, 2);
    EXPECT_EQ(server.requestCount("/article.html"), fetched);
    EXPECT_EQ(web->elementFrames("img").at(0).width(), 375 - 16);
    // The next page was never fetched, so it is not cached; it gets no finish and no request.
    load("/next.html");
    EXPECT_EQ(delegate->finished, 2);
    EXPECT_EQ(server.requestCount("/next.html"), 0);
}

} // namespace
