/*
 * Tests the glue the screens share. It covers joining the server base address with a request path
 * and index lookup into row lists that gives null outside the list. The hop runs work on the
 * global queue, then on the main queue, holding its target strongly or weakly. It also covers the
 * tab root's bottom-bar flag and list builders that make a grid or table, fill the root view with
 * it and wire it to the screen. The UI fixture supplies the window setup and advance.
 */
#include "frame/LKListFile.h"
#include "frame/LKMainQueueHop.h"
#include "frame/LKRows.h"
#include "frame/LKServerAddress.h"
#include "frame/LKSettingKeys.h"
#include "frame/LKTabRootViewController.h"
#include "platform/foundation/GlobalQueue.h"
#include "platform/foundation/RunLoop.h"
#include "platform/foundation/Settings.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/Window.h"
#include "support/UiTestFixture.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <thread>
#include <vector>

namespace {

class ScreenPlumbingTest : public testsupport::UiTestFixture {
protected:
    // Lets the global-queue step run, then the main-queue step.
    static void runHop()
    {
        // The global step must finish first so that its main-queue task exists; runPending then
        // runs it, and in the other order the main queue would still be empty.
        foundation::GlobalQueue::shared().waitIdle();
        foundation::RunLoop::main().runPending();
    }
};

TEST_F(ScreenPlumbingTest, RequestURLsJoinTheBaseAddressWithoutADoubleSlash)
{
    struct Case {
        const char* base;
        const char* url;
    };
    // Any number of trailing slashes on the base is dropped before the path, which brings its own
    // slash. A path on the base is kept, and an empty base leaves the bare path.
    const std::vector<Case> cases = {
        {"http://127.0.0.1:18080", "http://127.0.0.1:18080/api/list.php?page=1"},
        {"http://127.0.0.1:18080/", "http://127.0.0.1:18080/api/list.php?page=1"},
        {"http://127.0.0.1:18080///", "http://127.0.0.1:18080/api/list.php?page=1"},
        {"http://127.0.0.1:18080/mirror/", "http://127.0.0.1:18080/mirror/api/list.php?page=1"},
        {"", "/api/list.php?page=1"},
    };
    for (const auto& c : cases) {
        // The setting is changed before each call, and each URL follows the base set just before
        // it.
        foundation::Settings::shared().set(LKSettingKeys::kServerBaseURL, c.base);
        EXPECT_EQ(LKServerAddress::urlWithPath("/api/list.php?page=1"), c.url) << "base " << c.base;
    }
}

TEST(RowLookUpTest, AnIndexOutsideTheListGivesNoRecord)
{
    const std::vector<std::shared_ptr<std::string>> rows = {std::make_shared<std::string>("first"),
                                                            std::make_shared<std::string>("last")};
    struct Case {
        std::int64_t index;
        const char* record; // null: no record
    };
    // Past the end, negative and INT64_MAX indexes all give null rather than a row.
    const std::vector<Case> cases = {{0, "first"}, {1, "last"}, {2, nullptr}, {-1, nullptr}, {INT64_MAX, nullptr}};
    for (const auto& c : cases) {
        auto record = LKRows::at(rows, c.index);
        if (!c.record) {
            EXPECT_EQ(record, nullptr) << "index " << c.index;
        } else {
            ASSERT_NE(record, nullptr) << "index " << c.index;
            EXPECT_EQ(*record, c.record);
        }
    }
    EXPECT_EQ(LKRows::at(std::vector<std::shared_ptr<std::string>>{}, 0), nullptr) << "an empty list";
}

// Something a screen holds and the hop runs work on.
struct Target {
    // Pointers into the test let the target report what ran and which thread destroyed it.
    std::vector<std::string>* log;
    std::thread::id* releaseThread;
    // The destructor records the thread, telling the test where the last owner let go.
    ~Target() { *releaseThread = std::this_thread::get_id(); }
};

TEST_F(ScreenPlumbingTest, TheHopRunsOnTheMainQueueAfterWhatItAlreadyHolds)
{
    std::vector<std::string> log;
    std::thread::id released;
    auto target = std::make_shared<Target>(Target{&log, &released});
    // Posted before the hop, so the hop's main-queue step must run after it.
    foundation::RunLoop::main().post([&] { log.push_back("queued before"); });
    const auto mainThread = std::this_thread::get_id();
    LKMainQueueHop::run<Target>(target, LKMainQueueHop::Hold::Weak, [mainThread](Target& self) {
        self.log->push_back(std::this_thread::get_id() == mainThread ? "reload on main" : "reload elsewhere");
    });
    // The work is deferred even though run was called on the main thread.
    EXPECT_TRUE(log.empty()) << "the work waits for the main queue";
    runHop();
    EXPECT_EQ(log, (std::vector<std::string>{"queued before", "reload on main"}));
}

TEST_F(ScreenPlumbingTest, AStrongHoldKeepsTheScreenUntilTheWorkRanAndReleasesItOnTheMainThread)
{
    std::vector<std::string> log;
    std::thread::id released;
    auto target = std::make_shared<Target>(Target{&log, &released});
    LKMainQueueHop::run<Target>(target, LKMainQueueHop::Hold::Strong,
                                [](Target& self) { self.log->push_back("reload"); });
    std::weak_ptr<Target> watch = target;
    target.reset();
    // After the global step the queued work still holds the only reference.
    foundation::GlobalQueue::shared().waitIdle();
    ASSERT_FALSE(watch.expired()) << "the queued work holds the screen";
    foundation::RunLoop::main().runPending();
    EXPECT_EQ(log, std::vector<std::string>{"reload"});
    EXPECT_TRUE(watch.expired());
    // The main-queue step drops the last reference, so the target is destroyed on the main thread.
    EXPECT_EQ(released, std::this_thread::get_id());
}

TEST_F(ScreenPlumbingTest, AWeakHoldDropsTheWorkOnceTheScreenIsGone)
{
    std::vector<std::string> log;
    std::thread::id released;
    auto target = std::make_shared<Target>(Target{&log, &released});
    LKMainQueueHop::run<Target>(target, LKMainQueueHop::Hold::Weak,
                                [](Target& self) { self.log->push_back("reload"); });
    target.reset();
    // With a weak hold, dropping the test's pointer destroys the target at once, on this thread.
    EXPECT_EQ(released, std::this_thread::get_id()) << "the hop does not keep the screen";
    runHop();
    // The work finds its target gone and does nothing.
    EXPECT_TRUE(log.empty());
}

TEST_F(ScreenPlumbingTest, ATabRootKeepsTheTabBarWhileTheScreensAboveItHideIt)
{
    auto root = std::make_shared<LKTabRootViewController>();
    auto navigation = std::make_shared<ui::NavigationController>(root);
    auto window = std::make_shared<ui::Window>();
    window->setRootViewController(navigation);
    window->makeKeyAndVisible();
    // advance(0) lets the window lay out and show the root.
    advance(0);
    EXPECT_TRUE(root->hidesBottomBarWhenPushed()) << "every shown screen flags the screens above it";

    auto pushed = std::make_shared<LKViewController>();
    navigation->pushViewController(pushed, false);
    // The advance covers the navigation transition with a small margin so the push has finished.
    advance(ui::NavigationController::kTransitionDuration + 0.01);
    EXPECT_FALSE(root->hidesBottomBarWhenPushed()) << "the root took the flag back as it disappeared";
    EXPECT_TRUE(pushed->hidesBottomBarWhenPushed());
    // Takes the screens off the window.
    window->setRootViewController(nullptr);
}

// A screen with one list of either kind, as the list screens are.
class ListScreen : public ui::ViewController,
                   public ui::CollectionViewDataSource,
                   public ui::CollectionViewDelegate,
                   public ui::TableViewDataSource,
                   public ui::TableViewDelegate {
public:
    // Both setters fill one field, so list is whichever view a builder handed over.
    void setCollectionView(const std::shared_ptr<ui::CollectionView>& grid) { list = grid; }
    void setTableView(const std::shared_ptr<ui::TableView>& table) { list = table; }
    // The data source answers are empty, since only the wiring is checked.
    int numberOfItemsInSection(ui::CollectionView&, int) override { return 0; }
    std::shared_ptr<ui::CollectionViewCell> cellForItemAtIndexPath(ui::CollectionView&, const ui::IndexPath&) override
    {
        return nullptr;
    }
    int numberOfRowsInSection(ui::TableView&, int) override { return 0; }
    std::shared_ptr<ui::TableViewCell> cellForRowAtIndexPath(ui::TableView&, const ui::IndexPath&) override
    {
        return nullptr;
    }

    // Typed as a scroll view so that either a grid or a table fits.
    std::shared_ptr<ui::ScrollView> list;
};

TEST_F(ScreenPlumbingTest, AListFileFillsItsScreenFollowsItsSizeAndAnswersToIt)
{
    struct Case {
        const char* kind;
        // A builder takes the owning screen and returns the root view; answersTo checks that the
        // data source and delegate are both the screen.
        ui::Nib::Builder build;
        std::function<bool(ui::ScrollView&, const std::shared_ptr<ListScreen>&)> answersTo;
    };
    const std::vector<Case> cases = {
        {"grid", LKListFile::grid<ListScreen>,
         [](ui::ScrollView& list, const std::shared_ptr<ListScreen>& screen) {
             // A cast to a reference throws std::bad_cast if the builder made the other kind of
             // list.
             auto& grid = dynamic_cast<ui::CollectionView&>(list);
             return grid.dataSource() == screen && grid.delegate() == screen;
         }},
        {"table", LKListFile::table<ListScreen>,
         [](ui::ScrollView& list, const std::shared_ptr<ListScreen>& screen) {
             auto& table = dynamic_cast<ui::TableView&>(list);
             return table.dataSource() == screen && table.delegate() == screen;
         }},
    };
    for (const auto& c : cases) {
        auto screen = std::make_shared<ListScreen>();
        auto root = c.build(screen.get());
        ASSERT_NE(screen->list, nullptr) << c.kind;
        EXPECT_EQ(screen->list->superview(), root.get()) << c.kind;
        // The list fills its root: its frame equals the root's bounds.
        EXPECT_EQ(screen->list->frame(), root->bounds()) << c.kind;
        EXPECT_TRUE(c.answersTo(*screen->list, screen)) << c.kind;
        // A container that embeds the screen gives its view another size.
        root->setFrame({0, 64, 375, 400});
        // Layout makes the list follow the root's new bounds.
        root->layoutIfNeeded();
        EXPECT_EQ(screen->list->frame(), root->bounds()) << c.kind;
        // Without an owner a builder still returns a root view.
        EXPECT_NE(c.build(nullptr), nullptr) << c.kind << " without an owner";
    }
}

} // namespace
