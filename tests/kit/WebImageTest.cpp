/*
 * Tests WebImage, which sets an image view's image or a button's background from a URL, against a
 * local test server. The server sends small grey images in WebP, PNG and JPEG and a few answers
 * that fail. An image view gets its placeholder at once. The shared WebImageManager then looks in
 * memory, then in its disk cache on the global queue, and only then downloads. It shares one
 * request among views asking for the same URL and remembers failed URLs unless a retry is asked
 * for. The helpers wait on the main run loop for real I/O, up to a time limit. The last two tests
 * check the memory cache's least-recently-used eviction and a byte budget shared by several
 * caches.
 */
#include "KitTestSupport.h"

#include "platform/foundation/GlobalQueue.h"
#include "platform/foundation/Md5.h"
#include "platform/foundation/Sandbox.h"
#include "platform/kit/WebImage.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/ImageView.h"
#include "tests/net/TestHttpServer.h"

#include "support/EncodedImages.h"

#include <chrono>
#include <filesystem>
#include <thread>

using kit::WebImageManager;
namespace WebImage = kit::WebImage;

namespace {

// Seconds runUntil may wait for real network and disk work before a wait reports failure.
constexpr double kIoTimeout = 20.0;

using testsupport::greyPixels;

// Grey images of the given size in each format, so a decoded image's size shows which answer it
// came from.
std::string encodeWebP(int width, int height) { return testsupport::encodeWebP(width, height, greyPixels(width, height)); }
std::string encodePng(int width, int height) { return testsupport::encodePng(width, height, greyPixels(width, height)); }
std::string encodeJpeg(int width, int height) { return testsupport::encodeJpeg(width, height, greyPixels(width, height)); }

class WebImageTest : public KitTest {
protected:
    void SetUp() override
    {
        KitTest::SetUp();
        // Every setImage below is passed this same name, and the tests compare view images against
        // this pointer.
        placeholder = ui::Image::named("banner_loading");
        ASSERT_NE(placeholder, nullptr);
        server.answer("/cover.webp", encodeWebP(40, 30), "image/webp");
        server.answer("/cover.png", encodePng(20, 10), "image/png");
        server.answer("/cover.jpg", encodeJpeg(16, 16), "image/jpeg");
        // The 300 ms sleep on the server keeps this request in flight long enough for other views
        // to join it, or for a view to be pointed elsewhere before it answers.
        server.on("/slow.webp", [bytes = encodeWebP(8, 8)](const httplib::Request&, httplib::Response& response) {
            std::this_thread::sleep_for(std::chrono::milliseconds(300));
            response.set_content(bytes, "image/webp");
        });
        // A 404, a non-image type, and image-typed bytes that do not decode are the three failing
        // answers.
        server.answer("/missing.webp", "not found", "text/plain", 404);
        server.answer("/page.html", "<html></html>", "text/html");
        server.answer("/broken.jpg", "these bytes are no picture", "image/jpeg");
    }
    void TearDown() override
    {
        // Transfers still running are cancelled before the server goes.
        WebImageManager::shared().reset();
        KitTest::TearDown();
    }
    std::shared_ptr<ui::ImageView> makeView() { return std::make_shared<ui::ImageView>(ui::Rect{0, 0, 100, 100}); }
    // Waits (for real I/O) until the view shows something other than the placeholder.
    bool waitForImage(const ui::ImageView& view)
    {
        // Returns false after kIoTimeout seconds without an image, which the callers turn into a
        // failed ASSERT.
        return foundation::RunLoop::main().runUntil(
            [&] { return view.image() && view.image() != placeholder; }, kIoTimeout);
    }
    // Runs what a load would have started without a request: the disk read on the global queue
    // and the main-queue step that follows it, which is where a download begins.
    static void runStartedWork()
    {
        foundation::GlobalQueue::shared().waitIdle();
        foundation::RunLoop::main().runPending();
    }
    // Waits until the loader has finished with `url` (it is in memory or has failed).
    bool waitForLoader(const std::string& url)
    {
        auto& manager = WebImageManager::shared();
        return foundation::RunLoop::main().runUntil(
            [&] { return manager.cachedImage(url) || manager.hasFailed(url); }, kIoTimeout);
    }

    testnet::TestHttpServer server;
    std::shared_ptr<ui::Image> placeholder;
};

} // namespace

TEST_F(WebImageTest, ThePlaceholderShowsAtOnceAndTheDownloadedImageReplacesIt)
{
    struct Case {
        const char* path;
        ui::Size size;
    };
    for (Case c : {Case{"/cover.webp", {40, 30}}, Case{"/cover.png", {20, 10}}, Case{"/cover.jpg", {16, 16}}}) {
        SCOPED_TRACE(c.path);
        auto view = makeView();
        WebImage::setImage(*view, server.url(c.path), "banner_loading");
        EXPECT_EQ(view->image(), placeholder);
        ASSERT_TRUE(waitForImage(*view));
        EXPECT_EQ(view->image()->size(), c.size) << "a downloaded image has scale 1";
        EXPECT_EQ(server.requestCount(c.path), 1);
    }
}

TEST_F(WebImageTest, AnImageLoadedOnceShowsAtOnceFromMemoryAndLaterFromDiskWithoutAnotherRequest)
{
    std::string url = server.url("/cover.webp");
    auto first = makeView();
    WebImage::setImage(*first, url, "banner_loading");
    ASSERT_TRUE(waitForImage(*first));

    auto second = makeView();
    WebImage::setImage(*second, url, "banner_loading");
    EXPECT_EQ(second->image(), first->image()) << "from memory, at once";

    // The disk copy is named by the MD5 hex digest of the full URL, inside the caches directory.
    auto file = foundation::Sandbox::cachesDirectory() / "WebImageCache" / foundation::md5Hex(url);
    EXPECT_TRUE(std::filesystem::exists(file));
    // A new run of the app: nothing in memory, the disk copy remains.
    WebImageManager::shared().reset();
    auto third = makeView();
    WebImage::setImage(*third, url, "banner_loading");
    // The disk read is asynchronous, so the placeholder shows first even though no request is
    // made.
    EXPECT_EQ(third->image(), placeholder);
    ASSERT_TRUE(waitForImage(*third));
    EXPECT_EQ(third->image()->size(), (ui::Size{40, 30}));
    EXPECT_EQ(server.requestCount("/cover.webp"), 1);
}

TEST_F(WebImageTest, ViewsAskingForOneURLAtOnceShareOneRequest)
{
    std::string url = server.url("/slow.webp");
    std::vector<std::shared_ptr<ui::ImageView>> cells;
    // All four ask while the first slow request is still running.
    for (int i = 0; i < 4; ++i) {
        cells.push_back(makeView());
        WebImage::setImage(*cells.back(), url, "banner_loading");
    }
    for (auto& cell : cells) ASSERT_TRUE(waitForImage(*cell));
    EXPECT_EQ(server.requestCount("/slow.webp"), 1);
}

TEST_F(WebImageTest, AFailedURLIsNotTriedAgainUnlessTheCallerAsksForRetries)
{
    for (const char* path : {"/missing.webp", "/page.html", "/broken.jpg"}) {
        SCOPED_TRACE(path);
        std::string url = server.url(path);
        auto view = makeView();
        WebImage::setImage(*view, url, "banner_loading");
        ASSERT_TRUE(waitForLoader(url));
        // Runs the main-queue step that hands the failure to the view.
        foundation::RunLoop::main().runPending();
        EXPECT_EQ(view->image(), placeholder) << "a failure keeps the placeholder";
        EXPECT_EQ(server.requestCount(path), 1);

        auto again = makeView();
        std::uint64_t downloads = WebImageManager::shared().downloadCount();
        WebImage::setImage(*again, url, "banner_loading");
        EXPECT_EQ(again->image(), placeholder);
        EXPECT_EQ(WebImageManager::shared().pendingCount(), 0u) << "without the retry option the URL is left alone";
        // Gives a skipped load every chance to start before the counts are compared.
        runStartedWork();
        EXPECT_EQ(WebImageManager::shared().downloadCount(), downloads);
        EXPECT_EQ(server.requestCount(path), 1);

        WebImage::setImage(*again, url, "banner_loading", kit::WebImageRetryFailed);
        foundation::RunLoop::main().runUntil([&] { return server.requestCount(path) == 2; }, kIoTimeout);
        EXPECT_EQ(server.requestCount(path), 2);
        // The URL still counts as failed while the retry runs, so wait for the loader itself.
        ASSERT_TRUE(foundation::RunLoop::main().runUntil(
            [] { return WebImageManager::shared().pendingCount() == 0; }, kIoTimeout));
    }
}

TEST_F(WebImageTest, ARetriedURLThatNowAnswersShowsItsImage)
{
    std::string url = server.url("/flaky.webp");
    auto view = makeView();
    // /flaky.webp has no answer registered yet, so this first load fails and marks the URL as
    // failed.
    WebImage::setImage(*view, url, "banner_loading", kit::WebImageRetryFailed);
    ASSERT_TRUE(waitForLoader(url));
    ASSERT_TRUE(WebImageManager::shared().hasFailed(url));

    // Once the route answers, the retry shows the 12×12 image and the URL is no longer marked
    // failed.
    server.answer("/flaky.webp", encodeWebP(12, 12), "image/webp");
    WebImage::setImage(*view, url, "banner_loading", kit::WebImageRetryFailed);
    ASSERT_TRUE(waitForImage(*view));
    EXPECT_FALSE(WebImageManager::shared().hasFailed(url));
}

TEST_F(WebImageTest, AReusedViewShowsThePlaceholderAndIgnoresTheLateAnswerForItsOldURL)
{
    auto cell = makeView();
    WebImage::setImage(*cell, server.url("/cover.png"), "banner_loading");
    ASSERT_TRUE(waitForImage(*cell));

    // The cell is reused for a slow cover, then at once for another row.
    WebImage::setImage(*cell, server.url("/slow.webp"), "banner_loading");
    EXPECT_EQ(cell->image(), placeholder) << "the old row's image must not show on the new row";
    WebImage::setImage(*cell, server.url("/cover.webp"), "banner_loading");
    ASSERT_TRUE(waitForImage(*cell));
    // Waits for the slow answer too, then runs the main queue so its late result reaches the cell,
    // which keeps the 40×30 cover.
    ASSERT_TRUE(waitForLoader(server.url("/slow.webp")));
    foundation::RunLoop::main().runPending();
    EXPECT_EQ(cell->image()->size(), (ui::Size{40, 30})) << "the late slow answer is ignored";
}

TEST_F(WebImageTest, AnEmptyOrMalformedURLLeavesThePlaceholderAndAsksNothing)
{
    std::uint64_t downloads = WebImageManager::shared().downloadCount();
    // An empty string, text that is no URL, an unsupported scheme and a URL with no host: none of
    // these starts a load.
    for (const char* url : {"", "not a url", "ftp://127.0.0.1/a.png", "http://"}) {
        SCOPED_TRACE(url);
        auto view = makeView();
        // A different image goes in first, so the check shows that setImage put the placeholder
        // back.
        view->setImage(ui::Image::named("mpic_loading"));
        WebImage::setImage(*view, url, "banner_loading");
        EXPECT_EQ(view->image(), placeholder);
        EXPECT_EQ(WebImageManager::shared().pendingCount(), 0u);
    }
    runStartedWork();
    EXPECT_EQ(WebImageManager::shared().downloadCount(), downloads);
}

TEST_F(WebImageTest, AButtonsBackgroundIsClearedFirstAndSetWhenTheImageArrives)
{
    auto button = ui::Button::make(ui::ButtonType::System, {0, 0, 60, 60});
    button->setBackgroundImage(ui::Image::named("author"), ui::ControlStateNormal);
    // Unlike an image view, the button gets no placeholder: its normal-state background stays
    // cleared until the 8×8 image arrives.
    WebImage::setBackgroundImage(*button, server.url("/slow.webp"));
    EXPECT_EQ(button->backgroundImageForState(ui::ControlStateNormal), nullptr) << "empty while loading";
    ASSERT_TRUE(foundation::RunLoop::main().runUntil(
        [&] { return button->backgroundImageForState(ui::ControlStateNormal) != nullptr; }, kIoTimeout));
    EXPECT_EQ(button->backgroundImageForState(ui::ControlStateNormal)->size(), (ui::Size{8, 8}));

    WebImage::setBackgroundImage(*button, server.url("/missing.webp"));
    ASSERT_TRUE(waitForLoader(server.url("/missing.webp")));
    foundation::RunLoop::main().runPending();
    EXPECT_EQ(button->backgroundImageForState(ui::ControlStateNormal), nullptr) << "empty after a failure";
}

TEST_F(WebImageTest, TheMemoryCacheDropsTheLeastRecentlyUsedImagesPastItsCapacity)
{
    auto image = [](int side) {
        return std::make_shared<ui::Image>(side, side, 1.0, std::vector<std::uint32_t>(std::size_t(side * side)));
    };
    // 1200 bytes: three 10×10 images at 4 bytes a pixel.
    kit::WebImageMemoryCache cache(3 * 100 * 4);
    cache.store("a", image(10));
    cache.store("b", image(10));
    cache.store("c", image(10));
    EXPECT_NE(cache.image("a"), nullptr); // a is now the most recent
    // Storing d makes room by dropping b, which is now the least recently used.
    cache.store("d", image(10));
    EXPECT_EQ(cache.image("b"), nullptr);
    EXPECT_NE(cache.image("a"), nullptr);
    EXPECT_EQ(cache.totalBytes(), 3u * 400u);
    // 100×100 is 40000 bytes, more than the whole capacity, so it is refused and the three
    // 400-byte images stay.
    cache.store("huge", image(100));
    EXPECT_EQ(cache.image("huge"), nullptr) << "an image larger than the cache is not kept";
    EXPECT_EQ(cache.count(), 3u);
}

// Two caches under one budget of decoded bytes: together they never hold more, the one holding
// the most gives up its oldest image first, and a cache that goes hands its share back.
TEST(DecodedImageBudgetTest, CachesShareOneBoundAndTheLargestMakesRoom)
{
    auto image = [](int side) {
        return std::make_shared<ui::Image>(side, side, 1.0, std::vector<std::uint32_t>(std::size_t(side * side)));
    };
    // One 10×10 image is 400 bytes. The 2000-byte budget is far below each cache's own 40000, so
    // the budget is what binds.
    constexpr std::size_t kTen = 10 * 10 * 4;
    ui::DecodedImageBudget budget(5 * kTen);
    kit::WebImageMemoryCache covers(100 * kTen, budget);
    {
        kit::WebImageMemoryCache pages(100 * kTen, budget);
        for (const char* key : {"p1", "p2", "p3", "p4"}) pages.store(key, image(10));
        covers.store("c1", image(10));
        EXPECT_EQ(budget.totalBytes(), 5 * kTen);

        // Pages hold 1600 bytes against the covers' 400, so the new image is paid for by dropping
        // pages' oldest, p1.
        covers.store("c2", image(10));
        EXPECT_EQ(budget.totalBytes(), 5 * kTen);
        EXPECT_EQ(pages.image("p1"), nullptr) << "the fullest cache's oldest went";
        EXPECT_NE(pages.image("p2"), nullptr);
        EXPECT_EQ(covers.count(), 2u);

        // Room for a large image comes from both caches when one is not enough.
        covers.store("big", image(20)); // four tens
        // 1600 bytes leave 400 of the budget for everything else. Pages alone cannot free that
        // much while covers hold 800 bytes in c1 and c2.
        EXPECT_LE(budget.totalBytes(), 5 * kTen);
        EXPECT_NE(covers.image("big"), nullptr);
        EXPECT_EQ(covers.totalBytes() + pages.totalBytes(), budget.totalBytes());

        // 30×30 is 3600 bytes, above the 2000-byte budget.
        covers.store("too big", image(30));
        EXPECT_EQ(covers.image("too big"), nullptr) << "more than the whole budget is never kept";
    }
    // pages was destroyed at the closing brace, so its bytes have left the budget.
    EXPECT_EQ(budget.totalBytes(), covers.totalBytes()) << "a cache that goes releases its share";
    covers.removeAll();
    EXPECT_EQ(budget.totalBytes(), 0u);
}
