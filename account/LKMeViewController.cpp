/*
 * Builds the Me tab's scene and drives sign-in. A layout function registered under kSceneLayout
 * creates the avatar button, the name label, two navigation rows and a sign-in panel, wires the
 * buttons, and hands the views to the controller's setters. initUI rounds the avatar and panel,
 * hides the panel and gives the rows taps that push the two settings screens. Tapping the avatar
 * adds a dimming backdrop and shows the panel. After a successful platform sign-in the account's
 * name and icon URL are shown, stored in user defaults and the panel closed. viewWillAppear reads
 * those defaults to choose the signed-in or signed-out look.
 */
#include "account/LKMeViewController.h"

#include "account/LKAboutUSController.h"
#include "account/LKSettingController.h"
#include "data/KVB_View.h"
#include "frame/LKLabels.h"
#include "platform/foundation/Log.h"
#include "platform/foundation/UserDefaults.h"
#include "platform/kit/SocialKit.h"
#include "platform/kit/SocialSignIn.h"
#include "platform/kit/WebImage.h"
#include "platform/ui/Image.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/Nib.h"
#include "platform/ui/Screen.h"
#include "platform/ui/TapGestureRecognizer.h"

namespace {

// ---- The scene, laid out for a 375 x 667 screen under the 64-point navigation view: the round
// avatar and the name under it, the two rows, and the sign-in panel in the middle (hidden).
constexpr double kAvatarSide = 80;
// Derived tops: avatar 100, name 192, first row 252 and second row 252 + 51 = 303.
constexpr double kAvatarTop = 64 + 36;
constexpr double kNameTop = kAvatarTop + kAvatarSide + 12;
constexpr double kRowsTop = kNameTop + 60;
constexpr double kRowHeight = 50;
constexpr double kRowInset = 15;
// The 260 x 160 panel is centred on the screen and holds two 60-point platform buttons.
constexpr double kPanelWidth = 260;
constexpr double kPanelHeight = 160;
constexpr double kPlatformSide = 60;

using Action = void (LKMeViewController::*)(ui::Button&);

// A null owner wires nothing; the builder passes null when it runs for another controller type.
void connect(ui::Button& button, LKMeViewController* owner, Action action)
{
    if (!owner) return;
    std::weak_ptr<LKMeViewController> weak = owner->weakAs<LKMeViewController>();
    // The target is weak, so the button never keeps the screen alive. The sender is the button
    // this handler was attached to, which makes the cast hold.
    button.addTarget(weak, [weak, action](ui::Control& sender) {
        if (auto self = weak.lock()) ((*self).*action)(static_cast<ui::Button&>(sender));
    }, ui::ControlEventTouchUpInside);
}

// The scene's labels keep their place and size.
std::shared_ptr<ui::Label> addLabel(ui::View& parent, const ui::Rect& frame, const std::string& text,
                                    const ui::Font& font, const ui::Color& color)
{
    auto label = LKLabels::add(parent, frame, font, color, ui::AutoresizingNone);
    label->setText(text);
    return label;
}

std::shared_ptr<ui::View> makeRow(double top, const std::string& title)
{
    double width = ui::Screen::main().bounds().width();
    auto row = std::make_shared<ui::View>(ui::Rect{0, top, width, kRowHeight});
    row->setBackgroundColor(ui::Color::white());
    // The title leaves room for the chevron: on a 375-point screen the title spans x 15 to 345 and
    // the chevron spans 345 to 360.
    addLabel(*row, {kRowInset, 0, width - 3 * kRowInset, kRowHeight}, title, ui::Font::systemFont(16),
             LKColors::navy());
    addLabel(*row, {width - 2 * kRowInset, 0, kRowInset, kRowHeight}, "›", ui::Font::systemFont(20), ui::Color::gray());
    return row;
}

std::shared_ptr<ui::Button> makePlatformButton(ui::View& panel, double x, const char* image, const char* caption)
{
    // Buttons sit 50 points below the panel top. Each caption sits 6 points under its button and
    // is 20 points wider, starting 10 points to the left, so it stays centred.
    auto button = ui::Button::make(ui::ButtonType::Custom, {x, 50, kPlatformSide, kPlatformSide});
    button->setBackgroundImage(ui::Image::named(image), ui::ControlStateNormal);
    panel.addSubview(button);
    auto label = addLabel(panel, {x - 10, 50 + kPlatformSide + 6, kPlatformSide + 20, 20}, caption,
                          ui::Font::systemFont(13), ui::Color::darkGray());
    label->setTextAlignment(ui::TextAlignment::Center);
    return button;
}

std::shared_ptr<ui::View> makeLoginView(LKMeViewController* owner)
{
    ui::Rect screen = ui::Screen::main().bounds();
    auto panel = std::make_shared<ui::View>(
        ui::Rect{(screen.width() - kPanelWidth) / 2, (screen.height() - kPanelHeight) / 2, kPanelWidth, kPanelHeight});
    panel->setBackgroundColor(ui::Color::white());
    auto title =
        addLabel(*panel, {0, 14, kPanelWidth, 24}, "选择登录方式", ui::Font::boldSystemFont(16), LKColors::navy());
    title->setTextAlignment(ui::TextAlignment::Center);
    // The gap is (260 - 120) / 3 ≈ 46.67, giving buttons at x ≈ 46.67 and ≈ 153.33 with equal
    // space on both sides and between them.
    double gap = (kPanelWidth - 2 * kPlatformSide) / 3;
    connect(*makePlatformButton(*panel, gap, "login_qq", "QQ登录"), owner, &LKMeViewController::qqLoginAction);
    connect(*makePlatformButton(*panel, 2 * gap + kPlatformSide, "login_sina", "微博登录"), owner,
            &LKMeViewController::sinaLoginAction);
    return panel;
}

std::shared_ptr<ui::View> buildMeScene(ui::ViewController* owner)
{
    // The cast is null for other controller types; the scene is then built unwired, and
    // makeLoginView's buttons get no actions.
    auto* me = dynamic_cast<LKMeViewController*>(owner);
    ui::Rect screen = ui::Screen::main().bounds();
    auto root = std::make_shared<ui::View>(screen);

    auto avatar = ui::Button::make(ui::ButtonType::Custom,
                                   {(screen.width() - kAvatarSide) / 2, kAvatarTop, kAvatarSide, kAvatarSide});
    root->addSubview(avatar);
    // The name starts empty, and viewWillAppear fills it.
    auto name = addLabel(*root, {0, kNameTop, screen.width(), 24}, {}, ui::Font::boldSystemFont(17), LKColors::navy());
    name->setTextAlignment(ui::TextAlignment::Center);
    auto general = makeRow(kRowsTop, "通用设置");
    auto about = makeRow(kRowsTop + kRowHeight + 1, "关于我们");
    root->addSubview(general);
    root->addSubview(about);
    auto login = makeLoginView(me);
    root->addSubview(login);

    if (me) {
        connect(*avatar, me, &LKMeViewController::loginButtonAction);
        me->setLoginButton(avatar);
        me->setUserNameLabel(name);
        me->setGeneralSetting(general);
        // The second row, titled for the about screen, is stored through setSetting and later
        // pushes LKSettingController; the first row, through setGeneralSetting, pushes
        // LKAboutUSController.
        me->setSetting(about);
        me->setLoginView(login);
    }
    return root;
}

const ui::NibRegistration kMeScene(LKMeViewController::kSceneLayout, buildMeScene);

// A tap recognizer that runs a member of the screen while the screen lives.
std::shared_ptr<ui::TapGestureRecognizer> tapRunning(LKMeViewController& owner, void (LKMeViewController::*action)())
{
    // The recognizer holds only a weak pointer, so a tap after the screen is gone does nothing.
    std::weak_ptr<LKMeViewController> weak = owner.weakAs<LKMeViewController>();
    return ui::TapGestureRecognizer::make([weak, action](ui::GestureRecognizer&) {
        if (auto self = weak.lock()) ((*self).*action)();
    });
}

} // namespace

LKMeViewController::~LKMeViewController() { foundation::Log::dealloc(__PRETTY_FUNCTION__); }

void LKMeViewController::viewDidLoad()
{
    LKTabRootViewController::viewDidLoad();
    initUI();
}

void LKMeViewController::initUI()
{
    setNavigationTitleText("我的");
    view()->setBackgroundColor(ui::Color::pattern(ui::Image::named("home_bg")));
    if (auto general = generalSetting()) {
        general->setUserInteractionEnabled(true);
        general->addGestureRecognizer(tapRunning(*this, &LKMeViewController::pushToGeneralSetting));
    }
    if (auto about = setting()) {
        about->setUserInteractionEnabled(true);
        about->addGestureRecognizer(tapRunning(*this, &LKMeViewController::pushToSetting));
    }
    // A corner radius of half the width turns the square avatar into a circle.
    if (auto button = loginButton()) KVB_View::setCornerRadius(*button, button->frame().width() / 2);
    if (auto panel = loginView()) {
        KVB_View::setCornerRadius(*panel, kLoginViewCornerRadius);
        // The panel stays hidden until loginButtonAction shows it.
        panel->setHidden(true);
    }
}

bool LKMeViewController::isSignedIn()
{
    auto& defaults = foundation::UserDefaults::standard();
    // An account with only one of the two keys counts as signed out.
    return defaults.stringForKey(kUserNameKey).has_value() && defaults.stringForKey(kUserIconKey).has_value();
}

void LKMeViewController::viewWillAppear(bool animated)
{
    LKTabRootViewController::viewWillAppear(animated);
    auto& defaults = foundation::UserDefaults::standard();
    auto name = defaults.stringForKey(kUserNameKey);
    auto icon = defaults.stringForKey(kUserIconKey);
    // Returning early keeps the signed-out text and default avatar below from overwriting the
    // account.
    if (name && icon) {
        showAccount(*name, *icon);
        return;
    }
    if (auto label = userNameLabel()) label->setText(kSignedOutText);
    if (auto button = loginButton()) button->setBackgroundImage(ui::Image::named(kDefaultAvatar), ui::ControlStateNormal);
}

void LKMeViewController::showAccount(const std::string& userName, const std::string& iconURL)
{
    if (auto label = userNameLabel()) label->setText(userName);
    if (auto button = loginButton()) kit::WebImage::setBackgroundImage(*button, iconURL);
}

void LKMeViewController::loginButtonAction(ui::Button&)
{
    // The backdrop covers the whole screen in black at kBackdropAlpha, and tapping it runs
    // hideBackGroundView.
    m_backGroundView = std::make_shared<ui::View>(ui::Screen::main().bounds());
    m_backGroundView->setBackgroundColor(ui::Color(0, 0, 0, kBackdropAlpha));
    m_backGroundView->addGestureRecognizer(tapRunning(*this, &LKMeViewController::hideBackGroundView));
    view()->addSubview(m_backGroundView);
    if (auto panel = loginView()) {
        panel->setHidden(false);
        // The backdrop was just added on top, so without raising the panel the backdrop would
        // cover it and catch its taps.
        view()->bringSubviewToFront(panel.get());
    }
}

void LKMeViewController::hideBackGroundView()
{
    // The pointer is kept after removal; the next avatar tap replaces it with a new backdrop.
    if (m_backGroundView) m_backGroundView->removeFromSuperview();
    if (auto panel = loginView()) panel->setHidden(true);
}

void LKMeViewController::qqLoginAction(ui::Button&) { chooseLoginMode(kit::SocialSignIn::kQQName); }

void LKMeViewController::sinaLoginAction(ui::Button&) { chooseLoginMode(kit::SocialSignIn::kSinaName); }

void LKMeViewController::chooseLoginMode(const std::string& platformName)
{
    // An unknown platform name does nothing.
    auto platform = kit::SocialSignIn::platformWithName(platformName);
    if (!platform) return;
    std::weak_ptr<LKMeViewController> weak = weakAs<LKMeViewController>();
    // The callback holds the platform strongly so that it can read its name later, and holds the
    // screen only weakly.
    platform->login(*this, true, [weak, platform](const kit::SocialResponse& response) {
        auto self = weak.lock();
        // A failed or cancelled sign-in leaves the panel open until the backdrop is tapped.
        if (!self || response.responseCode != kit::SocialSignIn::kResponseSuccess) return;
        self->signedIn(platform->name());
    });
}

void LKMeViewController::signedIn(const std::string& platformName)
{
    auto accounts = kit::SocialKit::shared().accounts();
    // Accounts are looked up by platform name; a missing account yields an empty name and URL.
    auto it = accounts.find(platformName);
    std::string userName = it == accounts.end() ? std::string() : it->second.userName;
    std::string iconURL = it == accounts.end() ? std::string() : it->second.iconURL;
    showAccount(userName, iconURL);
    // Storing nothing removes the key, so an account without one shows the signed-out look next time.
    auto& defaults = foundation::UserDefaults::standard();
    auto store = [&defaults](const char* key, const std::string& value) {
        if (value.empty()) {
            defaults.removeObjectForKey(key);
        } else {
            defaults.setString(key, value);
        }
    };
    store(kUserNameKey, userName);
    store(kUserIconKey, iconURL);
    defaults.synchronize();
    // Closes the panel and backdrop only after a successful sign-in.
    hideBackGroundView();
}

void LKMeViewController::pushToGeneralSetting()
{
    // Creating the controller with kNibName makes the registered builder produce its view. Without
    // a navigation controller, nothing is shown.
    auto screen = std::make_shared<LKAboutUSController>(LKAboutUSController::kNibName);
    if (auto* navigation = navigationController()) navigation->pushViewController(screen, true);
}

void LKMeViewController::pushToSetting()
{
    auto screen = std::make_shared<LKSettingController>(LKSettingController::kNibName);
    if (auto* navigation = navigationController()) navigation->pushViewController(screen, true);
}
