/*
 * Drives the Me tab: how the stored account shows, the sign-in panel and its backdrop, signing in
 * through the social kit against the content server's OAuth routes, and signing out from the
 * general settings. signIn taps the avatar, picks a platform button by its image and answers the
 * kit's consent panel, then waits for every request; signing out must clear the user defaults and
 * the kit's account file.
 */
#include "AccountScreenTest.h"

#include "account/LKAboutUSController.h"
#include "account/LKSettingController.h"
#include "platform/foundation/FileUtil.h"
#include "platform/kit/SocialAccountStore.h"
#include "platform/kit/SocialConsentView.h"
#include "platform/ui/Image.h"

namespace {

using accounttest::AccountScreenTest;
using contentserver::Fault;
using contentserver::OAuthRoutes;

class MeScreenTest : public AccountScreenTest {
protected:
    static void storeAccount(std::optional<std::string> name, std::optional<std::string> icon)
    {
        auto& defaults = foundation::UserDefaults::standard();
        // A nullopt leaves that key as it was, so callers remove keys first when a case needs them
        // absent.
        if (name) defaults.setString(LKMeViewController::kUserNameKey, *name);
        if (icon) defaults.setString(LKMeViewController::kUserIconKey, *icon);
        defaults.synchronize();
    }

    bool showsSignedOutLook() const
    {
        // Signed out means the placeholder text with the default avatar as the button's image.
        return me->userNameLabel()->text() == LKMeViewController::kSignedOutText &&
               me->loginButton()->backgroundImageForState(ui::ControlStateNormal) ==
                   ui::Image::named(LKMeViewController::kDefaultAvatar);
    }

    // The panel's button showing this platform image.
    ui::Button* platformButton(const char* image) const
    {
        // The platform buttons are told apart only by their background image.
        for (auto& sub : me->loginView()->subviews()) {
            auto* button = dynamic_cast<ui::Button*>(sub.get());
            if (button && button->backgroundImageForState(ui::ControlStateNormal) == ui::Image::named(image)) return button;
        }
        return nullptr;
    }

    kit::SocialConsentView* consentPanel() const
    {
        // The consent panel is looked for among the window's own subviews, not inside the Me
        // screen's view.
        for (auto& sub : window->subviews()) {
            if (auto* consent = dynamic_cast<kit::SocialConsentView*>(sub.get())) return consent;
        }
        return nullptr;
    }

    // Opens the sign-in panel, picks the platform and answers the kit's consent panel.
    void signIn(const char* platformImage, bool consent)
    {
        tapView(*me->loginButton());
        ASSERT_FALSE(me->loginView()->isHidden());
        auto* button = platformButton(platformImage);
        ASSERT_TRUE(button);
        tapView(*button);
        auto* panel = consentPanel();
        ASSERT_TRUE(panel) << "the kit asks over the whole window";
        tapView(consent ? panel->consentButton() : panel->cancelButton());
        // Lets the token and user-info requests finish before the caller checks the result.
        settle();
    }

    // The backdrop counts as shown only while it exists and is in a view tree.
    bool backdropShown() const { return me->backGroundView() && me->backGroundView()->superview(); }
};

TEST_F(MeScreenTest, TheLookFollowsTheStoredAccountOnEveryAppearance)
{
    // The avatar is served by the content server, so the case with both values can load it.
    std::string avatar = server.baseURL() + OAuthRoutes::path("qq", "avatar.jpg");
    struct Case {
        const char* name;
        std::optional<std::string> userName;
        std::optional<std::string> userIcon;
        bool signedIn;
    } cases[] = {
        {"first launch", std::nullopt, std::nullopt, false},
        {"name only", "小麓", std::nullopt, false},
        {"avatar only", std::nullopt, avatar, false},
        {"both", "小麓", avatar, true},
    };
    for (const auto& c : cases) {
        // Both keys are cleared so no case inherits the previous case's account.
        foundation::UserDefaults::standard().removeObjectForKey(LKMeViewController::kUserNameKey);
        foundation::UserDefaults::standard().removeObjectForKey(LKMeViewController::kUserIconKey);
        storeAccount(c.userName, c.userIcon);
        // showMe builds a new controller every time, so each case reads the defaults afresh.
        showMe();
        EXPECT_EQ(me->navigationTitle()->text(), "我的");
        EXPECT_TRUE(me->loginView()->isHidden()) << c.name;
        EXPECT_EQ(showsSignedOutLook(), !c.signedIn) << c.name;
        if (c.signedIn) {
            EXPECT_EQ(me->userNameLabel()->text(), "小麓");
            EXPECT_TRUE(me->loginButton()->backgroundImageForState(ui::ControlStateNormal)) << "the avatar arrived";
        }
    }
}

TEST_F(MeScreenTest, TheBackdropClosesThePanelAgain)
{
    showMe();
    tapView(*me->loginButton());
    EXPECT_TRUE(backdropShown());
    EXPECT_FALSE(me->loginView()->isHidden());
    // The panel is the last subview, so it draws above the backdrop.
    EXPECT_EQ(me->view()->subviews().back().get(), me->loginView().get()) << "the panel is above the backdrop";
    // The tap lands on the backdrop, not on the panel, which closes both.
    ui::TouchSimulator(*window).tap({20, 600});
    EXPECT_FALSE(backdropShown());
    EXPECT_TRUE(me->loginView()->isHidden());
}

TEST_F(MeScreenTest, SigningInShowsAndKeepsTheAccountAndANewOneReplacesIt)
{
    showMe();
    signIn("login_qq", true);
    // The names come from the content server's test provider.
    EXPECT_EQ(me->userNameLabel()->text(), "QQ体验用户");
    EXPECT_EQ(userDefault(LKMeViewController::kUserNameKey), "QQ体验用户");
    EXPECT_EQ(userDefault(LKMeViewController::kUserIconKey), server.baseURL() + OAuthRoutes::path("qq", "avatar.jpg"));
    EXPECT_TRUE(me->loginButton()->backgroundImageForState(ui::ControlStateNormal));
    EXPECT_TRUE(me->loginView()->isHidden());
    EXPECT_FALSE(backdropShown());
    snapshot("me-signed-in.png");

    // Signed in, the avatar still opens the panel, and another sign-in replaces the account.
    signIn("login_sina", true);
    EXPECT_EQ(me->userNameLabel()->text(), "微博体验用户");
    EXPECT_EQ(userDefault(LKMeViewController::kUserNameKey), "微博体验用户");
    EXPECT_EQ(foundation::UserDefaults::standard().stringForKey(LKMeViewController::kUserIconKey),
              server.baseURL() + OAuthRoutes::path("sina", "avatar.jpg"));
}

TEST_F(MeScreenTest, ACancelledOrFailedSignInLeavesThePanelAndTheAccount)
{
    // An account is stored first, so the failed attempts below can be shown to leave it in place.
    storeAccount("小麓", server.baseURL() + OAuthRoutes::path("qq", "avatar.jpg"));
    showMe();
    signIn("login_qq", false);
    EXPECT_FALSE(me->loginView()->isHidden()) << "cancelled: the panel stays";
    EXPECT_TRUE(backdropShown());
    EXPECT_EQ(me->userNameLabel()->text(), "小麓");

    // A 500 from the QQ token route makes the token exchange fail.
    Fault broken;
    broken.status = 500;
    server.setFault(OAuthRoutes::path("qq", "token"), broken);
    // Closes the panel left open by the cancel, since signIn begins by tapping the avatar.
    ui::TouchSimulator(*window).tap({20, 600});
    signIn("login_qq", true);
    EXPECT_FALSE(me->loginView()->isHidden()) << "failed: the panel stays";
    EXPECT_TRUE(backdropShown());
    EXPECT_EQ(me->userNameLabel()->text(), "小麓");
    EXPECT_EQ(userDefault(LKMeViewController::kUserNameKey), "小麓");
}

TEST_F(MeScreenTest, TheRowsOpenTheGeneralSettingsAndTheAboutScreen)
{
    showMe();
    tapView(*me->generalSetting());
    finishTransition();
    EXPECT_TRUE(dynamic_cast<LKAboutUSController*>(top()));
    EXPECT_TRUE(showsText("通用设置"));
    navigation->popViewController(true);
    finishTransition();
    tapView(*me->setting());
    finishTransition();
    EXPECT_TRUE(dynamic_cast<LKSettingController*>(top()));
    EXPECT_TRUE(showsText("设置"));
}

TEST_F(MeScreenTest, SigningOutInTheGeneralSettingsShowsTheSignedOutLookOnTheWayBack)
{
    storeAccount("小麓", server.baseURL() + OAuthRoutes::path("qq", "avatar.jpg"));
    showMe();
    tapView(*me->generalSetting());
    finishTransition();
    settle();
    ASSERT_TRUE(tapText("退出登录"));
    ASSERT_TRUE(sheet());
    ASSERT_TRUE(tapSheetAction("退出登录"));
    // Lets the sheet close and its handler run before any pending work is awaited.
    advance(1);
    settle();
    // Going back makes the Me screen appear again, which reads the cleared defaults.
    navigation->popViewController(true);
    finishTransition();
    EXPECT_TRUE(showsSignedOutLook());
    EXPECT_TRUE(showsText("点击登录"));
}

// Signing out forgets the whole sign-in: the social kit's stored accounts and their access tokens
// go with the user defaults, so nothing of the signed-out user stays on disk.
TEST_F(MeScreenTest, SigningOutForgetsTheSocialKitsAccountsAndTheirTokens)
{
    showMe();
    signIn("login_qq", true);
    signIn("login_sina", true);
    auto file = kit::SocialAccountStore::filePath();
    auto accounts = kit::SocialKit::shared().accounts();
    ASSERT_EQ(accounts.size(), 2u);
    // Each account's access token is in the kit's account file before sign-out.
    for (const auto& [platform, account] : accounts)
        ASSERT_NE(foundation::readFile(file).value_or("").find(account.accessToken), std::string::npos) << platform;

    tapView(*me->generalSetting());
    finishTransition();
    settle();
    ASSERT_TRUE(tapText("退出登录"));
    // A cancelled sign-out must leave both accounts.
    ASSERT_TRUE(tapSheetAction("Cancel"));
    EXPECT_EQ(kit::SocialKit::shared().accounts().size(), 2u) << "a cancelled sign-out keeps everything";
    ASSERT_TRUE(tapText("退出登录"));
    ASSERT_TRUE(tapSheetAction("退出登录"));
    EXPECT_FALSE(userDefault(LKMeViewController::kUserNameKey));
    EXPECT_FALSE(userDefault(LKMeViewController::kUserIconKey));
    EXPECT_TRUE(kit::SocialKit::shared().accounts().empty());
    EXPECT_FALSE(std::filesystem::exists(file)) << "no token of a signed-out user stays on disk";
    auto* settings = dynamic_cast<LKAboutUSController*>(top());
    ASSERT_NE(settings, nullptr);
    EXPECT_FALSE(settings->signOutLabel()->isHidden()) << "the row stays until the screen shows again";

    navigation->popViewController(true);
    finishTransition();
    // A sign-in after sign-out stores a single account afresh.
    signIn("login_qq", true);
    EXPECT_EQ(me->userNameLabel()->text(), "QQ体验用户") << "a later sign-in stores its account afresh";
    EXPECT_EQ(kit::SocialKit::shared().accounts().size(), 1u);
}

} // namespace
