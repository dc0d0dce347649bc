#pragma once

#include "support/ArtifactsDir.h"
#include "data/KVBWebCache.h"
#include "data/LKComicModel.h"
#include "data/LKCollectionManager.h"
#include "data/LKHistoryManager.h"
#include "data/LKHttpRequest.h"
#include "data/LKImageURLCache.h"
#include "platform/foundation/GlobalQueue.h"
#include "platform/foundation/Log.h"
#include "platform/foundation/RunLoop.h"
#include "platform/foundation/Settings.h"
#include "platform/kit/ProgressHUD.h"
#include "platform/kit/StatusPresenter.h"
#include "platform/kit/SocialKit.h"
#include "platform/kit/WebImageManager.h"
#include "platform/net/ReachabilityMonitor.h"
#include "platform/net/URLCache.h"
#include "platform/render/HeadlessHost.h"
#include "platform/render/ImageSurface.h"
#include "platform/ui/Application.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/Label.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/Responder.h"
#include "platform/ui/Screen.h"
#include "platform/ui/TouchSimulator.h"
#include "platform/ui/Window.h"
#include "platform/ui/WindowSnapshot.h"
#include "support/ScreenTestBase.h"
#include "tools/content-server/ContentServer.h"
#include "tools/content-server/JsonShapes.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <stdexcept>
#include <memory>
#include <string>
#include <vector>

namespace comicstest {

using testsupport::collectTexts;
using testsupport::findLabel;

constexpr double kIoTimeout = 10.0;

// Screens of the comic library in a headless window, each test in an environment of its own,
// against the local content server on a loopback port, on the manual clock. The window's root
// is a navigation stack whose bottom is a plain screen, so the screens under test are pushed as
// the app pushes them; the progress indicator presents the data layer's messages, as the app's
// start-up sets it.
class ComicScreenTest : public testsupport::ScreenTestBase {
protected:
    void SetUp() override
    {
        ASSERT_NO_FATAL_FAILURE(openServerAndWindow());
        root = std::make_shared<ui::ViewController>();
        navigation = std::make_shared<ui::NavigationController>(root);
        window->setRootViewController(navigation);
        window->makeKeyAndVisible();
        foundation::RunLoop::main().runPending();
    }

    void TearDown() override
    {
        settle();
        closeWindowAndServer();
    }

    static bool networkBusy()
    {
        return LKHttpRequest::shareDefault().pendingCount() > 0 || KVBWebCache::shareDefault().pendingCount() > 0 ||
               !foundation::GlobalQueue::shared().isIdle();
    }

    // Lets every request, page download and queued reload run to its end (real I/O, bounded).
    static void settle() { settleWhile(networkBusy); }

    // Waits (bounded, for real I/O) until the condition holds, then runs what is pending.
    static bool waitFor(const std::function<bool()>& condition)
    {
        bool met = foundation::RunLoop::main().runUntil(condition, kIoTimeout);
        foundation::RunLoop::main().runPending();
        return met;
    }

    // Pushes a screen as a screen of the app pushes it and lets the transition end.
    void push(const std::shared_ptr<ui::ViewController>& screen)
    {
        navigation->pushViewController(screen, true);
        finishTransition();
    }

    static std::shared_ptr<kit::ProgressHUD> hud() { return kit::ProgressHUD::shared(); }

    // The first comic of the catalogue with at least this many chapters.
    const contentserver::Comic& comicWithChapters(std::size_t count) const
    {
        for (const auto& comic : server.catalogue().comics()) {
            if (comic.chapters.size() >= count) return comic;
        }
        throw std::runtime_error("no comic has that many chapters");
    }

    // The record a list or the home grid hands the detail screen.
    std::shared_ptr<LKComicModel> record(const contentserver::Comic& comic) const
    {
        return LKComicModel::fromJSON(nlohmann::json::parse(contentserver::JsonShapes::comic(comic, server.baseURL()).dump()));
    }

    // The record the detail screen builds from the server's answer, chapters included.
    std::shared_ptr<LKComicModel> detailRecord(const contentserver::Comic& comic) const
    {
        return LKComicModel::fromJSON(
            nlohmann::json::parse(contentserver::JsonShapes::comicDetail(comic, server.baseURL()).dump()));
    }

    std::shared_ptr<ui::ViewController> root;
};

} // namespace comicstest
