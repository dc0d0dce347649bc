#pragma once

#include "support/ArtifactsDir.h"
#include "account/LKMeViewController.h"
#include "data/KVBWebCache.h"
#include "data/LKHttpRequest.h"
#include "data/LKImageURLCache.h"
#include "platform/foundation/GlobalQueue.h"
#include "platform/foundation/RunLoop.h"
#include "platform/foundation/Settings.h"
#include "platform/foundation/UserDefaults.h"
#include "platform/kit/ProgressHUD.h"
#include "platform/kit/SocialKit.h"
#include "platform/kit/StatusPresenter.h"
#include "platform/kit/WebImageManager.h"
#include "platform/net/HttpClient.h"
#include "platform/render/HeadlessHost.h"
#include "platform/render/ImageSurface.h"
#include "platform/ui/AlertController.h"
#include "platform/ui/Button.h"
#include "platform/ui/Label.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/TouchSimulator.h"
#include "platform/ui/Window.h"
#include "platform/ui/WindowSnapshot.h"
#include "support/UiTestFixture.h"
#include "tools/content-server/ContentServer.h"
#include "tools/content-server/OAuthProvider.h"
#include "tools/content-server/OAuthRoutes.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace accounttest {

constexpr double kIoTimeout = 10.0;
// A little longer than a presented screen takes to slide away.
constexpr double kSheetCloseSeconds = 0.35;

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

// The Me tab in a headless window, as the bottom of its navigation stack, in an environment of
// its own, with the social kit registered against the content server's test provider and the
// progress indicator presenting the data layer's messages, as the app's start-up sets them.
class AccountScreenTest : public testsupport::UiTestFixture {
protected:
    void SetUp() override
    {
        kit::StatusPresenter::setShared(kit::ProgressHUD::shared());
        ASSERT_TRUE(server.start());
        foundation::Settings::shared().set(foundation::Settings::kServerBaseURL, server.baseURL());
        registerSocialKit();
        render::HeadlessHost::installSnapshotProvider();
        window = std::make_shared<ui::Window>();
    }

    void TearDown() override
    {
        settle();
        if (window) window->setRootViewController(nullptr);
        window.reset();
        server.stop();
    }

    void registerSocialKit()
    {
        using contentserver::OAuthProvider;
        using contentserver::OAuthRoutes;
        auto& kit = kit::SocialKit::shared();
        kit.setApplicationName("麓岩漫画");
        kit.setQQ(OAuthProvider::kQQClientId, "qq-secret", server.baseURL());
        kit.openSinaSSO(OAuthProvider::kSinaClientId, "sina-secret", server.baseURL() + "/sina2/callback");
        for (auto [platform, name] : {std::pair{kit::SocialPlatform::QQ, "qq"}, {kit::SocialPlatform::SinaWeibo, "sina"}}) {
            auto url = [&](const char* endpoint) { return server.baseURL() + OAuthRoutes::path(name, endpoint); };
            kit.setSignInEndpoints(platform, {url("authorize"), url("token"), url("userinfo")});
        }
    }

    // The Me screen as the tab's root, on screen.
    std::shared_ptr<LKMeViewController> showMe()
    {
        me = std::make_shared<LKMeViewController>(LKMeViewController::kSceneLayout);
        navigation = std::make_shared<ui::NavigationController>(me);
        window->setRootViewController(navigation);
        window->makeKeyAndVisible();
        settle();
        return me;
    }

    static bool busy()
    {
        return net::HttpClient::pendingCountInProcess() > 0 || !foundation::GlobalQueue::shared().isIdle();
    }

    // Lets every request and background task run to its end (real I/O, bounded).
    static void settle()
    {
        for (int round = 0; round < 100; ++round) {
            ASSERT_TRUE(foundation::RunLoop::main().runUntil([] { return !busy(); }, kIoTimeout));
            foundation::GlobalQueue::shared().waitIdle();
            bool ran = foundation::RunLoop::main().runPending();
            if (!ran && !busy()) return;
        }
        FAIL() << "the screens kept working";
    }

    void finishTransition() { advance(ui::NavigationController::kTransitionDuration + 0.01); }

    ui::ViewController* top() const { return navigation->topViewController(); }

    void tapView(const ui::View& view)
    {
        ui::Rect bounds = view.bounds();
        ui::TouchSimulator(*window).tap(view.convertPointTo({bounds.midX(), bounds.midY()}, nullptr));
    }

    // Taps the label showing this text; false when no label shows it.
    bool tapText(const std::string& text)
    {
        auto* label = findLabel(*window, text);
        if (!label) return false;
        tapView(*label);
        return true;
    }

    bool showsText(const std::string& text) const { return findLabel(*window, text) != nullptr; }

    // The action sheet shown over the top screen, if any.
    ui::AlertController* sheet() const
    {
        auto* shown = top() ? top()->presentedViewController() : nullptr;
        return dynamic_cast<ui::AlertController*>(shown);
    }

    // Taps the sheet's row of the action with this title and lets the sheet close; false when the
    // sheet has no such action.
    bool tapSheetAction(const std::string& title)
    {
        auto* shown = sheet();
        if (!shown) return false;
        for (const auto& action : shown->actions()) {
            if (action->title() != title) continue;
            auto button = shown->buttonForAction(action.get());
            if (!button) return false;
            tapView(*button);
            // The handler runs once the sheet has closed.
            advance(kSheetCloseSeconds);
            return true;
        }
        return false;
    }

    // The titles of the sheet's actions, in order.
    std::vector<std::string> sheetActions() const
    {
        std::vector<std::string> titles;
        if (auto* shown = sheet())
            for (const auto& action : shown->actions()) titles.push_back(action->title());
        return titles;
    }

    static std::string setting(const char* key) { return foundation::Settings::shared().value(key); }

    static std::optional<std::string> userDefault(const char* key)
    {
        return foundation::UserDefaults::standard().stringForKey(key);
    }

    // Keeps a picture of the window for a person to look at.
    void snapshot(const std::string& name)
    {
        window->layoutIfNeeded();
        auto image = render::HeadlessHost::renderImage(*window);
        std::filesystem::path dir = testsupport::artifactsDir();
        std::filesystem::create_directories(dir);
        std::string error;
        EXPECT_TRUE(image && render::ImageSurface::writePng(*image, dir / name, &error)) << error;
    }

    contentserver::ContentServer server;
    std::shared_ptr<ui::Window> window;
    std::shared_ptr<ui::NavigationController> navigation;
    std::shared_ptr<LKMeViewController> me;
};

} // namespace accounttest
