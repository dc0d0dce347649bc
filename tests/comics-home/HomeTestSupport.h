#pragma once

#include "comics/LKHomeContentController.h"
#include "comics/LKHomeHeaderView.h"
#include "comics/LKHomeViewController.h"
#include "data/LKHttpRequest.h"
#include "frame/LKSettingKeys.h"
#include "platform/foundation/GlobalQueue.h"
#include "platform/foundation/Log.h"
#include "platform/foundation/RunLoop.h"
#include "platform/foundation/Settings.h"
#include "platform/kit/ProgressHUD.h"
#include "platform/kit/StatusPresenter.h"
#include "platform/kit/WebImageManager.h"
#include "platform/net/ReachabilityMonitor.h"
#include "platform/ui/Application.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/Responder.h"
#include "platform/ui/Screen.h"
#include "platform/ui/TabBarController.h"
#include "platform/ui/TouchSimulator.h"
#include "platform/ui/Window.h"
#include "support/ServerAddress.h"
#include "support/UiTestFixture.h"
#include "tools/content-server/ContentServer.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <memory>
#include <string>

namespace hometest {

// Bound for waits on real I/O (requests to the local content server).
constexpr double kIoTimeout = 10.0;

// The progress indicator presents the data layer's messages, as the app's start-up sets it.
class HomeTest : public testsupport::UiTestFixture {
protected:
    HomeTest() { kit::StatusPresenter::setShared(kit::ProgressHUD::shared()); }
};

// A key window on the manual clock for the home tab's views, without a server.
class HomeViewTest : public HomeTest {
protected:
    void SetUp() override
    {
        window = std::make_shared<ui::Window>();
        window->makeKeyAndVisible();
    }
    void TearDown() override { window.reset(); }

    std::shared_ptr<ui::Window> window;
};

// The home tab as the app shows it: the root screen on its navigation stack inside a tab bar,
// in a key window, in an environment of its own, against the local content server, on the
// manual clock.
class HomeScreenTest : public HomeTest {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(server.start());
        testsupport::pointAtServer(server.baseURL());
        log = std::make_unique<foundation::LogCapture>();
    }
    void TearDown() override
    {
        if (window) window->setRootViewController(nullptr);
        tabs.reset();
        navigation.reset();
        root.reset();
        window.reset();
        // Requests still on their way finish first, so no answer is logged into the next test.
        foundation::RunLoop::main().runUntil([] { return LKHttpRequest::shareDefault().pendingCount() == 0; }, kIoTimeout);
        log.reset();
    }

    // Shows the tab with a new root screen; its view loads and it asks for the home page.
    void openHome()
    {
        root = std::make_shared<LKHomeViewController>();
        navigation = std::make_shared<ui::NavigationController>(root);
        navigation->tabBarItem().setTitle("首页");
        auto other = std::make_shared<ui::NavigationController>(std::make_shared<ui::ViewController>());
        other->tabBarItem().setTitle("书架");
        tabs = std::make_shared<ui::TabBarController>();
        tabs->addChildViewController(navigation);
        tabs->addChildViewController(other);
        window = std::make_shared<ui::Window>();
        window->setRootViewController(tabs);
        window->makeKeyAndVisible();
        advance(0);
    }

    // Waits for the home page to arrive and for the grid's queued reload to run.
    void waitForHomePage()
    {
        ASSERT_TRUE(foundation::RunLoop::main().runUntil(
            [&] { return root->HomeContent() && root->isChild(root->HomeContent().get()); }, kIoTimeout));
        settle();
    }

    // Runs the reload that went through the global queue, then a layout pass.
    void settle()
    {
        foundation::GlobalQueue::shared().waitIdle();
        foundation::RunLoop::main().runPending();
        window->layoutIfNeeded();
    }

    LKHomeContentController& content() const { return *root->HomeContent(); }
    ui::CollectionView& grid() const { return *root->HomeContent()->collectionView(); }
    ui::ViewController* top() const { return navigation->topViewController(); }

    // Where an item of the grid is in the window.
    ui::Point itemCenter(const ui::IndexPath& indexPath) const
    {
        return grid().convertRectTo(grid().frameForItemAtIndexPath(indexPath), nullptr).center();
    }
    // Scrolls so that the item is in the middle of the screen, then settles.
    void scrollToItem(const ui::IndexPath& indexPath)
    {
        double y = grid().frameForItemAtIndexPath(indexPath).midY() - grid().bounds().height() / 2;
        grid().setContentOffset({0, y});
        window->layoutIfNeeded();
    }
    // The search button in the content screen's navigation view, in window coordinates.
    ui::Point searchButtonCenter() const
    {
        for (const auto& view : content().navigationView()->subviews()) {
            auto button = std::dynamic_pointer_cast<ui::Button>(view);
            if (button && button->imageForState(ui::ControlStateNormal) == ui::Image::named("nav_search_n"))
                return button->convertRectTo(button->bounds(), nullptr).center();
        }
        ADD_FAILURE() << "no search button";
        return {};
    }
    void tap(ui::Point point)
    {
        ui::TouchSimulator(*window).tap(point);
        advance(ui::NavigationController::kTransitionDuration + 0.05);
    }

    contentserver::ContentServer server;
    std::unique_ptr<foundation::LogCapture> log;
    std::shared_ptr<LKHomeViewController> root;
    std::shared_ptr<ui::NavigationController> navigation;
    std::shared_ptr<ui::TabBarController> tabs;
    std::shared_ptr<ui::Window> window;
};

// The home tab opened with the server's home page shown.
class HomePageTest : public HomeScreenTest {
protected:
    void SetUp() override
    {
        HomeScreenTest::SetUp();
        openHome();
        waitForHomePage();
    }
    std::shared_ptr<LKHomeHeaderView> header(int section)
    {
        return std::dynamic_pointer_cast<LKHomeHeaderView>(
            grid().supplementaryView(ui::CollectionView::kElementKindSectionHeader, section));
    }
};

// ---- Home-page answers made by hand, for what the generated catalogue never sends.

inline nlohmann::json comicJSON(const std::string& id, const std::string& name)
{
    return {{"id", id},           {"name", name},      {"icon", ""},       {"author", "作者" + id},
            {"theme", "热血"},    {"region", "国漫"},  {"ranking", "100"}, {"introduction", "简介"},
            {"state", "连载中"}};
}

inline nlohmann::json bannerJSON(const std::string& id, const std::string& name)
{
    nlohmann::json banner = comicJSON(id, name);
    banner["cover"] = "";
    banner["style"] = "1";
    banner["type"] = "1";
    banner["advert"] = "0";
    return banner;
}

inline nlohmann::json categoryJSON(const std::string& id, const std::string& name)
{
    return {{"id", id}, {"name", name}, {"icon", ""}};
}

// A home page with `comics` comics in each section, the categories given and `banners` banners.
inline nlohmann::json homePageJSON(int comics, const nlohmann::json& categories, int banners = 2)
{
    nlohmann::json list = nlohmann::json::array();
    for (int i = 0; i < comics; ++i) list.push_back(comicJSON(std::to_string(100 + i), "漫画" + std::to_string(i)));
    nlohmann::json carousel = nlohmann::json::array();
    for (int i = 0; i < banners; ++i)
        carousel.push_back(bannerJSON(std::to_string(200 + i), "横幅" + std::to_string(i)));
    return {{"carousel_figure", carousel},
            {"boutiques", {{"name", "精品"}, {"boutique", list}}},
            {"rankings", {{"name", "排行"}, {"ranking", list}}},
            {"news", {{"name", "最新"}, {"new", list}}},
            {"classification", categories}};
}

} // namespace hometest
