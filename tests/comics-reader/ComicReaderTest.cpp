/*
 * Tests the chapter reader, which shows one chapter of a catalogue comic as a vertical strip of
 * page images inside a zooming scroll view. It is driven by the detail model and an order string.
 * The reader records the chapter in `LKHistoryManager` as soon as it opens, then fetches the
 * chapter's page list from the chapter path and each page image from `Catalogue::pagePath`. It
 * sizes rows from each image's aspect and keeps decoded pages in a bounded cache. The fixture
 * picks a five-chapter comic in `SetUp`. `open` pushes the reader without waiting, while
 * `openAndLoad` also lets the chapter answer, the HUD dismissal and the first page loads run.
 * Faults, reachability overrides and cache resets stage the network, cache and offline cases.
 */
#include "ComicScreenTest.h"

#include "comics/LKComicDisplayController.h"
#include "comics/LKDisplayCell.h"
#include "data/KVBWebCache.h"
#include "platform/ui/TapGestureRecognizer.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <set>

namespace {

using comicstest::ComicScreenTest;
using contentserver::Catalogue;
using contentserver::Fault;

// Path of the chapter endpoint, the key for its faults and request counts.
const std::string kChapter = "/api/mh/getCartoonChapter.php";
constexpr double kPlaceholderHeight = 200; // "banner_loading" is 300 x 200 points

// A PNG signature and header claiming a size, without any pixel data.
std::string pngHeader(std::uint32_t width, std::uint32_t height)
{
    // Standard CRC-32 computed bit by bit, which PNG requires over each chunk's type and data.
    auto crc32 = [](const std::string& bytes) {
        std::uint32_t crc = 0xffffffffu;
        for (unsigned char byte : bytes) {
            crc ^= byte;
            // `0u - (crc & 1u)` is all ones when the low bit is set and zero otherwise, so the
            // polynomial is XORed in only for odd values, without a branch.
            for (int bit = 0; bit < 8; ++bit) crc = (crc >> 1) ^ (0xedb88320u & (0u - (crc & 1u)));
        }
        return ~crc;
    };
    // PNG stores integers with the most significant byte first.
    auto bigEndian = [](std::uint32_t value) {
        return std::string{static_cast<char>(value >> 24), static_cast<char>(value >> 16), static_cast<char>(value >> 8),
                           static_cast<char>(value)};
    };
    // Chunk type, then width (4 bytes), height (4 bytes) and five one-byte fields: 13 bytes of
    // data.
    std::string chunk = "IHDR" + bigEndian(width) + bigEndian(height) + std::string("\x08\x06\x00\x00\x00", 5);
    // The length field counts only those 13 data bytes, while the CRC covers the type as well.
    return std::string("\x89PNG\r\n\x1a\n", 8) + bigEndian(13) + chunk + bigEndian(crc32(chunk));
}

class ComicReaderTest : public ComicScreenTest {
protected:
    void SetUp() override
    {
        ComicScreenTest::SetUp();
        // Points into the server's catalogue; tests may re-point it, as the bounded-cache test
        // does, and every helper then follows the new comic.
        comic = &comicWithChapters(5);
    }

    // Orders count from 1, so order 3 reads `chapters[2]`.
    const contentserver::Chapter& chapter(int order) const { return comic->chapters[static_cast<std::size_t>(order - 1)]; }

    // Opens the reader as the detail screen does; the pages are not waited for.
    std::shared_ptr<LKComicDisplayController> open(std::optional<std::string> order,
                                                   std::shared_ptr<LKComicModel> model = nullptr)
    {
        auto reader = std::make_shared<LKComicDisplayController>();
        reader->setOrder(std::move(order));
        // Without a model argument, the reader gets the catalogue comic's detail record, just as
        // the detail screen would pass it.
        reader->setDetailComicModel(model ? model : detailRecord(*comic));
        push(reader);
        return reader;
    }

    std::shared_ptr<LKComicDisplayController> openAndLoad(int order)
    {
        auto reader = open(std::to_string(order));
        // The first settle brings the chapter answer, the 0.6 seconds run past the HUD's
        // half-second dismissal, and the second settle lets the page requests that followed
        // complete.
        settle();
        advance(0.6);
        settle();
        return reader;
    }

    std::string pagePath(int order, int page) const { return Catalogue::pagePath(comic->id, chapter(order).number, page); }

    // Sums requests over every page path of the chapter, repeats included, so a page fetched twice
    // counts twice.
    int pageRequests(int order) const
    {
        int total = 0;
        for (std::size_t page = 1; page <= chapter(order).pages.size(); ++page) {
            total += server.requestCount(pagePath(order, static_cast<int>(page)));
        }
        return total;
    }

    std::optional<std::string> historyOrder() const
    {
        auto stored = LKHistoryManager::shareDefault().ModelWithName(comic->name);
        // Returns `(no row)` when no history row exists, so a missing row is told apart from a row
        // whose order is empty.
        return stored ? stored->order() : std::optional<std::string>("(no row)");
    }

    double rowHeight(LKComicDisplayController& reader, int row)
    {
        // Dereferences the delegate's optional height, so it is only called for rows the reader
        // answers for.
        return *reader.heightForRowAtIndexPath(*reader.tableView(), {0, row});
    }

    // Drags the strip towards its end, letting every page in view load on the way.
    void readToTheEnd(LKComicDisplayController& reader, const std::function<void()>& onEachStep = {})
    {
        auto& table = reader.tableView();
        // Stops within one point of the maximum offset, or after 400 drags.
        for (int i = 0; i < 400 && table->contentOffset().y < table->maximumContentOffset().y - 1; ++i) {
            // A slow drag, let go without speed, so that every page comes into view.
            finger().drag({187, 550}, {187, 250}, 0.3, 10, 0.3);
            advance(0.5);
            settle();
            if (onEachStep) onEachStep();
        }
    }

    // Taps 25 points above the bottom of the 667-point screen, 75 points in from either side,
    // which lands inside the 50-point bottom bar at y 617.
    void tapPrevious() { finger().tap({75, 667 - 25}); }
    void tapNext() { finger().tap({375 - 75, 667 - 25}); }

    const contentserver::Comic* comic = nullptr;
};

TEST_F(ComicReaderTest, WritesTheHistoryBeforeThePagesLoadAndMovesTheRowToTheEnd)
{
    const auto& other = server.catalogue().comics().back();
    // Two stored rows, so the reopened comic's row must move behind the other one.
    ASSERT_TRUE(LKHistoryManager::shareDefault().insertModel(record(*comic)));
    ASSERT_TRUE(LKHistoryManager::shareDefault().insertModel(record(other)));
    // The page list arrives a second late, so the checks before `settle()` see the reader before
    // any pages exist.
    server.setFault(kChapter, Fault{.delaySeconds = 1.0});

    auto reader = open("3");
    EXPECT_EQ(historyOrder(), std::string("3"));
    EXPECT_TRUE(reader->itemArrM().empty()) << "the pages are still on their way";
    auto rows = LKHistoryManager::shareDefault().searchAllData();
    ASSERT_EQ(rows.size(), 2u);
    EXPECT_EQ(rows.back()->name(), comic->name) << "the re-read comic comes last in storage order";
    EXPECT_EQ(reader->detailComicModel()->order(), std::string("3"));
    ASSERT_TRUE(reader->navigationTitle());
    EXPECT_EQ(reader->navigationTitle()->text(), chapter(3).title);
    EXPECT_EQ(hud()->kind(), kit::HUDKind::Spinner);

    settle();
    // The query holds the chapter number, page 0, the comic id and a limit of 1000000 that asks
    // for every page at once.
    EXPECT_EQ(server.lastTarget(kChapter), kChapter + "?number=" + std::to_string(chapter(3).number) + "&page=0&id=" +
                                               std::to_string(comic->id) + "&limit=1000000&os=ios");
    EXPECT_EQ(reader->itemArrM().size(), chapter(3).pages.size());
    EXPECT_TRUE(hud()->isVisible());
    advance(0.5);
    // The spinner stays up until half a second after the pages have arrived.
    EXPECT_FALSE(hud()->isVisible()) << "dismissed half a second after the pages arrived";
}

TEST_F(ComicReaderTest, AHistoryWriteThatFailsKeepsTheEarlierRow)
{
    // Row `a` has id 5 and name A, and row `b` has id 9 and name B; the model below takes `b`'s id
    // with `a`'s name, clashing with both stored rows.
    auto a = record(*comic);
    a->setComic_id(std::string("5"));
    a->setName(std::string("A"));
    auto b = record(*comic);
    b->setComic_id(std::string("9"));
    b->setName(std::string("B"));
    ASSERT_TRUE(LKHistoryManager::shareDefault().insertModel(a));
    ASSERT_TRUE(LKHistoryManager::shareDefault().insertModel(b));
    auto model = detailRecord(*comic);
    model->setComic_id(std::string("9"));
    model->setName(std::string("A"));
    open("1", model);
    auto kept = LKHistoryManager::shareDefault().ModelWithName(std::string("A"));
    ASSERT_TRUE(kept);
    // The stored row for A still carries id 5 after the write failed.
    EXPECT_EQ(kept->comic_id(), std::string("5"));
    settle();
}

TEST_F(ComicReaderTest, RowsTakeTheHeightOfTheirImagesAspect)
{
    auto reader = open("1");
    settle();
    ASSERT_FALSE(reader->itemArrM().empty());
    advance(0.5);
    settle();
    readToTheEnd(*reader);
    const auto& pages = chapter(1).pages;
    ASSERT_EQ(reader->itemArrM().size(), pages.size());
    for (std::size_t i = 0; i < pages.size(); ++i) {
        SCOPED_TRACE("page " + std::to_string(i + 1));
        // For example, a page 800 wide and 1200 high at the 375-point width gives floor(562.5) =
        // 562.
        double expected = std::floor(pages[i].height * 375.0 / pages[i].width);
        EXPECT_DOUBLE_EQ(rowHeight(*reader, static_cast<int>(i)), expected);
    }
    // Back to the top and down again: the pages come from the caches.
    int fetched = pageRequests(1);
    // Every page was fetched at least once on the first pass.
    EXPECT_GE(fetched, static_cast<int>(pages.size()));
    reader->tableView()->setContentOffset({0, 0});
    readToTheEnd(*reader);
    EXPECT_EQ(pageRequests(1), fetched) << "a page downloaded once is not fetched again";

    // The strip shows the page images themselves, decoded at the size they are shown at: the
    // row's width at the screen's scale, the aspect kept.
    for (auto& cell : reader->tableView()->visibleCells()) {
        auto display = std::dynamic_pointer_cast<LKDisplayCell>(cell);
        ASSERT_TRUE(display);
        auto image = display->iconImageView()->image();
        ASSERT_TRUE(image);
        // 750 pixels is the 375-point row at scale 2, the size each page is decoded at.
        EXPECT_EQ(image->pixelWidth(), 750);
        EXPECT_EQ(image->scale(), 2.0);
        EXPECT_NEAR(image->size().height, display->iconImageView()->frame().height(), 1.0);
    }
}

TEST_F(ComicReaderTest, BeforeItsImageIsKnownARowHasThePlaceholdersHeight)
{
    const auto& pages = chapter(1).pages;
    for (std::size_t page = 1; page <= pages.size(); ++page) {
        // Every page image is delayed, so right after the page list arrives no image is known yet.
        server.setFault(pagePath(1, static_cast<int>(page)), Fault{.delaySeconds = 1.0});
    }
    auto reader = open("1");
    ASSERT_TRUE(waitFor([&] { return !reader->itemArrM().empty(); }));
    EXPECT_DOUBLE_EQ(rowHeight(*reader, 0), kPlaceholderHeight);
    // No height has been recorded yet, so row 0 falls back to the placeholder's 200 points.
    EXPECT_TRUE(reader->tableViewRowHeightDict().empty());
    settle();
    EXPECT_DOUBLE_EQ(rowHeight(*reader, 0), std::floor(pages[0].height * 375.0 / pages[0].width));
}

TEST_F(ComicReaderTest, OnlyAFinitePositiveAspectGivesARowHeight)
{
    struct Case {
        const char* name;
        ui::Size size;
        std::optional<double> height;
    };
    const double nan = std::numeric_limits<double>::quiet_NaN();
    // 800 × 1200 gives 1200 × 375 / 800 = 562.5; 1 × 10^9 is capped at `kMaximumRowHeight`; with
    // 5e-324, the smallest subnormal double, as the width, 1 × 375 / 5e-324 overflows to infinity
    // and is rejected.
    const std::vector<Case> cases = {
        {"800 x 1200", {800, 1200}, 562.5},
        {"0 x 0", {0, 0}, std::nullopt},
        {"0 wide", {0, 100}, std::nullopt},
        {"negative", {-800, 1200}, std::nullopt},
        {"not a number", {nan, 1200}, std::nullopt},
        {"1 x 10^9", {1, 1e9}, LKComicDisplayController::kMaximumRowHeight},
        {"a height past every double", {5e-324, 1}, std::nullopt},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(LKComicDisplayController::rowHeightForImageSize(c.size, 375), c.height);
    }

    auto reader = openAndLoad(1);
    std::size_t recorded = reader->tableViewRowHeightDict().size();
    advance(1.0);
    // Drains the pages' own tasks first, so the queue check below only sees what `storeRowHeight`
    // might add.
    foundation::RunLoop::main().runPending();
    ASSERT_FALSE(foundation::RunLoop::main().hasQueuedTasks());
    // A null image and a zero-sized image must both be refused without recording a height.
    for (auto image : {std::shared_ptr<ui::Image>(), std::make_shared<ui::Image>(0, 0, 1.0, std::vector<std::uint32_t>{})}) {
        EXPECT_FALSE(reader->storeRowHeight("http://127.0.0.1/none.jpg", image));
    }
    EXPECT_EQ(reader->tableViewRowHeightDict().size(), recorded);
    EXPECT_FALSE(foundation::RunLoop::main().hasQueuedTasks()) << "no reload is queued";
}

TEST_F(ComicReaderTest, PagesThatAreNoUsablePictureKeepThePlaceholderWithoutCrashing)
{
    // Pages 1 to 3 answer with bytes that are not a picture, a header claiming 0 × 0, and a header
    // claiming 1 × 10^9.
    const std::vector<std::string> bodies = {"these bytes are no picture", pngHeader(0, 0), pngHeader(1, 1000000000)};
    for (std::size_t i = 0; i < bodies.size(); ++i) {
        server.setFault(pagePath(1, static_cast<int>(i) + 1), Fault{.replaceBody = bodies[i]});
    }
    auto reader = openAndLoad(1);
    for (std::size_t i = 0; i < bodies.size(); ++i) {
        SCOPED_TRACE("page " + std::to_string(i + 1));
        std::string url = *reader->itemArrM()[i]->icon();
        EXPECT_FALSE(reader->tableViewRowHeightDict().count(url));
        EXPECT_FALSE(KVBWebCache::getImageWithKey(url));
        EXPECT_DOUBLE_EQ(rowHeight(*reader, static_cast<int>(i)), kPlaceholderHeight);
    }
    // The rows are tried again when they are configured anew.
    int before = server.requestCount(pagePath(1, 1));
    reader->tableView()->reloadData();
    settle();
    // A reload configures the cells anew, and page 1, which was never cached, is fetched exactly
    // once more.
    EXPECT_EQ(server.requestCount(pagePath(1, 1)), before + 1);
}

TEST_F(ComicReaderTest, ARedirectedPageShowsAndIsNotFetchedAgain)
{
    // Page 1 redirects to page 2's image; the row's height is recorded under page 1's own URL.
    server.setFault(pagePath(1, 1), Fault{.redirectTo = pagePath(1, 2)});
    auto reader = openAndLoad(1);
    std::string url = *reader->itemArrM()[0]->icon();
    EXPECT_TRUE(reader->tableViewRowHeightDict().count(url));
    auto cell = std::dynamic_pointer_cast<LKDisplayCell>(reader->tableView()->cellForRowAtIndexPath({0, 0}));
    ASSERT_TRUE(cell);
    ASSERT_TRUE(cell->iconImageView()->image());
    EXPECT_EQ(cell->iconImageView()->image()->pixelWidth(), 750) << "the 800 px page, at the width it is shown";
    int requests = server.requestCount(pagePath(1, 1));
    reader->tableView()->reloadData();
    settle();
    // The redirected page is served from the cache on reload, not fetched again.
    EXPECT_EQ(server.requestCount(pagePath(1, 1)), requests);
}

TEST_F(ComicReaderTest, ATapSlidesBothBarsOutAndASecondBringsThemBack)
{
    auto reader = openAndLoad(2);
    auto bar = reader->bottomView();
    ASSERT_TRUE(bar);
    // A tap in the strip's middle first slides the navigation view to the right and the bottom bar
    // to the left; a second tap brings both back to their full-width frames.
    finger().tap({187, 333});
    EXPECT_TRUE(reader->bootomViewIsShow());
    advance(0.5);
    EXPECT_EQ(reader->navigationView()->frame(), (ui::Rect{375, 0, 1, 64}));
    EXPECT_EQ(bar->frame(), (ui::Rect{-375, 617, 1, 50}));
    finger().tap({187, 333});
    advance(0.5);
    EXPECT_FALSE(reader->bootomViewIsShow());
    EXPECT_EQ(reader->navigationView()->frame(), (ui::Rect{0, 0, 375, 64}));
    EXPECT_EQ(bar->frame(), (ui::Rect{0, 617, 375, 50}));

    // Changing chapter must not add a second bar or a second tap recognizer, either of which would
    // make one tap toggle twice.
    tapNext();
    settle();
    advance(0.6);
    finger().tap({187, 333});
    advance(0.5);
    EXPECT_TRUE(reader->bootomViewIsShow()) << "after a chapter change one tap still toggles once";
    EXPECT_EQ(reader->bottomView(), bar) << "one bar";
    const auto& recognizers = reader->tableView()->gestureRecognizers();
    EXPECT_EQ(std::count_if(recognizers.begin(), recognizers.end(),
                            [](auto& r) { return std::dynamic_pointer_cast<ui::TapGestureRecognizer>(r) != nullptr; }),
              1)
        << "one tap recognizer";
}

TEST_F(ComicReaderTest, PreviousAtTheFirstAndNextAtTheLastOnlyShowTheirMessages)
{
    struct Case {
        int order;
        bool next;
        const char* message;
    };
    int last = static_cast<int>(comic->chapters.size());
    // Order 1 going back and the last order going forward have nowhere to go.
    const std::vector<Case> cases = {{1, false, "已经是第一章了"}, {last, true, "已经是最后一章了"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.message);
        auto reader = openAndLoad(c.order);
        int requests = server.requestCount(kChapter);
        auto rows = LKHistoryManager::shareDefault().searchAllData();
        c.next ? tapNext() : tapPrevious();
        EXPECT_EQ(hud()->kind(), kit::HUDKind::Info);
        EXPECT_EQ(hud()->text(), c.message);
        // The message is still shown after 1.9 seconds and gone by 2.1, so it lasts about two
        // seconds.
        advance(1.9);
        EXPECT_TRUE(hud()->isVisible());
        advance(0.2);
        EXPECT_FALSE(hud()->isVisible());
        settle();
        EXPECT_EQ(reader->order(), std::to_string(c.order));
        // Neither the chapter request count nor the history rows change at the edges.
        EXPECT_EQ(server.requestCount(kChapter), requests);
        EXPECT_EQ(LKHistoryManager::shareDefault().searchAllData().size(), rows.size());
        EXPECT_EQ(historyOrder(), std::to_string(c.order));
        navigation->popViewController(false);
        settle();
    }
}

TEST_F(ComicReaderTest, NextMovesToTheFollowingChapterAndPreviousBack)
{
    auto reader = openAndLoad(4);
    auto& table = reader->tableView();
    // The strip is scrolled part way down so the return to the top can be seen later.
    table->setContentOffset({0, 300});
    server.setFault(kChapter, Fault{.delaySeconds = 1.0});
    tapNext();
    EXPECT_EQ(reader->order(), std::string("5"));
    EXPECT_EQ(historyOrder(), std::string("5"));
    EXPECT_EQ(reader->navigationTitle()->text(), chapter(5).title);
    // Title, order and history switch at the tap, while the old pages remain until the delayed
    // answer arrives.
    EXPECT_EQ(reader->itemArrM().size(), chapter(4).pages.size()) << "the old pages stay until the new ones arrive";

    settle();
    EXPECT_EQ(reader->itemArrM().size(), chapter(5).pages.size());
    EXPECT_EQ(*reader->itemArrM().front()->icon(), server.baseURL() + pagePath(5, 1));
    advance(0.25);
    // A quarter second after the new pages arrive, the strip is back at its top.
    EXPECT_DOUBLE_EQ(table->contentOffset().y, table->minimumContentOffset().y) << "back at the first page";

    server.clearFaults();
    tapPrevious();
    settle();
    EXPECT_EQ(reader->order(), std::string("4"));
    EXPECT_EQ(historyOrder(), std::string("4"));
    EXPECT_EQ(reader->itemArrM().size(), chapter(4).pages.size());
}

TEST_F(ComicReaderTest, AChapterTheRecordCannotOpenWritesNothingAsksNothingAndShowsNoTitle)
{
    struct Case {
        const char* name;
        std::optional<std::string> order;
        std::function<void(LKComicModel&)> change;
    };
    std::string pastTheEnd = std::to_string(comic->chapters.size() + 1);
    // Each case is unusable: an order outside 1 to 5, not a number, missing, or too large for an
    // integer; or a record that lacks its name, its comic id or its chapter list.
    const std::vector<Case> cases = {
        {"order 0", std::string("0"), {}},
        {"past the end", pastTheEnd, {}},
        {"not a number", std::string("x"), {}},
        {"no order", std::nullopt, {}},
        {"overflowing", std::string("99999999999999999999"), {}},
        {"no name", std::string("1"), [](LKComicModel& m) { m.setName(std::nullopt); }},
        {"no comic id", std::string("1"), [](LKComicModel& m) { m.setComic_id(std::nullopt); }},
        {"no chapters", std::string("1"), [](LKComicModel& m) { m.setChapter({}); }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        auto model = detailRecord(*comic);
        if (c.change) c.change(*model);
        auto reader = open(c.order, model);
        settle();
        EXPECT_TRUE(LKHistoryManager::shareDefault().searchAllData().empty());
        EXPECT_EQ(server.requestCount(kChapter), 0);
        EXPECT_FALSE(reader->navigationTitle());
        EXPECT_FALSE(hud()->isVisible());
        EXPECT_TRUE(reader->itemArrM().empty());
        tapPrevious();
        // A previous-tap in this state must be harmless too, and 2.1 seconds outlast any message
        // it shows.
        advance(2.1);
        navigation->popViewController(false);
        settle();
        // History and request counts are reset after each case, because every case expects both to
        // be empty.
        LKHistoryManager::shareDefault().removeAllObject();
        server.resetCounts();
    }
}

TEST_F(ComicReaderTest, ServerTextStaysInsideItsQueryValues)
{
    auto model = detailRecord(*comic);
    // A comic id spelled like a template token stays as given in the query.
    model->setComic_id(std::string("ChapterNumber"));
    auto chapters = model->chapter();
    chapters[0]->setNumber(std::string("1&page=9#"));
    model->setChapter(chapters);
    open("1", model);
    settle();
    // The chapter number's `&`, `=` and `#` are percent-encoded, so they cannot add or cut query
    // parameters.
    EXPECT_EQ(server.lastTarget(kChapter), kChapter + "?number=1%26page%3D9%23&page=0&id=ChapterNumber&limit=1000000&os=ios");
}

TEST_F(ComicReaderTest, AnEmptyPageListShowsAnEmptyStrip)
{
    struct Case {
        const char* name;
        Fault fault;
    };
    const std::vector<Case> cases = {
        {"an empty list", Fault{.replaceBody = "[]"}},
        {"an object", Fault{.replaceBody = R"({"icon":"x"})"}},
        {"an empty body", Fault{.body = Fault::Body::Empty}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        server.setFault(kChapter, c.fault);
        auto reader = openAndLoad(1);
        EXPECT_TRUE(reader->itemArrM().empty());
        EXPECT_EQ(reader->tableView()->numberOfRowsInSection(0), 0);
        navigation->popViewController(false);
        settle();
    }
}

TEST_F(ComicReaderTest, AFailedPageRequestLeavesTheStripUnderTheNewTitle)
{
    auto reader = openAndLoad(1);
    std::size_t pages = reader->itemArrM().size();
    server.setFault(kChapter, Fault{.status = 500});
    foundation::LogCapture log;
    tapNext();
    settle();
    // When the chapter request fails, the old pages stay, while the title and history already name
    // chapter 2.
    EXPECT_EQ(reader->itemArrM().size(), pages);
    EXPECT_EQ(reader->navigationTitle()->text(), chapter(2).title);
    EXPECT_EQ(historyOrder(), std::string("2"));
    EXPECT_TRUE(log.contains(kChapter)) << log.text();
}

TEST_F(ComicReaderTest, OfflineTheChapterAndItsPagesComeFromTheCaches)
{
    auto online = openAndLoad(1);
    readToTheEnd(*online);
    int pages = pageRequests(1);
    navigation->popViewController(false);
    settle();
    online.reset();
    // Clears the memory copy of the URL cache, so the offline pass has to read the pages from
    // disk.
    LKImageURLCache::resetStandardURLCache(); // as after a restart: the pages come from disk

    net::ReachabilityMonitor::shared().forceStatus(net::ReachabilityStatus::NotReachable);
    int chapters = server.requestCount(kChapter);
    auto offline = openAndLoad(1);
    EXPECT_EQ(offline->itemArrM().size(), chapter(1).pages.size());
    // Offline, the chapter list is served from the cache with no request.
    EXPECT_EQ(server.requestCount(kChapter), chapters);
    readToTheEnd(*offline);
    EXPECT_EQ(pageRequests(1), pages) << "no page is fetched again";
    // Every page's height is known again from the cached images.
    EXPECT_EQ(offline->tableViewRowHeightDict().size(), chapter(1).pages.size());
}

TEST_F(ComicReaderTest, TheNetworkReturningLeavesTheReadersPlaceInAChapterShownFromTheCopy)
{
    auto online = openAndLoad(1);
    navigation->popViewController(false);
    settle();
    online.reset();

    net::ReachabilityMonitor::shared().forceStatus(net::ReachabilityStatus::NotReachable);
    auto reader = openAndLoad(1);
    ASSERT_EQ(reader->itemArrM().size(), chapter(1).pages.size());
    finger().drag({187, 550}, {187, 250}, 0.3, 10, 0.3);
    advance(0.5);
    settle();
    double place = reader->tableView()->contentOffset().y;
    ASSERT_GT(place, 0);
    auto firstPage = reader->itemArrM().front();
    int chapters = server.requestCount(kChapter);

    // `nullopt` ends the override, so the real reachability status applies again.
    net::ReachabilityMonitor::shared().forceStatus(std::nullopt);
    settle();
    advance(1.0);
    settle();
    EXPECT_EQ(server.requestCount(kChapter), chapters + 1) << "the chapter is asked of the network";
    // The reader asks the network again, but it keeps the same first page object and the scroll
    // position the reader had.
    EXPECT_EQ(reader->itemArrM().front(), firstPage);
    EXPECT_EQ(reader->tableView()->contentOffset().y, place);
}

TEST_F(ComicReaderTest, CachedPagesShowThePlaceholderAtTheirFinalHeightThenFillInDecodedOnceOffTheMainThread)
{
    auto first = openAndLoad(1);
    readToTheEnd(*first);
    navigation->popViewController(false);
    settle();
    // Dropping the reader releases its decoded pages, while the cached bytes stay for the next
    // open.
    first.reset(); // the closed reader's decoded pages go; the cached bytes stay

    auto decodes = KVBWebCache::pageDecodeCount();
    auto onMain = KVBWebCache::mainThreadPageDecodeCount();
    auto reader = open("1");
    // Up to the reload that the chapter's answer makes, and not a task further: the pages
    // are being decoded meanwhile.
    ASSERT_TRUE(foundation::RunLoop::main().runUntil([&] { return !reader->itemArrM().empty(); }, comicstest::kIoTimeout));
    const auto& page = chapter(1).pages.front();
    double height = std::floor(page.height * 375.0 / page.width);
    // The row already has its final height, read from the cached page before decoding, so the
    // placeholder is shown at that height.
    EXPECT_EQ(rowHeight(*reader, 0), height) << "the row has its page's height before the page is decoded";
    auto cell = std::dynamic_pointer_cast<LKDisplayCell>(reader->tableView()->cellForRowAtIndexPath({0, 0}));
    ASSERT_TRUE(cell);
    EXPECT_EQ(cell->iconImageView()->image(), ui::Image::named(LKComicDisplayController::kPlaceholderName));

    settle();
    cell = std::dynamic_pointer_cast<LKDisplayCell>(reader->tableView()->cellForRowAtIndexPath({0, 0}));
    ASSERT_TRUE(cell);
    auto shown = cell->iconImageView()->image();
    ASSERT_TRUE(shown);
    EXPECT_EQ(shown->pixelWidth(), 750);
    EXPECT_EQ(rowHeight(*reader, 0), height);
    // Replacing the placeholder with the decoded page does not change the row's frame.
    EXPECT_EQ(cell->frame().height(), height) << "filling in moves nothing";

    readToTheEnd(*reader);
    EXPECT_EQ(KVBWebCache::mainThreadPageDecodeCount(), onMain) << "no page is decoded on the main thread";
    // No page is decoded on the main thread, and each page is decoded exactly once.
    EXPECT_EQ(KVBWebCache::pageDecodeCount() - decodes, chapter(1).pages.size()) << "each page once";
}

TEST_F(ComicReaderTest, DecodedPagesStayBoundedAndCellsOffTheStripLetGoOfTheirs)
{
    const contentserver::Comic* longest = comic;
    int longestOrder = 1;
    // Finds the chapter with the most pages in the whole catalogue; `entry.order` counts from 1,
    // as in `chapter()`.
    for (const auto& candidate : server.catalogue().comics()) {
        for (const auto& entry : candidate.chapters) {
            if (entry.pages.size() > longest->chapters[static_cast<std::size_t>(longestOrder - 1)].pages.size()) {
                longest = &candidate;
                longestOrder = entry.order;
            }
        }
    }
    comic = longest;
    // At least 30 pages, enough for the cache bound and cell reuse to matter.
    ASSERT_GE(chapter(longestOrder).pages.size(), 30u);
    auto reader = openAndLoad(longestOrder);
    // `owner_less` orders weak pointers by control block, so entries stay comparable after their
    // objects are gone.
    std::set<std::weak_ptr<ui::Image>, std::owner_less<>> shown;
    std::set<std::weak_ptr<LKDisplayCell>, std::owner_less<>> cells;
    readToTheEnd(*reader, [&] {
        for (auto& cell : reader->tableView()->visibleCells()) {
            auto display = std::dynamic_pointer_cast<LKDisplayCell>(cell);
            ASSERT_TRUE(display);
            cells.insert(display);
            if (display->iconImageView()->image()) shown.insert(display->iconImageView()->image());
        }
    });
    // Every page's height was recorded on the way down.
    EXPECT_EQ(reader->tableViewRowHeightDict().size(), chapter(longestOrder).pages.size());
    EXPECT_LE(reader->decodedPages().totalBytes(), LKComicDisplayController::kDecodedPagesCapacity);
    int waiting = 0;
    for (auto& weak : cells) {
        auto cell = weak.lock();
        // Only cells that are still alive but no longer in the table count as off the strip.
        if (!cell || cell->superview()) continue;
        ++waiting;
        EXPECT_FALSE(cell->iconImageView()->image()) << "a cell off the strip holds no page";
    }
    EXPECT_GT(waiting, 0);
    std::size_t alive = 0;
    for (auto& image : shown) alive += image.expired() ? 0 : 1;
    // What stays decoded: the bounded cache, the pages in view and the placeholder.
    EXPECT_LE(alive, reader->decodedPages().count() + reader->tableView()->visibleCells().size() + 1);
    // Fewer than half the pages may still be alive, so the earlier ones must have been released.
    EXPECT_LT(alive, chapter(longestOrder).pages.size() / 2);
}

TEST_F(ComicReaderTest, ZoomsTheWholeStripBetweenOneAndTwo)
{
    auto reader = openAndLoad(1);
    auto scroll = reader->backGroungScrollView();
    ASSERT_TRUE(scroll);
    EXPECT_DOUBLE_EQ(scroll->minimumZoomScale(), 1.0);
    EXPECT_DOUBLE_EQ(scroll->maximumZoomScale(), 2.0);
    // The scroll view zooms the whole table; the table itself offers nothing to zoom.
    EXPECT_EQ(reader->viewForZoomingInScrollView(*scroll), reader->tableView());
    EXPECT_FALSE(reader->viewForZoomingInScrollView(*reader->tableView()));
    EXPECT_EQ(reader->tableView()->superview(), scroll.get());
    // Pinches outward about the screen centre; the resulting scale must land inside the 1 to 2
    // range.
    finger().pinch({187, 333}, 80, 400);
    advance(1.0);
    EXPECT_GT(scroll->zoomScale(), 1.0);
    EXPECT_LE(scroll->zoomScale(), 2.0);
}

TEST_F(ComicReaderTest, ShowsABlackBarStyleWhileInView)
{
    auto reader = openAndLoad(1);
    // The bar is black while the reader is shown and returns to its default style once the
    // animated pop ends.
    EXPECT_EQ(navigation->navigationBar().barStyle(), ui::BarStyle::Black);
    navigation->popViewController(true);
    finishTransition();
    EXPECT_EQ(navigation->navigationBar().barStyle(), ui::BarStyle::Default);
}

TEST_F(ComicReaderTest, AClosedReaderIsReleasedAndItsLateAnswersChangeNothing)
{
    // The chapter answer arrives 0.3 seconds late, after the reader has been released.
    server.setFault(kChapter, Fault{.delaySeconds = 0.3});
    foundation::LogCapture log;
    auto reader = open("1");
    std::weak_ptr<LKComicDisplayController> weak = reader;
    reader.reset();
    navigation->popViewController(false);
    finishTransition();
    EXPECT_TRUE(weak.expired());
    EXPECT_TRUE(log.contains("~LKComicDisplayController()--dealloc")) << log.text();
    // Delivers the late answer and a second of timers with no reader left to receive them.
    settle();
    advance(1.0);
}

TEST_F(ComicReaderTest, PaintsTheStripInPageOrder)
{
    auto reader = openAndLoad(1);
    advance(1.0);
    auto image = snapshot("comic-reader.png");
    ASSERT_TRUE(image);
    finger().tap({187, 333});
    advance(0.6);
    // A second snapshot is taken after a tap has slid both bars out.
    snapshot("comic-reader-bars-hidden.png");
}

} // namespace
