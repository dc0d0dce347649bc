#pragma once

#include "frame/LKTabRootViewController.h"

#include <memory>
#include <string>

namespace ui {
class View;
}

// The Me tab's root screen, made from the scene "Me" of the storyboard "Main": the signed-in
// account (avatar and name) or the invitation to sign in, a sign-in panel with QQ and Sina
// Weibo, and the rows that open the general settings and the about screen. The account lives in
// the user defaults "userName" and "userIcon"; the screen counts as signed in while both hold a
// value, and decides its look on every appearance.
class LKMeViewController : public LKTabRootViewController {
public:
    static constexpr const char* kSceneLayout = "Main.Me";
    static constexpr const char* kUserNameKey = "userName";
    static constexpr const char* kUserIconKey = "userIcon";
    static constexpr const char* kSignedOutText = "点击登录";
    static constexpr const char* kDefaultAvatar = "author";
    static constexpr double kLoginViewCornerRadius = 10;
    static constexpr double kBackdropAlpha = 0.5;

    using LKTabRootViewController::LKTabRootViewController;
    ~LKMeViewController() override;

    void viewDidLoad() override;
    void viewWillAppear(bool animated) override;
    void initUI();

    // ---- Actions wired in the scene.
    void loginButtonAction(ui::Button& sender);
    void qqLoginAction(ui::Button& sender);
    void sinaLoginAction(ui::Button& sender);

    void hideBackGroundView();
    // Runs the social kit's sign-in of the named platform ("qq", "sina") over this screen.
    void chooseLoginMode(const std::string& platformName);
    void pushToGeneralSetting();
    void pushToSetting();

    // Both user defaults hold a value.
    static bool isSignedIn();

    // ---- Outlets and fields.
    std::shared_ptr<ui::View> setting() const { return m_setting.lock(); }
    void setSetting(const std::shared_ptr<ui::View>& view) { m_setting = view; }
    std::shared_ptr<ui::View> generalSetting() const { return m_generalSetting.lock(); }
    void setGeneralSetting(const std::shared_ptr<ui::View>& view) { m_generalSetting = view; }
    std::shared_ptr<ui::Label> userNameLabel() const { return m_userNameLabel.lock(); }
    void setUserNameLabel(const std::shared_ptr<ui::Label>& label) { m_userNameLabel = label; }
    std::shared_ptr<ui::Button> loginButton() const { return m_loginButton.lock(); }
    void setLoginButton(const std::shared_ptr<ui::Button>& button) { m_loginButton = button; }
    std::shared_ptr<ui::View> loginView() const { return m_loginView.lock(); }
    void setLoginView(const std::shared_ptr<ui::View>& view) { m_loginView = view; }
    const std::shared_ptr<ui::View>& backGroundView() const { return m_backGroundView; }
    void setBackGroundView(std::shared_ptr<ui::View> view) { m_backGroundView = std::move(view); }

private:
    void showAccount(const std::string& userName, const std::string& iconURL);
    void signedIn(const std::string& platformName);

    std::weak_ptr<ui::View> m_setting;
    std::weak_ptr<ui::View> m_generalSetting;
    std::weak_ptr<ui::Label> m_userNameLabel;
    std::weak_ptr<ui::Button> m_loginButton;
    std::weak_ptr<ui::View> m_loginView;
    std::shared_ptr<ui::View> m_backGroundView;
};
