/*
 * Tests KVBWebCache's image loading against a local content server that serves comic pages. show()
 * calls kvb_setImageWithUrlStr the way the reader does and collects each completion into a shared
 * list. settle() runs the main run loop until the shared cache reports no pending downloads. The
 * tests cover the placeholder staying in the view, decoding at the configured page width off the
 * main thread, requests for one download sharing a single GET, cache hits, rejected and
 * undecodable answers, redirects, clearing through LKImageURLCache and the cache folder path.
 * Fault injection on the server drives the failure cases.
 */
#include "data/KVBWebCache.h"
#include "data/LKImageURLCache.h"
#include "platform/foundation/GlobalQueue.h"
#include "platform/foundation/RunLoop.h"
#include "platform/foundation/Sandbox.h"
#include "platform/ui/Image.h"
#include "platform/ui/ImageView.h"
#include "support/TestEnvironment.h"
#include "tools/content-server/ContentServer.h"

#include <gtest/gtest.h>

namespace {

namespace fs = std::filesystem;
using contentserver::Fault;

// Upper bound, in seconds, for every run-loop wait that depends on real network I/O.
constexpr double kIoTimeout = 30.0;
// The image name the view shows until a cached image replaces it.
const std::string kPlaceholder = "mpic_loading";

class KVBWebCacheTest : public ::testing::Test {
protected:
    // The server must be running before pagePath or pageUrl build anything from its catalogue or
    // base URL.
    void SetUp() override { ASSERT_TRUE(m_server.start()); }

    // Pages of the first chapter of the catalogue's first comic (every chapter has at least 10).
    std::string pagePath(int page) const
    {
        // Pages are numbered from 1; page n is pages.at(n - 1), as the decode test relies on.
        const auto& comic = m_server.catalogue().comics().front();
        return contentserver::Catalogue::pagePath(comic.id, comic.chapters.front().number, page);
    }
    std::string pageUrl(int page) const { return m_server.baseURL() + pagePath(page); }

    // Shows a page the way the reader does; the returned list collects the completions.
    std::shared_ptr<std::vector<std::shared_ptr<ui::Image>>> show(ui::ImageView& view, const std::string& url)
    {
        auto completions = std::make_shared<std::vector<std::shared_ptr<ui::Image>>>();
        // The list is held by shared_ptr so completions arriving after show returns still have
        // somewhere to go. The URL is copied in for the look-up check.
        KVBWebCache::kvb_setImageWithUrlStr(view, url, kPlaceholder, [completions, url](std::shared_ptr<ui::Image> image) {
            // The entry must be there the moment the completion runs.
            EXPECT_TRUE(KVBWebCache::getImageWithKey(url)) << url;
            completions->push_back(std::move(image));
        });
        return completions;
    }

    // Waits until the image client has answered everything it was asked (real I/O).
    void settle()
    {
        // runUntil gives false after kIoTimeout seconds, turning a hung download into a failed
        // assertion instead of a stuck test.
        ASSERT_TRUE(foundation::RunLoop::main().runUntil([] { return KVBWebCache::shareDefault().pendingCount() == 0; },
                                                         kIoTimeout));
    }

    // Declared first, so it is constructed before the server and the placeholder and destroyed
    // after them.
    testsupport::TestEnvironment m_environment;
    contentserver::ContentServer m_server;
    // Tests compare the view's image with this pointer, so they expect the same named image to be
    // returned each time.
    std::shared_ptr<ui::Image> m_placeholder = ui::Image::named(kPlaceholder);
};

TEST_F(KVBWebCacheTest, FirstDisplayKeepsThePlaceholderAndHandsTheDownloadToTheCompletion)
{
    ASSERT_TRUE(m_placeholder);
    ui::ImageView view;
    auto completions = show(view, pageUrl(1));
    EXPECT_EQ(view.image(), m_placeholder);
    settle();
    ASSERT_EQ(completions->size(), 1u);
    ASSERT_TRUE(completions->at(0));
    EXPECT_GT(completions->at(0)->pixelWidth(), 0);
    // Even after the download, the view keeps the placeholder; the image reaches the caller only
    // through the completion.
    EXPECT_EQ(view.image(), m_placeholder) << "a download never goes into the view";
    EXPECT_EQ(m_server.requestCount(pagePath(1)), 1);
    auto cached = KVBWebCache::getImageWithKey(pageUrl(1));
    ASSERT_TRUE(cached);
    EXPECT_EQ(cached->pixelWidth(), completions->at(0)->pixelWidth());
    EXPECT_EQ(cached->pixelHeight(), completions->at(0)->pixelHeight());
}

TEST_F(KVBWebCacheTest, ADownloadIsDecodedOnceOffTheMainThreadAtThePageWidthAndLookUpsTakeThatImage)
{
    // The decoded image is expected at 300 pixels wide with scale 2.0. The decode counters are
    // global, so the test compares differences against values read before.
    KVBWebCache::setPageWidth(300, 2.0);
    auto decodes = KVBWebCache::pageDecodeCount();
    auto onMain = KVBWebCache::mainThreadPageDecodeCount();
    ui::ImageView view;
    auto completions = show(view, pageUrl(1));
    settle();
    ASSERT_EQ(completions->size(), 1u);
    auto page = completions->front();
    ASSERT_TRUE(page);
    EXPECT_EQ(page->pixelWidth(), 300);
    EXPECT_EQ(page->scale(), 2.0);
    EXPECT_EQ(KVBWebCache::getImageWithKey(pageUrl(1)), page) << "the look-up answers from the decoded pages";
    EXPECT_EQ(KVBWebCache::decodedImageWithKey(pageUrl(1)), page);
    ui::ImageView again;
    show(again, pageUrl(1));
    EXPECT_EQ(again.image(), page);
    // The second show is answered from the decoded image, so the whole test adds exactly one
    // decode, and none of them on the main thread.
    EXPECT_EQ(KVBWebCache::pageDecodeCount() - decodes, 1u);
    EXPECT_EQ(KVBWebCache::mainThreadPageDecodeCount(), onMain);

    // The decoded pages go with the entries.
    LKImageURLCache::standardURLCache()->removeAllImageCache();
    EXPECT_FALSE(KVBWebCache::decodedImageWithKey(pageUrl(1)));
}

TEST_F(KVBWebCacheTest, ACachedEntryIsDecodedOnTheGlobalQueueAndItsSizeIsKnownAtOnce)
{
    KVBWebCache::setPageWidth(300, 2.0);
    ui::ImageView view;
    show(view, pageUrl(2));
    settle();
    // Drops only the decoded pages and keeps the downloaded entry, so decodeImageWithKey has to
    // decode again from the cached data.
    LKImageURLCache::standardURLCache()->decodedPages().removeAll();
    const auto& comic = m_server.catalogue().comics().front();
    // Page 2 of the chapter is pages.at(1); its source width and height are what
    // decodeImageWithKey must report synchronously.
    const auto& source = comic.chapters.front().pages.at(1);

    auto onMain = KVBWebCache::mainThreadPageDecodeCount();
    auto delivered = std::make_shared<std::vector<std::shared_ptr<ui::Image>>>();
    // The returned size is available at once, before any decode; the image itself arrives later,
    // on the main thread.
    auto size = KVBWebCache::decodeImageWithKey(pageUrl(2), [delivered](std::shared_ptr<ui::Image> image) {
        EXPECT_TRUE(foundation::RunLoop::isMainThread());
        delivered->push_back(std::move(image));
    });
    ASSERT_TRUE(size);
    EXPECT_EQ(*size, (ui::Size{static_cast<double>(source.width), static_cast<double>(source.height)}));
    ASSERT_TRUE(foundation::RunLoop::main().runUntil([delivered] { return !delivered->empty(); }, kIoTimeout));
    ASSERT_EQ(delivered->size(), 1u);
    ASSERT_TRUE(delivered->front());
    EXPECT_EQ(delivered->front()->pixelWidth(), 300);
    EXPECT_EQ(KVBWebCache::decodedImageWithKey(pageUrl(2)), delivered->front());
    EXPECT_EQ(KVBWebCache::mainThreadPageDecodeCount(), onMain);

    // Page 3 was never downloaded, so the call returns nothing. Draining the global queue and the
    // main loop afterwards makes any callback that was wrongly queued run inside this test and
    // trip ADD_FAILURE.
    EXPECT_FALSE(KVBWebCache::decodeImageWithKey(pageUrl(3), [](std::shared_ptr<ui::Image>) { ADD_FAILURE(); }))
        << "nothing cached: nothing decoded, nothing called";
    foundation::GlobalQueue::shared().waitIdle();
    foundation::RunLoop::main().runPending();
}

TEST_F(KVBWebCacheTest, RequestsForAPageStillDownloadingShareOneGetAndAViewGivenAnotherPageDropsOut)
{
    // No completion can run before the run loop does, so every request below finds the first
    // download still in flight.
    ui::ImageView reader, reloaded, reused;
    // Five requests are made before the run loop turns. Page 1 must be fetched once and shared by
    // the three views that still want it. The reused view's page 1 request is dropped when it is
    // given page 2.
    auto first = show(reader, pageUrl(1));
    auto again = show(reader, pageUrl(1)); // the same view asking again, as a reload does
    auto second = show(reloaded, pageUrl(1));
    auto dropped = show(reused, pageUrl(1));
    auto replacement = show(reused, pageUrl(2)); // the cell was reused for another page meanwhile
    settle();

    EXPECT_EQ(m_server.requestCount(pagePath(1)), 1);
    EXPECT_EQ(m_server.requestCount(pagePath(2)), 1);
    for (const auto* completions : {first.get(), again.get(), second.get()}) {
        ASSERT_EQ(completions->size(), 1u);
        ASSERT_TRUE(completions->front());
        EXPECT_EQ(completions->front(), first->front()) << "one download, one decoded image for everyone";
    }
    EXPECT_TRUE(dropped->empty());
    EXPECT_EQ(replacement->size(), 1u);
    // The reader view still shows the placeholder, since downloads never go into the view.
    EXPECT_EQ(reader.image(), m_placeholder);

    // Once it has arrived, the page comes from the cache and a later download starts afresh.
    LKImageURLCache::standardURLCache()->removeAllImageCache();
    // After the clear, page 1 is neither cached nor in flight, so this request causes a second
    // GET.
    auto later = show(reader, pageUrl(1));
    settle();
    EXPECT_EQ(later->size(), 1u);
    EXPECT_EQ(m_server.requestCount(pagePath(1)), 2);
}

TEST_F(KVBWebCacheTest, ACachedPageIsShownAtOnceWithoutAGetOrACompletion)
{
    ui::ImageView first;
    show(first, pageUrl(2));
    settle();

    ui::ImageView second;
    auto completions = show(second, pageUrl(2));
    // A cache hit puts the image into the view synchronously. Even after settling, no completion
    // runs and no GET is made.
    ASSERT_TRUE(second.image());
    EXPECT_NE(second.image(), m_placeholder);
    settle();
    foundation::RunLoop::main().runPending();
    EXPECT_TRUE(completions->empty());
    EXPECT_EQ(m_server.requestCount(pagePath(2)), 1);
}

TEST_F(KVBWebCacheTest, RejectedDownloadsLeaveNoEntryNoCompletionAndTryAgainNextTime)
{
    struct Case {
        const char* name;
        Fault fault;
    };
    // Each case uses a fresh page, 3 through 6, so an entry left by an earlier case cannot hide
    // the rejection.
    const std::vector<Case> cases = {
        {"status 404", Fault{.status = 404}},
        {"image/png", Fault{.contentType = "image/png"}},
        {"garbage as image/jpeg", Fault{.replaceBody = "these bytes are no picture"}},
        {"dropped connection", Fault{.dropConnection = true}},
    };
    int page = 3;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        std::string path = pagePath(page);
        std::string url = pageUrl(page++);
        // With the fault set, the view keeps the placeholder and neither cache holds the URL.
        // After clearFaults, the same URL is fetched again and completes once. The count is at
        // least 2 because the faulty request also reached the server.
        m_server.setFault(path, c.fault);
        ui::ImageView view;
        auto completions = show(view, url);
        settle();
        EXPECT_TRUE(completions->empty());
        EXPECT_EQ(view.image(), m_placeholder);
        EXPECT_FALSE(KVBWebCache::getImageWithKey(url));
        EXPECT_FALSE(LKImageURLCache::standardURLCache()->cachedResponseForRequest(net::URLRequest(url)));

        m_server.clearFaults();
        auto retried = show(view, url);
        settle();
        EXPECT_EQ(retried->size(), 1u);
        EXPECT_GE(m_server.requestCount(path), 2);
    }
}

TEST_F(KVBWebCacheTest, ACachedEntryThatDoesNotDecodeKeepsThePlaceholderAndIsFetchedAgain)
{
    // Stores a response labelled image/jpeg whose body cannot decode; getImageWithKey ignores it,
    // and show downloads the page, which replaces the entry.
    net::HttpResponse head{pageUrl(7), 200, {{"content-type", "image/jpeg"}}, "image/jpeg"};
    LKImageURLCache::standardURLCache()->storeCachedResponse(net::CachedURLResponse(head, "broken"),
                                                             net::URLRequest(pageUrl(7)));
    EXPECT_FALSE(KVBWebCache::getImageWithKey(pageUrl(7)));

    ui::ImageView view;
    auto completions = show(view, pageUrl(7));
    EXPECT_EQ(view.image(), m_placeholder);
    settle();
    EXPECT_EQ(completions->size(), 1u);
    EXPECT_EQ(m_server.requestCount(pagePath(7)), 1);
    EXPECT_TRUE(KVBWebCache::getImageWithKey(pageUrl(7)));
}

TEST_F(KVBWebCacheTest, ARedirectedPageIsFoundUnderTheRequestedUrl)
{
    // Page 8 redirects to page 9. The image must be found under both URLs, and a second show of
    // page 8 is a cache hit with no further GET of page 8.
    m_server.setFault(pagePath(8), Fault{.redirectTo = pagePath(9)});
    ui::ImageView view;
    auto completions = show(view, pageUrl(8));
    settle();
    ASSERT_EQ(completions->size(), 1u);
    EXPECT_TRUE(KVBWebCache::getImageWithKey(pageUrl(8)));
    EXPECT_TRUE(KVBWebCache::getImageWithKey(pageUrl(9)));

    ui::ImageView again;
    show(again, pageUrl(8));
    EXPECT_NE(again.image(), m_placeholder);
    settle();
    EXPECT_EQ(m_server.requestCount(pagePath(8)), 1);
}

TEST_F(KVBWebCacheTest, AfterRemoveAllEveryPageIsDownloadedAgain)
{
    ui::ImageView view;
    show(view, pageUrl(1));
    settle();
    LKImageURLCache::standardURLCache()->removeAllImageCache();
    EXPECT_FALSE(KVBWebCache::getImageWithKey(pageUrl(1)));
    auto completions = show(view, pageUrl(1));
    EXPECT_EQ(view.image(), m_placeholder);
    settle();
    EXPECT_EQ(completions->size(), 1u);
    EXPECT_EQ(m_server.requestCount(pagePath(1)), 2);
}

TEST_F(KVBWebCacheTest, WithoutAUrlOnlyThePlaceholderIsSetAndABadUrlFailsQuietly)
{
    ui::ImageView view;
    // An empty URL only sets the placeholder. A malformed one gives no completion and no cache
    // entry, and the view keeps the placeholder.
    auto none = show(view, "");
    EXPECT_EQ(view.image(), m_placeholder);
    auto bad = show(view, "not a url at all");
    settle();
    EXPECT_TRUE(none->empty());
    EXPECT_TRUE(bad->empty());
    EXPECT_EQ(view.image(), m_placeholder);
    EXPECT_FALSE(KVBWebCache::getImageWithKey("not a url at all"));
}

TEST_F(KVBWebCacheTest, TheCachePathExistsOnlyOnceTheFolderDoes)
{
    // No path exists before anything has been stored. After one download, the path ends with "/"
    // and names the disk directory of the standard URL cache.
    EXPECT_FALSE(KVBWebCache::getImageCachePath());
    ui::ImageView view;
    show(view, pageUrl(1));
    settle();
    auto path = KVBWebCache::getImageCachePath();
    ASSERT_TRUE(path);
    EXPECT_EQ(*path, (foundation::Sandbox::cachesDirectory() / "com.lumeko.comic" / "LKImageURLCache").string() + "/");
    EXPECT_EQ(fs::path(*path).parent_path(), LKImageURLCache::standardURLCache()->diskDirectory());
}

} // namespace
