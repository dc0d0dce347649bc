/*
 * Drives the full home page through taps and checks which screen lands on the navigation stack.
 * The screens covered are the section lists opened from header links, the category lists, the
 * comic detail opened from a grid cell or the banner, and the search screen with its query flow.
 * HomePageTest supplies the window, the navigation controller, the content server and helpers such
 * as tap, top, advance and scrollToItem. Each test taps, casts top() to the expected controller
 * and reads its title, URL or record. URLs are expected as server.baseURL() plus a path. Pushes
 * are expected to run a ripple over the window, except the search screen. The log is read to check
 * the order of search events.
 */
#include "HomeTestSupport.h"

#include "comics/LKClassificationCell.h"
#include "comics/LKComicDetailController.h"
#include "comics/LKComicListController.h"
#include "comics/LKHomeHeaderView.h"
#include "comics/LKNomalCell.h"
#include "comics/LKSearchViewController.h"

using hometest::HomePageTest;
using hometest::HomeScreenTest;

namespace {

class HomeNavigationTest : public HomePageTest {
protected:
    // Looks only at transitions still running on the window layer, and only a rippleEffect lasting
    // exactly 1.0 counts; it must be called before simulated time moves past the ripple's end.
    bool rippleRunning() const
    {
        for (const auto& running : window->layer().runningTransitions()) {
            if (running.transition.type == "rippleEffect" && running.transition.duration == 1.0) return true;
        }
        return false;
    }
    // Pops without animation, advances one second so a pending 1.0-second ripple has ended, then
    // lays out so the grid is ready for the next case's taps.
    void backToHome()
    {
        navigation->popToRootViewController(false);
        advance(1.0);
        window->layoutIfNeeded();
    }
    std::string base() const { return server.baseURL(); }
};

} // namespace

TEST_F(HomeNavigationTest, MoreLinksOpenTheSectionListsWithTheirHeadingsAndTemplates)
{
    struct Case {
        int section;
        std::string heading;
        std::string path;
    };
    // The three comic sections with a more link. The PageNumber token stays literal in each URL
    // for the list to fill.
    const Case cases[] = {
        {0, server.catalogue().boutiqueTitle(), "/api/mh/getBoutique.php?page=PageNumber&limit=12&os=ios"},
        {1, server.catalogue().rankingTitle(),
         "/api/mh/getCartoonRankingMore.php?type=1&page=PageNumber&limit=12&os=ios"},
        {2, server.catalogue().newTitle(), "/api/mh/getCartoonNew.php?page=PageNumber&limit=12&os=ios"},
    };
    for (const Case& c : cases) {
        // Tags any failure inside the loop with the section number.
        SCOPED_TRACE(c.section);
        // Scrolls first so the section's header is on screen and exists when fetched.
        scrollToItem({c.section, 0});
        auto more = header(c.section)->moreButton();
        tap(more->convertRectTo(more->bounds(), nullptr).center());
        EXPECT_TRUE(rippleRunning()) << "the ripple runs over the window as the list slides in";
        auto* list = dynamic_cast<LKComicListController*>(top());
        ASSERT_NE(list, nullptr);
        EXPECT_EQ(list->navTitle(), c.heading);
        EXPECT_EQ(list->comicListUrl(), base() + c.path) << "PageNumber is left for the list";
        // Returns to the root before the next case, so top() then refers to the next push only.
        backToHome();
    }
}

TEST_F(HomeNavigationTest, ACategoryOpensItsListWithTheIdFilledIn)
{
    // The catalogue's category at index 1 is expected behind item 1 of section 3, the category
    // section.
    const auto& category = server.catalogue().categories().at(1);
    scrollToItem({3, 1});
    tap(itemCenter({3, 1}));
    auto* list = dynamic_cast<LKComicListController*>(top());
    ASSERT_NE(list, nullptr);
    EXPECT_TRUE(rippleRunning());
    EXPECT_EQ(list->navTitle(), category.name);
    // Unlike the section lists, this URL already carries the id and page=0, so it is read through
    // comicListPageUrl rather than comicListUrl.
    EXPECT_EQ(list->comicListPageUrl(), base() + "/api/mh/getClassificationCartoon.php?id=" +
                                             std::to_string(category.id) + "&page=0&limit=12&os=ios");
}

TEST_F(HomeNavigationTest, AComicOpensItsDetailWithTheVeryRecordOfTheCell)
{
    // Reads the record before tapping, so the later comparison shows the detail got that same
    // shared pointer.
    auto cell = std::dynamic_pointer_cast<LKNomalCell>(grid().cellForItemAtIndexPath({0, 1}));
    ASSERT_NE(cell, nullptr);
    auto record = cell->comicModel();
    tap(itemCenter({0, 1}));
    auto* detail = dynamic_cast<LKComicDetailController*>(top());
    ASSERT_NE(detail, nullptr);
    EXPECT_TRUE(rippleRunning());
    EXPECT_EQ(detail->comicModel(), record);
}

TEST_F(HomeNavigationTest, ABannerOpensTheDetailOfItsComic)
{
    // One banner interval plus half a second moves the carousel once, to index 1; the extra half
    // second keeps the check off the exact boundary.
    advance(LKBannerView::kBannerInterval + 0.5);
    auto& banner = *content().banner();
    int index = banner.carouselView()->currentItemIndex();
    ASSERT_EQ(index, 1);
    const auto& source = *banner.bannerArrM()->at(1);
    // x 187 is about half of the 375-point width, a point inside the banner.
    tap({187, 120});
    auto* detail = dynamic_cast<LKComicDetailController*>(top());
    ASSERT_NE(detail, nullptr);
    EXPECT_TRUE(rippleRunning());
    EXPECT_EQ(detail->comicModel()->comic_id(), source.comic_id());
    EXPECT_EQ(detail->comicModel()->name(), source.name());
    // The detail is built from the banner's fields, which carry no introduction.
    EXPECT_FALSE(detail->comicModel()->introduction().has_value());
}

TEST_F(HomeNavigationTest, TheSearchButtonTakesNoTapsWhileTheBarIsInvisible)
{
    // While the navigation view is fully transparent, a tap on its search button must not open the
    // search screen.
    ASSERT_DOUBLE_EQ(content().navigationView()->alpha(), 0.0);
    tap(searchButtonCenter());
    EXPECT_EQ(dynamic_cast<LKSearchViewController*>(top()), nullptr);
}

TEST_F(HomeNavigationTest, SearchingOpensTheListOnTheEncodedQuery)
{
    grid().setContentOffset({0, 0});
    tap(searchButtonCenter());
    auto* search = dynamic_cast<LKSearchViewController*>(top());
    ASSERT_NE(search, nullptr);
    EXPECT_FALSE(rippleRunning()) << "the search screen slides in without the ripple";
    EXPECT_EQ(search->navigationTitle()->text(), "搜索");
    auto bar = search->searchBar();
    EXPECT_EQ(bar->frame(), (ui::Rect{0, 70, 375, 40}));
    EXPECT_EQ(bar->placeholder(), "请输入漫画名或作者名");
    EXPECT_TRUE(bar->showsCancelButton());
    EXPECT_FALSE(window->isKeyboardVisible()) << "the keyboard waits for a tap on the bar";

    // Tapping the field, in window coordinates, makes the bar take input and brings up the
    // keyboard.
    tap(bar->convertRectTo(bar->fieldFrame(), nullptr).center());
    EXPECT_TRUE(window->isKeyboardVisible());
    window->insertText("漫画");
    window->pressReturnKey();
    // Return pushes the list; waiting one transition duration plus 0.05 s lets the push finish
    // before top() is read.
    advance(ui::NavigationController::kTransitionDuration + 0.05);

    auto* list = dynamic_cast<LKComicListController*>(top());
    ASSERT_NE(list, nullptr);
    // Once popped, the first list is freed and a new one may take its address: what tells them
    // apart is whether the first is still alive.
    std::weak_ptr<ui::ViewController> firstList = navigation->viewControllers().back();
    EXPECT_EQ(list->navTitle(), "漫画");
    // The two-character query becomes six percent-encoded UTF-8 bytes.
    std::string expected = base() + "/api/mh/getSearchCartoon.php?key=%E6%BC%AB%E7%94%BB&page=0&limit=12&os=ios";
    EXPECT_EQ(list->comicListPageUrl(), expected);
    EXPECT_FALSE(window->isKeyboardVisible());
    EXPECT_EQ(bar->text(), "漫画");
    // The list asks the server with the key encoded once.
    ASSERT_TRUE(foundation::RunLoop::main().runUntil(
        [&] { return server.requestCount("/api/mh/getSearchCartoon.php") > 0; }, hometest::kIoTimeout));
    // Comparing the raw target shows the key reached the server encoded once; a second pass would
    // turn each % into %25.
    EXPECT_EQ(server.lastTarget("/api/mh/getSearchCartoon.php"),
              "/api/mh/getSearchCartoon.php?key=%E6%BC%AB%E7%94%BB&page=0&limit=12&os=ios");

    // The log tells the story in order.
    std::string text = log->text();
    auto typed = text.find("textDidChange：漫画");
    auto pressed = text.find("搜索按钮点击。。。");
    auto query = text.find("----漫画");
    // find returns npos for a missing entry, so all three must be present before their positions
    // are compared.
    ASSERT_NE(typed, std::string::npos);
    ASSERT_NE(pressed, std::string::npos);
    ASSERT_NE(query, std::string::npos);
    EXPECT_LT(typed, pressed);
    EXPECT_LT(pressed, query);

    // Back on the search screen the query is still there; searching again opens a new list.
    navigation->popViewController(false);
    advance(0.1);
    ASSERT_EQ(top(), search);
    window->layoutIfNeeded();
    tap(bar->convertRectTo(bar->fieldFrame(), nullptr).center());
    // No text is typed this time: return searches again with the text the bar kept.
    window->pressReturnKey();
    advance(ui::NavigationController::kTransitionDuration + 0.05);
    auto* second = dynamic_cast<LKComicListController*>(top());
    ASSERT_NE(second, nullptr);
    // lock() gives null once the first list is freed, which cannot equal the second; while it
    // lives, the two addresses must differ.
    EXPECT_NE(firstList.lock().get(), second);
    EXPECT_EQ(second->comicListPageUrl(), expected);
}

TEST_F(HomeNavigationTest, CancelKeepsTheTextAndHidesTheKeyboardAndTheButton)
{
    grid().setContentOffset({0, 0});
    tap(searchButtonCenter());
    auto* search = dynamic_cast<LKSearchViewController*>(top());
    ASSERT_NE(search, nullptr);
    auto bar = search->searchBar();
    tap(bar->convertRectTo(bar->fieldFrame(), nullptr).center());
    window->insertText("云端");
    // The cancel button's frame, converted to window coordinates, is where the tap goes.
    ui::Rect cancel = bar->cancelButton().convertRectTo(bar->cancelButton().bounds(), nullptr);
    tap(cancel.center());

    EXPECT_EQ(bar->text(), "云端");
    EXPECT_FALSE(window->isKeyboardVisible());
    EXPECT_FALSE(bar->showsCancelButton());
    std::string text = log->text();
    auto cancelled = text.find("点击取消按钮。。。");
    ASSERT_NE(cancelled, std::string::npos);
    // The search starts at the cancel entry, so the text-change entry must come after it.
    EXPECT_NE(text.find("textDidChange：云端", cancelled), std::string::npos) << "the text is logged after cancel";
    EXPECT_EQ(dynamic_cast<LKSearchViewController*>(top()), search) << "cancel does not search";

    // A tap on the field again brings back both the cancel button and the keyboard.
    tap(bar->convertRectTo(bar->fieldFrame(), nullptr).center());
    EXPECT_TRUE(bar->showsCancelButton());
    EXPECT_TRUE(window->isKeyboardVisible());
}

TEST_F(HomeNavigationTest, AQueryIsEncodedOnceAsOneQueryValue)
{
    struct Case {
        std::string query;
        std::string key;
    };
    // Words of the list's template inside a query stay as typed.
    for (const Case& c : {Case{"cloud blade", "cloud%20blade"}, Case{"a&b=c#", "a%26b%3Dc%23"}, Case{"abc123", "abc123"},
                          Case{"50%", "50%25"}, Case{"", ""}, Case{"CartoonName", "CartoonName"},
                          Case{"PageNumber", "PageNumber"}, Case{"xPageNumber", "xPageNumber"}}) {
        // The static factory is called directly, without the search screen, so each case is a
        // single call.
        auto list = LKSearchViewController::resultListForQuery(c.query);
        EXPECT_EQ(list->navTitle(), c.query);
        EXPECT_EQ(list->comicListPageUrl(),
                  base() + "/api/mh/getSearchCartoon.php?key=" + c.key + "&page=0&limit=12&os=ios")
            << c.query;
    }
}

TEST_F(HomeNavigationTest, APoppedSearchScreenIsReleased)
{
    grid().setContentOffset({0, 0});
    tap(searchButtonCenter());
    // A weak_ptr so the test itself does not keep the search screen alive.
    std::weak_ptr<ui::ViewController> weak = navigation->viewControllers().back();
    ASSERT_NE(dynamic_cast<LKSearchViewController*>(weak.lock().get()), nullptr);
    navigation->popViewController(true);
    // The pop is animated, so time has to pass the transition duration before the release is
    // checked.
    advance(ui::NavigationController::kTransitionDuration + 0.05);
    EXPECT_TRUE(weak.expired());
    EXPECT_TRUE(log->contains("LKSearchViewController::~LKSearchViewController()--dealloc"));
}
