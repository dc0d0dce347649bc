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
#include "support/ScreenTestBase.h"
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

using testsupport::findLabel;

constexpr double kIoTimeout = 10.0;
// A little longer than a presented screen takes to slide away.
constexpr double kSheetCloseSeconds = 0.35;

// The Me tab in a headless window, as the bottom of its navigation stack, in an environment of
// its own, with the social kit registered against the content server's test provider and the
// progress indicator presenting the data layer's messages, as the app's start-up sets them.
class AccountScreenTest : public testsupport::ScreenTestBase {
protected:
    void SetUp() override
    {
        ASSERT_NO_FATAL_FAILURE(openServerAndWindow());
        registerSocialKit();
    }

    void TearDown() override
    {
        settle();
        closeWindowAndServer();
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
    static void settle() { settleWhile(busy); }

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

    static std::string setting(const foundation::SettingKey& key) { return foundation::Settings::shared().value(key); }

    static std::optional<std::string> userDefault(const char* key)
    {
        return foundation::UserDefaults::standard().stringForKey(key);
    }

    std::shared_ptr<LKMeViewController> me;
};

} // namespace accounttest
