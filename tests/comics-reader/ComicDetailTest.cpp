/*
 * Tests the comic detail screen pushed on a navigation stack against the local content server.
 * open() pushes a detail controller for a comic with twelve chapters and settles until its chapter
 * list has arrived. From there the tests drive the sort, favourite, read, more and share buttons,
 * chapter rows, reading history and offline caching. The history and favourites stores are the
 * app's shared ones, so a test that wrote to them clears them before its next round. Share results
 * are read back from the share sheet's outbox folder.
 */
#include "ComicScreenTest.h"

#include "comics/LKComicDetailController.h"
#include "comics/LKComicDisplayController.h"
#include "comics/LKListCell.h"
#include "platform/kit/SocialShareSheet.h"
#include "platform/ui/AlertController.h"

#include <fstream>

namespace {

namespace fs = std::filesystem;
using comicstest::ComicScreenTest;
using contentserver::Fault;

// The detail request's path; faults and request counts are keyed on it.
const std::string kDetail = "/api/mh/getCartoonInfo.php";
// The grey of odd rows and of the read button once history exists.
const ui::Color kGrey = ui::Color::fromRGB255(157, 157, 157);

class ComicDetailTest : public ComicScreenTest {
protected:
    void SetUp() override
    {
        ComicScreenTest::SetUp();
        // Twelve chapters are enough for the list to scroll and for rows in the middle to be
        // checked.
        comic = &comicWithChapters(12);
    }

    // Opens the detail screen as a list row does and waits for the comic's detail.
    std::shared_ptr<LKComicDetailController> open(std::shared_ptr<LKComicModel> model = nullptr)
    {
        auto detail = std::make_shared<LKComicDetailController>();
        // Without a model argument, the record of the fixture's comic is shown.
        detail->setComicModel(model ? model : record(*comic));
        push(detail);
        // settle lets the detail request answer and the table reload before the caller looks at
        // rows.
        settle();
        return detail;
    }

    // Lets the share sheet's background write finish and its answer arrive.
    static void settleShare()
    {
        // The half second lets the sheet's dismissal run before the background write and the
        // posted answer are drained.
        advance(0.5);
        foundation::GlobalQueue::shared().waitIdle();
        foundation::RunLoop::main().runPending();
    }
    static std::vector<fs::path> outbox()
    {
        std::vector<fs::path> kept;
        for (auto& entry : fs::directory_iterator(kit::SocialShareSheet::outboxDirectory())) kept.push_back(entry.path());
        return kept;
    }
    static nlohmann::json shareFile(const fs::path& folder)
    {
        std::ifstream in(folder / "share.json");
        // With exceptions off, a parse error yields a discarded value instead of throwing.
        return nlohmann::json::parse(in, nullptr, false);
    }

    LKComicDisplayController* reader() const { return dynamic_cast<LKComicDisplayController*>(top()); }

    std::vector<std::string> orders(LKComicDetailController& detail) const
    {
        std::vector<std::string> all;
        // Chapters without an order appear as "(nil)", so a missing order still shows up in a
        // comparison.
        for (auto& chapter : detail.listArrM()) all.push_back(chapter->order().value_or("(nil)"));
        return all;
    }

    std::vector<std::string> serverOrders() const
    {
        std::vector<std::string> all;
        // The chapters' orders in the server's order, as strings like the ones the screen keeps.
        for (auto& chapter : comic->chapters) all.push_back(std::to_string(chapter.order));
        return all;
    }

    // The row's cell as the table shows it (scrolled into view first).
    std::shared_ptr<LKListCell> row(LKComicDetailController& detail, int index)
    {
        auto table = detail.listTableView();
        // The row is scrolled to first without animation, because the table hands out cells only
        // for rows in view.
        table->scrollToRowAtIndexPath({0, index}, ui::TableViewScrollPosition::None, false);
        return std::dynamic_pointer_cast<LKListCell>(table->cellForRowAtIndexPath({0, index}));
    }

    void tapRow(LKComicDetailController& detail, int index)
    {
        auto cell = row(detail, index);
        ASSERT_TRUE(cell);
        // The tap goes through the window, as a finger would, rather than calling the delegate
        // directly.
        tapView(*cell);
    }

    void storeHistory(const std::optional<std::string>& order)
    {
        auto stored = record(*comic);
        // The stored order is the chapter to continue with; an empty optional stores history
        // without a chapter.
        stored->setOrder(order);
        ASSERT_TRUE(LKHistoryManager::shareDefault().insertModel(stored));
    }

    const contentserver::Comic* comic = nullptr;
};

TEST_F(ComicDetailTest, FillsFromTheRecordThenListsTheChaptersInServerOrder)
{
    // The one-second delay keeps the answer back, so the screen's first state can be checked.
    server.setFault(kDetail, Fault{.delaySeconds = 1.0});
    auto detail = std::make_shared<LKComicDetailController>();
    detail->setComicModel(record(*comic));
    push(detail);
    // Before the answer: the record's texts, no rows, the spinner turning.
    EXPECT_TRUE(showsText("漫画简介"));
    EXPECT_EQ(detail->comicNameLabel()->text(), comic->name);
    EXPECT_EQ(detail->authorLabel()->text(), comic->author);
    EXPECT_EQ(detail->stateLabel()->text(), comic->state);
    EXPECT_EQ(detail->introductionLabel()->text(), comic->introduction);
    // The introduction starts folded to two lines.
    EXPECT_EQ(detail->introductionLabel()->numberOfLines(), 2);
    EXPECT_TRUE(detail->listArrM().empty());
    // The spinner turns while the chapter list is on its way.
    EXPECT_EQ(hud()->kind(), kit::HUDKind::Spinner);
    EXPECT_EQ(detail->markButton()->currentTitle(), "收藏漫画");
    EXPECT_EQ(detail->markButton()->backgroundColor(), ui::Color::orange());
    // A corner radius of half the height makes the read button's ends round.
    EXPECT_DOUBLE_EQ(detail->readButton()->layer().cornerRadius(), detail->readButton()->height() / 2);

    settle();
    // The screen asks for the detail with the comic's id and os=ios.
    EXPECT_EQ(server.lastTarget(kDetail), kDetail + "?id=" + std::to_string(comic->id) + "&os=ios");
    EXPECT_EQ(orders(*detail), serverOrders());
    EXPECT_FALSE(hud()->isVisible());
    ASSERT_TRUE(detail->detailComicModel());
    EXPECT_EQ(detail->detailComicModel()->chapter().size(), comic->chapters.size());

    // Tiles with a margin, alternating dark grey and grey, each titled after four blanks.
    const std::vector<ui::Color> colours = {ui::Color::darkGray(), kGrey, ui::Color::darkGray()};
    for (int i = 0; i < 3; ++i) {
        auto cell = row(*detail, i);
        ASSERT_TRUE(cell);
        EXPECT_EQ(cell->backgroundColor(), colours[static_cast<std::size_t>(i)]) << "row " << i;
        // Each title starts with four spaces.
        EXPECT_EQ(cell->titleLabel()->text(), "    " + comic->chapters[static_cast<std::size_t>(i)].title);
        EXPECT_DOUBLE_EQ(cell->frame().x(), 10);
        EXPECT_DOUBLE_EQ(cell->frame().width(), 375 - 20);
        // A 10-point margin on each side and 10 points of row height are left around each tile:
        // width 355, height 40.
        EXPECT_DOUBLE_EQ(cell->frame().height(), 50 - 10);
    }
}

TEST_F(ComicDetailTest, SortReversesTheListAndASecondSortRestoresIt)
{
    auto detail = open();
    auto reversed = serverOrders();
    std::reverse(reversed.begin(), reversed.end());
    // The first tap selects the sort button and reverses the list; the second deselects it and
    // restores server order.
    tapView(*detail->sortButton());
    settle();
    EXPECT_TRUE(detail->sortButton()->isSelected());
    EXPECT_EQ(orders(*detail), reversed);
    // The cell of row 0 carries the reversed list's first chapter, so the cells follow the
    // reversed list, not only the array.
    EXPECT_EQ(row(*detail, 0)->chapaterMoel()->order(), reversed.front());
    tapView(*detail->sortButton());
    settle();
    EXPECT_FALSE(detail->sortButton()->isSelected());
    EXPECT_EQ(orders(*detail), serverOrders());
}

TEST_F(ComicDetailTest, TheFavouriteToggleMarksAndUnmarksEveryFavouriteOfTheName)
{
    auto detail = open();
    auto& favourites = LKCollectionManager::shareDefault();
    tapView(*detail->markButton());
    EXPECT_TRUE(detail->isMark());
    EXPECT_EQ(detail->markButton()->currentTitle(), "已收藏");
    EXPECT_EQ(detail->markButton()->backgroundColor(), ui::Color::fromRGB255(69, 181, 54));
    EXPECT_TRUE(favourites.containsModelWithName(comic->name));

    // The twin has the same name but another id, so the store holds two favourites with one name.
    auto twin = record(*comic);
    twin->setComic_id("twin-" + std::to_string(comic->id));
    ASSERT_TRUE(favourites.insertModel(twin));
    // Unmarking removes every favourite with the name, twin included, so the store ends empty.
    tapView(*detail->markButton());
    EXPECT_FALSE(detail->isMark());
    EXPECT_EQ(detail->markButton()->currentTitle(), "收藏漫画");
    EXPECT_EQ(detail->markButton()->backgroundColor(), ui::Color::orange());
    EXPECT_TRUE(favourites.searchAllData().empty());

    // A favourite opened later shows as one.
    ASSERT_TRUE(favourites.insertModel(record(*comic)));
    // The detail is popped and pushed anew, so the marked state is read from the store when the
    // screen opens.
    navigation->popViewController(false);
    settle();
    auto again = open();
    EXPECT_TRUE(again->isMark());
    EXPECT_EQ(again->markButton()->currentTitle(), "已收藏");
}

TEST_F(ComicDetailTest, TheFavouriteButtonShowsWhatTheStoreAnswered)
{
    // The favourites hold this comic's id under another name, so the insert fails.
    auto old = record(*comic);
    // The favourite keeps the comic's id but another name; the detail looks favourites up by name,
    // so it starts unmarked.
    old->setName(std::string("Old"));
    ASSERT_TRUE(LKCollectionManager::shareDefault().insertModel(old));
    auto detail = open();
    EXPECT_FALSE(detail->isMark());
    // The insert is refused because the id is taken, and the button stays in its unmarked look.
    tapView(*detail->markButton());
    EXPECT_FALSE(detail->isMark());
    EXPECT_EQ(detail->markButton()->currentTitle(), "收藏漫画");
    EXPECT_TRUE(LKCollectionManager::shareDefault().containsModelWithName(std::string("Old")));
}

TEST_F(ComicDetailTest, ReadWithoutHistoryOpensTheServersFirstChapterAlsoWhenReversed)
{
    auto detail = open();
    // Without history, both orders open the server's first chapter, not the top row of the
    // reversed list.
    for (bool reversed : {false, true}) {
        SCOPED_TRACE(reversed ? "reversed" : "server order");
        if (reversed) {
            tapView(*detail->sortButton());
            settle();
        }
        tapView(*detail->readButton());
        finishTransition();
        ASSERT_TRUE(reader());
        EXPECT_EQ(reader()->order(), std::to_string(comic->chapters.front().order));
        // The reader gets the detail's own model object, chapters included.
        EXPECT_EQ(reader()->detailComicModel(), detail->detailComicModel());
        settle();
        navigation->popViewController(false);
        settle();
        // Reading wrote the history, so it is taken away again for the second round.
        LKHistoryManager::shareDefault().removeAllObject();
        // The record's order is cleared too, because reading set it on the shared model.
        detail->comicModel()->setOrder(std::nullopt);
    }
}

TEST_F(ComicDetailTest, ContinuesTheChapterLastReadAndColoursItsRowOrange)
{
    // The last chapter's order is 12, the chapter count, because orders here run from 1 upward.
    int last = static_cast<int>(comic->chapters.size());
    storeHistory(std::to_string(last));
    for (bool reversed : {false, true}) {
        SCOPED_TRACE(reversed ? "reversed" : "server order");
        auto detail = open();
        EXPECT_EQ(detail->readButton()->currentTitle(), "继续阅读");
        EXPECT_EQ(detail->readButton()->backgroundColor(), kGrey);
        if (reversed) {
            tapView(*detail->sortButton());
            settle();
        }
        // Chapter 12 is row 11 in server order and row 0 when reversed.
        int lastRow = reversed ? 0 : last - 1;
        EXPECT_EQ(row(*detail, lastRow)->backgroundColor(), ui::Color::orange());
        // Row 6 (12 / 2) is checked to show that only the last-read row is orange.
        EXPECT_NE(row(*detail, last / 2)->backgroundColor(), ui::Color::orange());

        auto table = detail->listTableView();
        // The table is scrolled to the opposite end from the chapter, so the read button has to
        // scroll it back into view.
        table->setContentOffset({0, reversed ? table->maximumContentOffset().y : 0});
        tapView(*detail->readButton());
        advance(0.4);
        // At 0.4 seconds nothing has been pushed yet; by 1.0 second the row is visible and the
        // reader is on top.
        EXPECT_EQ(top(), detail.get()) << "the reader opens half a second later";
        advance(0.6);
        EXPECT_TRUE(table->cellForRowAtIndexPath({0, lastRow})) << "the list was scrolled to the chapter";
        finishTransition();
        ASSERT_TRUE(reader());
        EXPECT_EQ(reader()->order(), std::to_string(last));
        settle();
        // Two pops remove the reader and this round's detail, so the next round opens a fresh
        // detail on the root.
        navigation->popViewController(false);
        navigation->popViewController(false);
        settle();
    }
}

TEST_F(ComicDetailTest, StoredOrdersOutsideTheChapterListOpenNothing)
{
    // Orders past the 64-bit range saturate; nothing computed from them may overflow, whichever
    // way the list is sorted.
    const std::vector<std::string> orders = {"0",  "99", "x", "", "abc", "-3", "99999999999999999999",
                                             "-99999999999999999999"};
    for (const auto& order : orders) {
        for (bool reversed : {false, true}) {
            SCOPED_TRACE("order \"" + order + (reversed ? "\" reversed" : "\""));
            LKHistoryManager::shareDefault().removeAllObject();
            storeHistory(order);
            auto detail = open();
            // Any stored order, even a useless one, turns the button into continue reading.
            EXPECT_EQ(detail->readButton()->currentTitle(), "继续阅读");
            if (reversed) {
                tapView(*detail->sortButton());
                settle();
            }
            tapView(*detail->readButton());
            advance(1.0);
            finishTransition();
            EXPECT_EQ(top(), detail.get());
            // Calling the push method directly with the order also opens nothing.
            detail->pushComicDisplayControllerWithOrder(order);
            finishTransition();
            EXPECT_EQ(top(), detail.get());
            navigation->popViewController(false);
            settle();
        }
    }
}

TEST_F(ComicDetailTest, ReadDoesNothingWithoutAChapterList)
{
    struct Case {
        const char* name;
        Fault fault;
    };
    // Four ways to end without chapters: a 500 status, a JSON array, an empty body and an object
    // whose chapter list is empty.
    const std::vector<Case> cases = {
        {"failed request", Fault{.status = 500}},
        {"a list instead of an object", Fault{.replaceBody = "[]"}},
        {"an empty body", Fault{.body = Fault::Body::Empty}},
        {"no chapters", Fault{.replaceBody = R"({"id":"1","name":"甲","icon":"","author":"","theme":"","region":"",)"
                                            R"("ranking":"","introduction":"","state":"","chapter":[]})"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        server.setFault(kDetail, c.fault);
        auto detail = open();
        // Each case leaves the list empty, and read then pushes nothing.
        EXPECT_TRUE(detail->listArrM().empty());
        tapView(*detail->readButton());
        advance(1.0);
        finishTransition();
        EXPECT_EQ(top(), detail.get());
        navigation->popViewController(false);
        settle();
    }
}

TEST_F(ComicDetailTest, ARowOpensTheReaderOnItsChapter)
{
    auto detail = open();
    tapRow(*detail, 2);
    finishTransition();
    ASSERT_TRUE(reader());
    // Row 2 in server order opens the chapter at index 2.
    EXPECT_EQ(reader()->order(), std::to_string(comic->chapters[2].order));
    settle();
    navigation->popViewController(false);
    settle();

    tapView(*detail->sortButton());
    settle();
    tapRow(*detail, 0);
    finishTransition();
    ASSERT_TRUE(reader());
    // Reversed, row 0 is the server's last chapter.
    EXPECT_EQ(reader()->order(), std::to_string(comic->chapters.back().order));
}

TEST_F(ComicDetailTest, BackFromTheReaderTheReadButtonContinuesAndTheRowIsOrange)
{
    auto detail = open();
    EXPECT_NE(detail->readButton()->currentTitle(), "继续阅读");
    // Row 4 is a fifth chapter in server order.
    tapRow(*detail, 4);
    finishTransition();
    settle();
    navigation->popViewController(true);
    finishTransition();
    settle();
    EXPECT_EQ(detail->readButton()->currentTitle(), "继续阅读");
    // Coming back from the reader stores order "5" on the model, row 4's order.
    EXPECT_EQ(detail->comicModel()->order(), std::string("5"));
    EXPECT_EQ(row(*detail, 4)->backgroundColor(), ui::Color::orange());
    // Row 3 keeps its alternating grey, so only the last-read row turns orange.
    EXPECT_EQ(row(*detail, 3)->backgroundColor(), kGrey);
}

TEST_F(ComicDetailTest, MoreShowsTheWholeIntroductionAndTheListMovesBelowIt)
{
    auto record = this->record(*comic);
    // Over 400 characters, far more than two lines hold at this width.
    record->setIntroduction(std::string(200, 'x') + " 很长的简介，" + std::string(200, 'y'));
    auto detail = open(record);
    window->layoutIfNeeded();
    double collapsed = detail->introductionLabel()->height();
    double tableTop = detail->listTableView()->frame().y();
    tapView(*detail->moreButton());
    window->layoutIfNeeded();
    EXPECT_EQ(detail->introductionLabel()->numberOfLines(), 0);
    EXPECT_GT(detail->introductionLabel()->height(), collapsed);
    // Unfolding to any number of lines makes the label taller and pushes the table down; folding
    // back restores the table's exact top.
    EXPECT_GT(detail->listTableView()->frame().y(), tableTop);
    tapView(*detail->moreButton());
    window->layoutIfNeeded();
    EXPECT_EQ(detail->introductionLabel()->numberOfLines(), 2);
    EXPECT_DOUBLE_EQ(detail->listTableView()->frame().y(), tableTop);
}

TEST_F(ComicDetailTest, ShareKeepsTextScreenAndShareDataInTheOutbox)
{
    auto detail = open();
    // A link is set for the timeline platform so that it can be found in the written share data.
    kit::SocialKit::shared().shareData().linkURL[kit::SocialPlatform::WeChatTimeline] = "http://127.0.0.1/share";
    // The share button is the last subview of the navigation view.
    tapView(*detail->navigationView()->subviews().back());
    advance(0.5);
    auto* sheet = dynamic_cast<ui::AlertController*>(detail->presentedViewController());
    ASSERT_TRUE(sheet);
    std::vector<std::string> titles;
    for (auto& action : sheet->actions()) titles.push_back(action->title());
    EXPECT_EQ(titles, (std::vector<std::string>{"微信好友", "微信朋友圈", "新浪微博", "QQ", "QQ空间", "取消"}));

    // Action 1 is the second platform of the sheet, the one the outbox folder's name ends with.
    tapView(*sheet->buttonForAction(sheet->actions()[1].get()));
    settleShare();
    EXPECT_FALSE(detail->presentedViewController());
    // After the write the progress HUD shows the success text.
    EXPECT_EQ(hud()->text(), "分享成功");

    std::vector<fs::path> kept = outbox();
    ASSERT_EQ(kept.size(), 1u);
    // One folder is written per share, and its name ends with the platform's suffix.
    EXPECT_TRUE(kept[0].filename().string().ends_with("-wechat-timeline")) << kept[0];
    auto share = shareFile(kept[0]);
    EXPECT_EQ(share.value("text", ""), "我正在使用麓岩漫画看[" + comic->name + "]");
    EXPECT_EQ(share.value("linkURL", ""), "http://127.0.0.1/share");
    std::ifstream png(kept[0] / "image.png", std::ios::binary);
    std::string bytes((std::istreambuf_iterator<char>(png)), std::istreambuf_iterator<char>());
    auto picture = ui::Image::fromData(bytes);
    ASSERT_TRUE(picture) << "the screen's picture is a PNG";
    // The picture is the whole screen: 375 × 667 pixels.
    EXPECT_EQ(picture->pixelWidth(), 375);
    EXPECT_EQ(picture->pixelHeight(), 667);
}

TEST_F(ComicDetailTest, TheShareTextKeepsAWholeLongName)
{
    // Three-byte characters, so that no fixed buffer could end on a character boundary by chance.
    std::string longName;
    // 300 three-byte characters plus one ASCII byte make a 901-byte name, so the whole name has to
    // be kept.
    for (int i = 0; i < 300; ++i) longName += "卷";
    longName += "x";
    auto model = record(*comic);
    model->setName(longName);
    auto detail = open(model);
    tapView(*detail->navigationView()->subviews().back());
    advance(0.5);
    auto* sheet = dynamic_cast<ui::AlertController*>(detail->presentedViewController());
    ASSERT_TRUE(sheet);

    tapView(*sheet->buttonForAction(sheet->actions()[0].get()));
    settleShare();

    std::vector<fs::path> kept = outbox();
    ASSERT_EQ(kept.size(), 1u);
    EXPECT_EQ(shareFile(kept[0]).value("text", ""), "我正在使用麓岩漫画看[" + longName + "]");
}

TEST_F(ComicDetailTest, AComicIdFromTheServerStaysInsideItsQueryValue)
{
    struct Case {
        std::string id;
        std::string query;
    };
    // Reserved characters in an id are percent-encoded, so they cannot add query fields or a
    // fragment; plain ids pass unchanged.
    const std::vector<Case> cases = {
        {"1&page=9#", "?id=1%26page%3D9%23&os=ios"},
        {"CartoonId", "?id=CartoonId&os=ios"},
        {std::to_string(comic->id), "?id=" + std::to_string(comic->id) + "&os=ios"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.id);
        auto model = record(*comic);
        model->setComic_id(c.id);
        open(model);
        EXPECT_EQ(server.lastTarget(kDetail), kDetail + c.query);
        navigation->popViewController(false);
        settle();
    }
}

TEST_F(ComicDetailTest, RowsOutsideTheListGiveEmptyTilesAndTapsOnThemDoNothing)
{
    auto detail = open();
    auto table = detail->listTableView();
    // Two rows past the last chapter: index 14 for twelve chapters.
    int beyond = static_cast<int>(comic->chapters.size()) + 2;
    // The data source and delegate methods are called directly, since the table never shows such a
    // row.
    auto cell = std::dynamic_pointer_cast<LKListCell>(detail->cellForRowAtIndexPath(*table, {0, beyond}));
    ASSERT_TRUE(cell);
    // The cell comes back with no chapter and an empty title.
    EXPECT_FALSE(cell->chapaterMoel());
    EXPECT_EQ(cell->titleLabel()->text(), "");
    detail->didSelectRowAtIndexPath(*table, {0, beyond});
    finishTransition();
    EXPECT_EQ(top(), detail.get());
}

TEST_F(ComicDetailTest, OfflineTheDetailServesTheCachedChapterList)
{
    // The first open fetches the detail while online, which fills the cache.
    open();
    navigation->popViewController(false);
    settle();
    net::ReachabilityMonitor::shared().forceStatus(net::ReachabilityStatus::NotReachable);
    int before = server.requestCount(kDetail);
    auto offline = open();
    EXPECT_EQ(orders(*offline), serverOrders());
    // Offline, the same orders come back without a new request.
    EXPECT_EQ(server.requestCount(kDetail), before);
}

TEST_F(ComicDetailTest, AClosedDetailIsReleased)
{
    // The delay keeps the request in flight while the screen is popped.
    server.setFault(kDetail, Fault{.delaySeconds = 0.3});
    foundation::LogCapture log;
    auto detail = std::make_shared<LKComicDetailController>();
    detail->setComicModel(record(*comic));
    push(detail);
    std::weak_ptr<LKComicDetailController> weak = detail;
    // The test drops its own reference, so only the navigation stack holds the controller.
    detail.reset();
    navigation->popViewController(false);
    finishTransition();
    EXPECT_TRUE(weak.expired());
    // The destructor writes this message to the log.
    EXPECT_TRUE(log.contains("~LKComicDetailController()--dealloc")) << log.text();
    // settle lets the delayed answer arrive after the controller is gone, before the test ends.
    settle();
}

TEST_F(ComicDetailTest, PaintsTheComicAndItsChapters)
{
    // History order "2" makes the read button continue and colours that chapter's row orange in
    // the snapshot.
    storeHistory("2");
    auto detail = open();
    // The wait lasts until the cover has replaced the loading placeholder.
    waitFor([&] { return detail->iconImage()->image() != ui::Image::named("banner_loading"); });
    advance(1.0);
    auto image = snapshot("comic-detail.png");
    ASSERT_TRUE(image);
}

} // namespace
