#pragma once

#include "comics/LKBookViewController.h"
#include "comics/LKCollectionController.h"
#include "comics/LKComicListController.h"
#include "comics/LKNomalCell.h"
#include "data/LKCollectionManager.h"
#include "data/LKComicModel.h"
#include "data/LKHistoryManager.h"
#include "data/LKImageURLCache.h"
#include "frame/LKSettingKeys.h"
#include "platform/foundation/GlobalQueue.h"
#include "platform/foundation/RunLoop.h"
#include "platform/foundation/Settings.h"
#include "platform/kit/ProgressHUD.h"
#include "platform/kit/StatusPresenter.h"
#include "platform/net/ReachabilityMonitor.h"
#include "platform/net/URLCache.h"
#include "platform/render/HeadlessHost.h"
#include "platform/render/ImageSurface.h"
#include "platform/ui/AlertController.h"
#include "platform/ui/Application.h"
#include "platform/ui/Button.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/Responder.h"
#include "platform/ui/Screen.h"
#include "platform/ui/TabBar.h"
#include "platform/ui/TabBarController.h"
#include "platform/ui/TouchSimulator.h"
#include "platform/ui/Window.h"
#include "platform/ui/WindowSnapshot.h"
#include "support/ServerAddress.h"
#include "support/UiTestFixture.h"
#include "tools/content-server/Catalogue.h"
#include "tools/content-server/ContentServer.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <condition_variable>
#include <filesystem>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

namespace bookshelftest {

constexpr double kIoTimeout = 10.0;
inline const std::string kRankingPath = "/api/mh/getCartoonRankingMore.php";
constexpr int kOtherTab = 0;
constexpr int kBookshelfTab = 1;

// Holds every worker of the global queue until opened, so that work queued meanwhile (a
// grid's reload) waits behind it. More blockers than the queue has threads fill them all.
class GlobalQueueGate {
public:
    static constexpr int kBlockers = 16;

    GlobalQueueGate() : m_state(std::make_shared<State>())
    {
        for (int i = 0; i < kBlockers; ++i) {
            foundation::GlobalQueue::shared().async([state = m_state] {
                std::unique_lock lock(state->mutex);
                state->cv.wait(lock, [&] { return state->open; });
            });
        }
    }
    ~GlobalQueueGate() { open(); }
    GlobalQueueGate(const GlobalQueueGate&) = delete;
    GlobalQueueGate& operator=(const GlobalQueueGate&) = delete;

    void open()
    {
        {
            std::lock_guard lock(m_state->mutex);
            m_state->open = true;
        }
        m_state->cv.notify_all();
        foundation::GlobalQueue::shared().waitIdle();
    }

private:
    struct State {
        std::mutex mutex;
        std::condition_variable cv;
        bool open = false;
    };
    std::shared_ptr<State> m_state;
};

// A comic record as the stores keep it.
inline std::shared_ptr<LKComicModel> makeComic(int id, const std::string& name, const std::string& icon = "")
{
    auto comic = std::make_shared<LKComicModel>();
    comic->setComic_id(std::to_string(id));
    comic->setName(name);
    comic->setIcon(icon);
    comic->setAuthor("作者" + std::to_string(id));
    return comic;
}

inline bool sameColor(const ui::Color& a, const ui::Color& b)
{
    return std::abs(a.red() - b.red()) < 1e-9 && std::abs(a.green() - b.green()) < 1e-9 &&
           std::abs(a.blue() - b.blue()) < 1e-9 && std::abs(a.alpha() - b.alpha()) < 1e-9;
}

inline std::vector<std::string> namesOf(const std::vector<std::shared_ptr<LKComicModel>>& records)
{
    std::vector<std::string> names;
    for (auto& r : records) names.push_back(r->name().value_or("<nil>"));
    return names;
}

// Every test runs the bookshelf in the app's frame (a tab bar of navigation stacks) in an
// environment of its own, on the manual clock, against the local content server, with the
// progress indicator presenting the data layer's messages as the app's start-up sets it.
class BookshelfTest : public testsupport::UiTestFixture {
protected:
    void SetUp() override
    {
        kit::StatusPresenter::setShared(kit::ProgressHUD::shared());
        render::HeadlessHost::installSnapshotProvider();
        ASSERT_TRUE(server.start());
        testsupport::pointAtServer(server.baseURL());
    }

    void TearDown() override
    {
        if (window) window->setRootViewController(nullptr);
        window.reset();
        tabs.reset();
        bookshelf.reset();
    }

    // The app's frame: another tab first, the bookshelf second and selected, each at the
    // bottom of its own navigation stack.
    void showBookshelf()
    {
        bookshelf = std::make_shared<LKBookViewController>();
        auto other = std::make_shared<LKViewController>();
        auto otherStack = std::make_shared<ui::NavigationController>(other);
        otherStack->tabBarItem().setTitle("首页");
        auto shelfStack = std::make_shared<ui::NavigationController>(bookshelf);
        shelfStack->tabBarItem().setTitle("书架");
        tabs = std::make_shared<ui::TabBarController>();
        tabs->addChildViewController(otherStack);
        tabs->addChildViewController(shelfStack);
        tabs->setSelectedIndex(kBookshelfTab);
        window = std::make_shared<ui::Window>();
        window->setRootViewController(tabs);
        window->makeKeyAndVisible();
        foundation::RunLoop::main().runPending();
        settle();
    }

    ui::NavigationController& shelfStack() const
    {
        return dynamic_cast<ui::NavigationController&>(*tabs->viewControllers().at(kBookshelfTab));
    }
    LKCollectionController& favourites() const { return *bookshelf->collectionController(); }
    LKCollectionController& history() const { return *bookshelf->historyController(); }
    LKComicListController& ranking() const { return *bookshelf->comicListController(); }

    // Lets queued grid reloads (global queue, then main queue) and layout run.
    void settle()
    {
        foundation::GlobalQueue::shared().waitIdle();
        foundation::RunLoop::main().runPending();
        if (window) window->layoutIfNeeded();
    }
    ui::TouchSimulator finger() const { return ui::TouchSimulator(*window); }

    // Waits for real I/O: the ranking list's first page.
    bool waitForRanking()
    {
        bool arrived = foundation::RunLoop::main().runUntil([&] { return !ranking().comicListArrM().empty(); },
                                                            kIoTimeout);
        settle();
        return arrived;
    }

    // `waitForReloads` false leaves the grids' queued reloads alone (the global queue may be held).
    void tapTab(int index, bool waitForReloads = true)
    {
        auto& button = *tabs->tabBar().buttons().at(static_cast<std::size_t>(index));
        finger().tap(button.convertRectTo(button.bounds(), nullptr).center());
        advance(0.1);
        if (waitForReloads) settle();
    }
    void tapSegment(int index)
    {
        auto control = bookshelf->segment();
        finger().tap(control->convertRectTo(control->segmentFrame(index), nullptr).center());
    }

    // An item's centre in window coordinates.
    static ui::Point itemCenter(LKCollectionController& grid, int item)
    {
        auto view = grid.collectionView();
        return view->convertRectTo(view->frameForItemAtIndexPath({0, item}), nullptr).center();
    }

    // The names the grid's cells show, in item order; "" for a cell that shows no comic.
    static std::vector<std::string> shownNames(LKCollectionController& grid)
    {
        auto view = grid.collectionView();
        auto paths = view->indexPathsForVisibleItems();
        std::sort(paths.begin(), paths.end());
        std::vector<std::string> names;
        for (auto& ip : paths) {
            auto cell = std::dynamic_pointer_cast<LKNomalCell>(view->cellForItemAtIndexPath(ip));
            names.push_back(cell && cell->comicModel() ? cell->comicModel()->name().value_or("") : "");
        }
        return names;
    }

    // The sheet a grid presents, once its presentation has run.
    static std::shared_ptr<ui::AlertController> sheetOf(LKCollectionController& grid)
    {
        auto* presented = grid.presentedViewController();
        if (!presented) return nullptr;
        return std::dynamic_pointer_cast<ui::AlertController>(presented->sharedAs<ui::ViewController>());
    }
    static std::vector<std::string> actionTitles(const ui::AlertController& sheet)
    {
        std::vector<std::string> titles;
        for (auto& action : sheet.actions()) titles.push_back(action->title());
        return titles;
    }
    // Taps the sheet's row with this title and lets the sheet close and the handler run.
    void chooseAction(const std::shared_ptr<ui::AlertController>& sheet, const std::string& title)
    {
        for (auto& action : sheet->actions()) {
            if (action->title() != title) continue;
            auto button = sheet->buttonForAction(action.get());
            ASSERT_TRUE(button) << title;
            finger().tap(button->convertRectTo(button->bounds(), nullptr).center());
            advance(0.5);
            settle();
            return;
        }
        FAIL() << "no action " << title;
    }
    // A long press on an item, then time for the sheet's presentation.
    void longPressItem(LKCollectionController& grid, int item)
    {
        finger().longPress(itemCenter(grid, item));
        advance(0.5);
    }

    std::string coverURL(int comicId) const { return server.baseURL() + contentserver::Catalogue::coverPath(comicId); }
    // A catalogue comic, with its real cover address.
    std::shared_ptr<LKComicModel> catalogueComic(std::size_t index) const
    {
        const auto& comic = server.catalogue().comics().at(index);
        return makeComic(comic.id, comic.name, coverURL(comic.id));
    }

    contentserver::ContentServer server;
    std::shared_ptr<ui::TabBarController> tabs;
    std::shared_ptr<LKBookViewController> bookshelf;
    std::shared_ptr<ui::Window> window;
};

} // namespace bookshelftest
