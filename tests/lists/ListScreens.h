/*
 * Shared setup for the list tests: a fixture built on VideoScreenTest that pushes a screen and
 * waits until it has loaded, and a table that describes each paged list screen. Each ListScreen
 * row bundles a name for traces, the server path its pages come from, and three callables: one
 * opens the screen through the fixture, one returns the scroll view a finger drags, and one reads
 * the texts of its rows in order. Tests walk pagedListScreens and run the same steps on every row.
 * The small templates cast a generic controller to its concrete type and turn its model records
 * into strings for comparison.
 */
#pragma once

#include "comics/LKComicListController.h"
#include "news-video/VideoScreenTest.h"
#include "news/LKComicPicViewController.h"
#include "news/LKComicVideoViewController.h"
#include "news/LKGameVideoPlayerController.h"
#include "news/LKGameVideoViewController.h"
#include "news/LKHeadLineViewController.h"
#include "platform/net/HttpClient.h"
#include "platform/ui/ScreenNib.h"

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace liststest {

// Every list screen of the app in the headless window against the local content server, as
// the app opens each, to be walked by one test for all.
class ListScreenTest : public videotest::VideoScreenTest {
protected:
    // Busy while the fixture's network work runs or the HTTP client has transfers pending in this
    // process.
    static bool busy() { return networkBusy() || net::HttpClient::pendingCountInProcess() > 0; }

    // Lets every request, picture download and queued reload run to its end (bounded).
    static void settle() { settleWhile(busy); }

public:
    // Pushes the screen as the app would and lets its first page come.
    std::shared_ptr<ui::ViewController> openScreen(std::shared_ptr<ui::ViewController> screen)
    {
        // Pushes, then settles, so the first page has arrived before the screen is handed back.
        push(screen);
        settle();
        return screen;
    }

    std::shared_ptr<ui::ViewController> openByFileName(const char* name)
    {
        // Builds the controller from the nib with this name and opens it like any other screen.
        return openScreen(ui::ScreenNib::instantiate(name));
    }

    const contentserver::ContentServer& contentServer() const { return server; }
};

// One list screen: how it is opened, where its pages come from, the list a finger scrolls and
// what its rows show, in order.
struct ListScreen {
    // Shown in SCOPED_TRACE, so a failure names the screen it came from.
    const char* name;
    // The server path the screen's pages are requested from; tests use it to count requests and to
    // delay answers.
    std::string path;
    std::function<std::shared_ptr<ui::ViewController>(ListScreenTest&, const contentserver::ContentServer&)> open;
    // Returns the scroll view the finger drags; tests assert that it is not null before they use
    // it.
    std::function<ui::ScrollView*(ui::ViewController&)> list;
    // The rows as strings, in display order, so two reads can be compared with ==.
    std::function<std::vector<std::string>(ui::ViewController&)> rows;
};

template <class Screen>
Screen& as(ui::ViewController& screen)
{
    // A reference cast, so a controller of the wrong type throws std::bad_cast instead of handing
    // back null.
    return dynamic_cast<Screen&>(screen);
}

template <class Record, class Text>
std::vector<std::string> textsOf(const std::vector<std::shared_ptr<Record>>& records, Text text)
{
    std::vector<std::string> texts;
    // Calls the member-function pointer on each record; an empty optional becomes "(nil)", so
    // missing fields still yield one entry per record. Each pointer in records is dereferenced, so
    // none may be null.
    for (const auto& record : records) texts.push_back(((*record).*text)().value_or("(nil)"));
    return texts;
}

// The first game video whose related videos fill more than a page.
inline std::shared_ptr<LKGameVideoModel> gameWithManyRelated(const contentserver::ContentServer& server)
{
    for (const auto& video : server.catalogue().gameVideos()) {
        // Takes the first game video, in catalogue order, that has more than 16 related videos.
        if (server.catalogue().relatedVideos(video.id).size() > 16) {
            // Builds the model from fixed strings and the catalogue entry's id and title, so the
            // player asks the server for that video's related list.
            auto record = LKGameVideoModel::fromJSON(
                {{"id", std::to_string(video.id)}, {"title", video.title}, {"favCount", "0"}, {"duration", "5"},
                 {"createTime", "今天"}, {"size", "1M"}, {"imgUrl", ""}, {"watchCount", "1"},
                 // A video the server does not have: the player fails at once, without a clip.
                 {"url", server.baseURL() + "/video/game/0.mp4"}});
            return record;
        }
    }
    // Null when no game video qualifies; the player row below passes the result on unchecked.
    return nullptr;
}

inline std::vector<ListScreen> pagedListScreens()
{
    // Six screens. Each one's list and rows callables cast to the same controller type its open
    // callable creates.
    return {
        {"comic list", "/api/mh/getBoutique.php",
         [](ListScreenTest& test, const contentserver::ContentServer& server) {
             auto list = std::make_shared<LKComicListController>();
             list->setNavTitle(std::string("精品推荐"));
             // The list URL is built from the test server's base URL with a page size of 12,
             // instead of the address the app would use.
             list->setComicListUrl(server.baseURL() + "/api/mh/getBoutique.php?page=PageNumber&limit=12&os=ios");
             return test.openScreen(list);
         },
         [](ui::ViewController& s) -> ui::ScrollView* { return as<LKComicListController>(s).tableView().get(); },
         [](ui::ViewController& s) { return textsOf(as<LKComicListController>(s).comicListArrM(), &LKComicModel::name); }},
        {"headline list", "/api/mh/getConsultation.php",
         [](ListScreenTest& test, const contentserver::ContentServer&) {
             // Opened from its nib, as the app does; the server argument is unused.
             return test.openByFileName(LKHeadLineViewController::kNibName);
         },
         [](ui::ViewController& s) -> ui::ScrollView* { return as<LKHeadLineViewController>(s).tableView().get(); },
         [](ui::ViewController& s) {
             return textsOf(as<LKHeadLineViewController>(s).headLineDataSourceArrM(), &LKHeadLineModel::title);
         }},
        {"anime series grid", "/api/mh/getVideoClassification.php",
         [](ListScreenTest& test, const contentserver::ContentServer&) {
             return test.openByFileName(LKComicVideoViewController::kNibName);
         },
         [](ui::ViewController& s) -> ui::ScrollView* { return as<LKComicVideoViewController>(s).collectionView().get(); },
         [](ui::ViewController& s) {
             return textsOf(as<LKComicVideoViewController>(s).comicVideoArrM(), &LKComicVideoModel::name);
         }},
        {"game video ranking", "/api/mh/getGameVideoRanking.php",
         [](ListScreenTest& test, const contentserver::ContentServer&) {
             return test.openByFileName(LKGameVideoViewController::kNibName);
         },
         [](ui::ViewController& s) -> ui::ScrollView* { return as<LKGameVideoViewController>(s).tableView().get(); },
         [](ui::ViewController& s) {
             // Rows are compared by video id, not by title.
             return textsOf(as<LKGameVideoViewController>(s).gameVideoList(), &LKGameVideoModel::gameVideoId);
         }},
        {"wallpaper grid", "/api/mh/getCartoonWallpaper.php",
         [](ListScreenTest& test, const contentserver::ContentServer&) {
             // Built directly and not from a nib.
             return test.openScreen(std::make_shared<LKComicPicViewController>());
         },
         [](ui::ViewController& s) -> ui::ScrollView* { return as<LKComicPicViewController>(s).collectionView().get(); },
         [](ui::ViewController& s) { return textsOf(*as<LKComicPicViewController>(s).picArrM(), &LKComicPicModel::picId); }},
        {"related videos under the game player", "/api/mh/getGameVideoInfo.php",
         [](ListScreenTest& test, const contentserver::ContentServer& server) {
             auto player = std::make_shared<LKGameVideoPlayerController>();
             // The player is given a game whose related videos fill more than one page, so a
             // load-more has a next page to fetch.
             player->setGameVideoModel(gameWithManyRelated(server));
             return test.openScreen(player);
         },
         [](ui::ViewController& s) -> ui::ScrollView* { return as<LKGameVideoPlayerController>(s).tableView().get(); },
         [](ui::ViewController& s) {
             // The player's related videos, compared by id.
             return textsOf(as<LKGameVideoPlayerController>(s).videoListArrM(), &LKGameVideoModel::gameVideoId);
         }},
    };
}

} // namespace liststest
