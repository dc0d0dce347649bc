#include "app/AppDelegate.h"

#include "app/LKAppSettingKeys.h"
#include "app/LKTabBarController.h"
#include "app/MainStoryboard.h"
#include "app/ViewController.h"
#include "data/LKHttpRequest.h"
#include "data/LKImageURLCache.h"
#include "frame/LKSettingKeys.h"
#include "platform/foundation/FileUtil.h"
#include "platform/foundation/GlobalQueue.h"
#include "platform/foundation/Sandbox.h"
#include "platform/foundation/Settings.h"
#include "platform/foundation/UserDefaults.h"
#include "platform/kit/PhotoLibrary.h"
#include "platform/kit/ProgressHUD.h"
#include "platform/kit/SocialAccountStore.h"
#include "platform/kit/SocialKit.h"
#include "platform/kit/StatusPresenter.h"
#include "platform/kit/WebImageDiskCache.h"
#include "platform/net/ReachabilityMonitor.h"
#include "platform/net/URLCache.h"
#include "platform/ui/Application.h"
#include "platform/ui/Image.h"
#include "platform/ui/Screen.h"
#include "platform/ui/Window.h"

AppDelegate* AppDelegate::shared() { return ui::Application::shared().delegateAs<AppDelegate>(); }

void AppDelegate::prepareFirstScreen()
{
    std::vector<std::string> names;
    if (foundation::UserDefaults::standard().stringForKey(kFirstLoadingKey)) {
        names.push_back(MainStoryboard::kLaunchImage);
    } else {
        for (int page = 1; page <= ViewController::kPageCount; ++page) names.push_back(ViewController::pageImageName(page));
    }
    for (auto& name : names) foundation::GlobalQueue::shared().async([name] { ui::Image::named(name); });
}

bool AppDelegate::didFinishLaunching(ui::Application&, const LaunchOptions&)
{
    removeStaleTemporaryFiles();
    configureNetwork();
    m_window = std::make_shared<ui::Window>(ui::Screen::main().bounds());
    // Only whether the key holds a value counts, never what the value is.
    if (foundation::UserDefaults::standard().stringForKey(kFirstLoadingKey)) {
        m_window->setRootViewController(MainStoryboard::instantiate(MainStoryboard::kLaunchScreenScene));
    } else {
        m_window->setRootViewController(std::make_shared<ViewController>());
    }
    m_window->makeKeyAndVisible();
    // Installed before any screen can make a request, so every later session uses it, and every
    // status message of the data layer shows on the progress indicator.
    net::URLCache::setShared(LKImageURLCache::standardURLCache());
    kit::StatusPresenter::setShared(kit::ProgressHUD::shared());
    registerSocialKit();
    return true;
}

// The reachability monitor learns from the settings where the content server is and whether a
// network status stands in for what the links say.
void AppDelegate::configureNetwork()
{
    const auto settings = foundation::Settings::shared().snapshot();
    auto& monitor = net::ReachabilityMonitor::shared();
    monitor.setServerURL(settings.value(LKSettingKeys::kServerBaseURL));
    monitor.setConfiguredStatus(net::reachabilityStatusFromText(settings.value(LKAppSettingKeys::kNetworkStatus)));
}

void AppDelegate::removeStaleTemporaryFiles()
{
    // A kill in the middle of an atomic write leaves its temporary file beside the target, and
    // nothing else ever removes it. The image URL cache clears its own when it first reads
    // its folder.
    for (const auto& folder : {foundation::Sandbox::preferencesDirectory(),
                               foundation::Sandbox::cachesDirectory() / LKHttpRequest::kDataCacheFolder,
                               kit::SocialAccountStore::filePath().parent_path(),
                               kit::WebImageDiskCache().directory()}) {
        foundation::removeStaleTemporaries(folder);
    }
    // A saved wallpaper is written the same way into the person's albums.
    kit::PhotoLibrary::shared().removeLeftovers();
}

void AppDelegate::registerSocialKit()
{
    // Keys and secrets come from the settings only; they are passed on and never logged.
    using Keys = LKAppSettingKeys;
    const auto settings = foundation::Settings::shared().snapshot();
    auto value = [&settings](const foundation::SettingKey& key) { return settings.value(key); };
    auto& kit = kit::SocialKit::shared();
    kit.registerApp(value(LKSettingKeys::kShareAppKey));
    kit.setQQ(value(Keys::kQQAppId), value(Keys::kQQAppKey), value(Keys::kShareLinkURL));
    kit.setWeChat(value(Keys::kWeChatAppId), value(Keys::kWeChatAppSecret), value(Keys::kShareLinkURL) + "/");
    kit.openSinaSSO(value(Keys::kWeiboAppKey), value(Keys::kWeiboAppSecret), value(Keys::kWeiboRedirectURL));
    kit.setDefaultShareTitle(kDefaultShareTitle);
    kit.setApplicationName(kApplicationName);
    kit.setSignInEndpoints(kit::SocialPlatform::QQ,
                           {value(Keys::kQQAuthorizeURL), value(Keys::kQQTokenURL), value(Keys::kQQUserInfoURL)});
    kit.setSignInEndpoints(kit::SocialPlatform::SinaWeibo,
                           {value(Keys::kSinaAuthorizeURL), value(Keys::kSinaTokenURL), value(Keys::kSinaUserInfoURL)});
}

bool AppDelegate::openURL(ui::Application&, const std::string& url)
{
    return kit::SocialKit::shared().handleOpenURL(url);
}

bool AppDelegate::openURL(ui::Application&, const std::string& url, const std::string&)
{
    return kit::SocialKit::shared().handleOpenURL(url);
}

bool AppDelegate::openURL(ui::Application&, const std::string& url, const OpenURLOptions&)
{
    return kit::SocialKit::shared().handleOpenURL(url);
}

void AppDelegate::didBecomeActive(ui::Application&) { kit::SocialKit::shared().applicationDidBecomeActive(); }

unsigned AppDelegate::supportedInterfaceOrientations(ui::Application&, ui::Window*)
{
    return m_allowRotation ? ui::InterfaceOrientationMaskAll : ui::InterfaceOrientationMaskPortrait;
}

void AppDelegate::installTabBar()
{
    if (!m_window) return;
    m_window->setRootViewController(std::make_shared<LKTabBarController>());
    m_window->makeKeyAndVisible();
}
