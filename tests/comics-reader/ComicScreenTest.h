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
#include "support/UiTestFixture.h"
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

constexpr double kIoTimeout = 10.0;

// Every text shown by a label in the tree, in drawing order.
inline void collectTexts(const ui::View& view, std::vector<std::string>& texts)
{
    if (view.isHidden()) return;
    if (auto* label = dynamic_cast<const ui::Label*>(&view); label && !label->text().empty()) {
        texts.push_back(label->text());
    }
    for (auto& sub : view.subviews()) collectTexts(*sub, texts);
}

// The first visible label in the tree showing exactly this text.
inline ui::Label* findLabel(ui::View& view, const std::string& text)
{
    if (view.isHidden()) return nullptr;
    if (auto* label = dynamic_cast<ui::Label*>(&view); label && label->text() == text) return label;
    for (auto& sub : view.subviews()) {
        if (auto* found = findLabel(*sub, text)) return found;
    }
    return nullptr;
}

// Screens of the comic library in a headless window, each test in an environment of its own,
// against the local content server on a loopback port, on the manual clock. The window's root
// is a navigation stack whose bottom is a plain screen, so the screens under test are pushed as
// the app pushes them; the progress indicator presents the data layer's messages, as the app's
// start-up sets it.
class ComicScreenTest : public testsupport::UiTestFixture {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(server.start());
        foundation::Settings::shared().set(foundation::Settings::kServerBaseURL, server.baseURL());
        kit::StatusPresenter::setShared(kit::ProgressHUD::shared());
        render::HeadlessHost::installSnapshotProvider();
        window = std::make_shared<ui::Window>();
        root = std::make_shared<ui::ViewController>();
        navigation = std::make_shared<ui::NavigationController>(root);
        window->setRootViewController(navigation);
        window->makeKeyAndVisible();
        foundation::RunLoop::main().runPending();
    }

    void TearDown() override
    {
        settle();
        window->setRootViewController(nullptr);
        window.reset();
        server.stop();
    }

    static bool networkBusy()
    {
        return LKHttpRequest::shareDefault().pendingCount() > 0 || KVBWebCache::shareDefault().pendingCount() > 0 ||
               !foundation::GlobalQueue::shared().isIdle();
    }

    // Lets every request, page download and queued reload run to its end (real I/O, bounded).
    static void settle()
    {
        for (int round = 0; round < 200; ++round) {
            ASSERT_TRUE(foundation::RunLoop::main().runUntil([] { return !networkBusy(); }, kIoTimeout));
            bool ran = foundation::RunLoop::main().runPending();
            if (!ran && !networkBusy()) return;
        }
        FAIL() << "the screens kept working";
    }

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

    void finishTransition() { advance(ui::NavigationController::kTransitionDuration + 0.01); }

    ui::ViewController* top() const { return navigation->topViewController(); }

    ui::TouchSimulator finger() { return ui::TouchSimulator(*window); }

    // Taps the middle of a view, through the window's hit-testing.
    void tapView(const ui::View& view)
    {
        ui::Rect bounds = view.bounds();
        finger().tap(view.convertPointTo({bounds.midX(), bounds.midY()}, nullptr));
    }

    // Taps the label showing this text; false when no label shows it.
    bool tapText(const std::string& text)
    {
        auto* label = findLabel(*window, text);
        if (!label) return false;
        tapView(*label);
        return true;
    }

    std::vector<std::string> texts() const
    {
        std::vector<std::string> all;
        collectTexts(*window, all);
        return all;
    }

    bool showsText(const std::string& text) const { return findLabel(*window, text) != nullptr; }

    static std::shared_ptr<kit::ProgressHUD> hud() { return kit::ProgressHUD::shared(); }

    // Keeps a picture of the window for a person to look at.
    std::shared_ptr<ui::Image> snapshot(const std::string& name)
    {
        window->layoutIfNeeded();
        auto image = render::HeadlessHost::renderImage(*window);
        std::filesystem::path dir = testsupport::artifactsDir();
        std::filesystem::create_directories(dir);
        std::string error;
        EXPECT_TRUE(image && render::ImageSurface::writePng(*image, dir / name, &error)) << error;
        return image;
    }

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

    contentserver::ContentServer server;
    std::shared_ptr<ui::Window> window;
    std::shared_ptr<ui::ViewController> root;
    std::shared_ptr<ui::NavigationController> navigation;
};

} // namespace comicstest
