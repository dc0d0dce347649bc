/*
 * Drives the app delegate through start-up in the headless test app and checks what follows from
 * the FirstLoading default. With no stored value, the five-page guide shows until a tap on its
 * last page stores the value and installs the tab bar. With any stored value, the launch screen
 * animates for two seconds, counted from the window's first frame, before the tab bar replaces it.
 * Other tests cover the orientation answer, open-URL routing to the social kit, how settings reach
 * the social kit and the reachability monitor, the process-wide image cache and progress HUD, and
 * start-up removal of temporaries left by killed writes.
 */
#include "AppTestSupport.h"
#include "render/RenderTestSupport.h"

#include "app/LKAppSettingKeys.h"
#include "app/LaunchScreenViewController.h"
#include "app/ViewController.h"
#include "data/LKHttpRequest.h"
#include "frame/LKSettingKeys.h"
#include "platform/foundation/Log.h"
#include "platform/foundation/UserDefaults.h"
#include "platform/kit/PhotoLibrary.h"
#include "platform/net/ReachabilityMonitor.h"
#include "platform/ui/Image.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/ScrollView.h"

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include <unistd.h>

using apptest::AppTest;

namespace {

// Helpers read the stored FirstLoading value and look at the window's current root as either the
// guide or the launch screen. Each dynamic cast yields null when the root is the other kind, so
// the tests tell which screen is showing by comparing against nullptr.
class StartUpTest : public AppTest {
protected:
    // An empty optional means the key was never set, which is the first-launch case. A stored
    // empty string is still a value (see the launch-screen test).
    static std::optional<std::string> firstLoading()
    {
        return foundation::UserDefaults::standard().stringForKey(AppDelegate::kFirstLoadingKey);
    }
    static ui::ViewController* root() { return currentWindow()->rootViewController().get(); }
    static ViewController* guide() { return dynamic_cast<ViewController*>(root()); }
    static LaunchScreenViewController* launchScreen() { return dynamic_cast<LaunchScreenViewController*>(root()); }

    // Returns the first ScrollView among the guide view's direct subviews. It throws instead of
    // returning null so that a test fails loudly. It dereferences guide() unchecked, so it may
    // only be called while the guide is the root.
    static ui::ScrollView& guidePages()
    {
        for (auto& subview : guide()->view()->subviews()) {
            if (auto scroll = std::dynamic_pointer_cast<ui::ScrollView>(subview)) return *scroll;
        }
        throw std::runtime_error("the guide has no scroll view");
    }
};

} // namespace

// With fresh defaults the launch shows the guide: screen-sized pages laid side by side, so the
// content is five screens wide (5 × 375 = 1875 points).
TEST_F(StartUpTest, FirstLaunchShowsTheFivePageGuideInAKeyWindow)
{
    auto delegate = launch();
    ASSERT_NE(guide(), nullptr) << "no value under \"FirstLoading\": the guide";
    EXPECT_TRUE(delegate->window()->isKeyWindow());
    EXPECT_TRUE(delegate->window()->isVisible());
    EXPECT_EQ(delegate->window()->frame(), ui::Screen::main().bounds());

    ui::ScrollView& pages = guidePages();
    EXPECT_EQ(pages.frame(), (ui::Rect{0, 0, 375, 667}));
    EXPECT_TRUE(pages.isPagingEnabled());
    EXPECT_FALSE(pages.showsHorizontalScrollIndicator());
    EXPECT_FALSE(pages.showsVerticalScrollIndicator());
    EXPECT_EQ(pages.contentSize(), (ui::Size{5 * 375, 667}));
    std::vector<std::shared_ptr<ui::ImageView>> images;
    for (auto& subview : pages.subviews()) {
        if (auto image = std::dynamic_pointer_cast<ui::ImageView>(subview)) images.push_back(image);
    }
    // Only ImageView subviews are counted, so any other subview of the scroll view does not
    // disturb the count of five.
    ASSERT_EQ(images.size(), 5u);
    for (std::size_t i = 0; i < images.size(); ++i) {
        SCOPED_TRACE(i);
        // Page i starts at x = 375·i; for example, the fifth image (i = 4) starts at 1500.
        EXPECT_EQ(images[i]->frame(), (ui::Rect{375.0 * i, 0, 375, 667}));
        ASSERT_NE(images[i]->image(), nullptr);
        // Image names run load1 to load5, one-based, while i is zero-based.
        EXPECT_EQ(images[i]->image(), ui::Image::named("load" + std::to_string(i + 1)));
        EXPECT_EQ(images[i]->isUserInteractionEnabled(), i == 4) << "only the last page takes taps";
    }
    // Showing the guide stores nothing; only the tap on the last page does.
    EXPECT_FALSE(firstLoading());
}

// Taps on pages one to four do nothing because those image views take no taps. Each drag from x
// 330 to 60 moves one page on.
TEST_F(StartUpTest, SwipingAndTappingPagesOneToFourNeverLeaveTheGuide)
{
    launch();
    // The guide is held weakly so the later checks compare against the same object without keeping
    // it alive.
    std::weak_ptr<ui::ViewController> weakGuide = currentWindow()->rootViewController();
    ui::ScrollView& pages = guidePages();
    auto finger = AppTest::finger();
    for (int page = 0; page < 4; ++page) {
        SCOPED_TRACE(page);
        // Paging moves by whole screens, so before the swipe on page n (zero-based) the offset is
        // n × 375.
        EXPECT_DOUBLE_EQ(pages.contentOffset().x, page * 375.0);
        finger.tap({187, 333});
        advance(0.5);
        EXPECT_EQ(root(), weakGuide.lock().get()) << "a tap on page " << page + 1 << " does nothing";
        finger.drag({330, 333}, {60, 333});
        advance(1.0);
    }
    EXPECT_DOUBLE_EQ(pages.contentOffset().x, 4 * 375.0);
    // Past the last page and back again: still the guide, nothing stored.
    finger.drag({330, 333}, {30, 333});
    advance(1.0);
    // Another swipe left on the last page is clamped at 4 × 375 = 1500.
    EXPECT_DOUBLE_EQ(pages.contentOffset().x, 4 * 375.0);
    finger.drag({40, 333}, {340, 333});
    advance(1.0);
    // A swipe right moves back exactly one page, to 3 × 375 = 1125.
    EXPECT_DOUBLE_EQ(pages.contentOffset().x, 3 * 375.0);
    EXPECT_EQ(root(), weakGuide.lock().get());
    EXPECT_FALSE(firstLoading());
}

// Setting the offset straight to the fifth page and tapping the middle is enough, because that
// page's image is the only one taking taps.
TEST_F(StartUpTest, ATapOnTheFifthPageStoresFirstLoadingAndInstallsTheTabBar)
{
    foundation::LogCapture log;
    launch();
    std::weak_ptr<ui::ViewController> weakGuide = currentWindow()->rootViewController();
    guidePages().setContentOffset({4 * 375.0, 0});
    finger().tap({187, 333});
    advance(0.1);

    EXPECT_EQ(firstLoading(), "NotFirstLoading");
    ASSERT_NE(tabBar(), nullptr);
    EXPECT_EQ(tabBar()->selectedIndex(), 0) << "the first tab shown is Home";
    EXPECT_TRUE(currentWindow()->isKeyWindow());
    // An expired weak pointer shows that nothing else still owns the replaced guide.
    EXPECT_TRUE(weakGuide.expired()) << "the guide goes with the old root";

    // The value is on disk: a later launch of the process (defaults read again) shows the
    // launch screen, not the guide.
    ui::Application::shared().reset();
    // Reloading rereads the defaults file, so the next launch sees what was persisted rather than
    // what sat in memory.
    foundation::UserDefaults::standard().reload();
    launch();
    EXPECT_NE(launchScreen(), nullptr);
}

// Each value gets a fresh environment, so every iteration starts from new process state. The three
// values show that the launch screen depends only on some value being present, not on what it is.
TEST_F(StartUpTest, AnyStoredValueGivesTheLaunchScreenThenTheTabBarAfterTwoSeconds)
{
    for (const char* value : {"NotFirstLoading", "x", ""}) {
        SCOPED_TRACE(std::string("stored: \"") + value + "\"");
        testsupport::TestEnvironment freshProcess;
        render::HeadlessHost::installSnapshotProvider();
        foundation::UserDefaults::standard().setString(AppDelegate::kFirstLoadingKey, value);
        foundation::LogCapture log;
        launch();
        ASSERT_NE(launchScreen(), nullptr);
        auto image = launchScreen()->launchScreen();
        ASSERT_NE(image, nullptr) << "the scene connects its image view outlet";
        EXPECT_EQ(image->image(), ui::Image::named("launch_image"));
        EXPECT_EQ(image->bounds(), ui::Screen::main().bounds()) << "the image fills the screen";
        EXPECT_EQ(image->center(), ui::Screen::main().bounds().center()) << "and grows about its centre";
        // The model takes the end values at once; what is shown starts from 0.6 and no zoom.
        EXPECT_DOUBLE_EQ(image->alpha(), 1.0);
        EXPECT_EQ(image->transform(), ui::AffineTransform::scale(1.15, 1.15));
        // Right after launch the presentation layer is at the animation's start: alpha 0.6 and the
        // identity transform.
        EXPECT_NEAR(image->presentationAlpha(), 0.6, 1e-9);
        EXPECT_TRUE(image->presentationTransform().isIdentity());
        advance(1.0);
        // One second in, the fade is strictly between its ends.
        EXPECT_GT(image->presentationAlpha(), 0.6);
        EXPECT_LT(image->presentationAlpha(), 1.0);

        // That makes 1.95 s in total, still inside the animation. The next 0.1 s reaches 2.05 s,
        // past its 2 s, so the tab bar has become the root.
        advance(0.95);
        EXPECT_NE(launchScreen(), nullptr) << "still animating at 1.95 s";
        advance(0.1);
        ASSERT_NE(tabBar(), nullptr);
        EXPECT_EQ(tabBar()->selectedIndex(), 0);
        EXPECT_TRUE(currentWindow()->isKeyWindow());
        // The destructor's log line proves the launch screen was released, not merely replaced as
        // root.
        EXPECT_TRUE(log.contains("LaunchScreenViewController::~LaunchScreenViewController()--dealloc"))
            << log.text();
        EXPECT_EQ(firstLoading(), value) << "start-up never rewrites the stored value";
    }
}

// The window opens well after the launch. A person sees the launch image as its animation starts
// (alpha 0.6, no zoom) and then the whole 2 s of it, counted from that first frame.
TEST_F(StartUpTest, TheLaunchAnimationRunsItsTwoSecondsFromTheWindowsFirstFrame)
{
    // Points of the launch image: inside its white mark, and just left of the mark, which the
    // full zoom (about the centre) covers.
    const ui::Point markInside{187.5, 335}, leftOfMark{123, 290};
    // A stored value makes this a later launch, so the launch screen shows instead of the guide.
    foundation::UserDefaults::standard().setString(AppDelegate::kFirstLoadingKey, "NotFirstLoading");
    // Unlike launch(), no frame has been shown yet, so the animation clock has not started.
    launchBeforeTheWindowOpens();
    ASSERT_NE(launchScreen(), nullptr);
    auto image = launchScreen()->launchScreen();
    ASSERT_NE(image, nullptr);

    // After 0.8 s with no frame, the presentation values are still at their start. This proves the
    // 2 s is not counted from launch.
    advance(0.8);
    ASSERT_NE(launchScreen(), nullptr) << "nothing runs before the window shows a frame";
    EXPECT_NEAR(image->presentationAlpha(), 0.6, 1e-9);
    EXPECT_TRUE(image->presentationTransform().isIdentity());

    // The first presented frame starts the animation. Every later advance in this test counts from
    // here.
    auto first = presentFrame();
    ASSERT_NE(first, nullptr);
    // White at 0.6 over the brand red behind the image.
    EXPECT_TRUE(rendertest::near(rendertest::colorAt(*first, markInside.x, markInside.y), 252, 192, 185))
        << "the first frame shows the image at alpha 0.6";
    // A green value below 150 at this point means the red behind the image still shows there, so
    // the zoom has not yet reached it.
    EXPECT_LT(rendertest::colorAt(*first, leftOfMark.x, leftOfMark.y).g, 150) << "and not zoomed";

    advance(1.0);
    EXPECT_GT(image->presentationAlpha(), 0.6);
    EXPECT_LT(image->presentationAlpha(), 1.0);
    // This brings the total to 1.9 s after the first frame, close enough to the end that the zoom
    // covers the point left of the mark.
    advance(0.9);
    auto late = presentFrame();
    EXPECT_GT(rendertest::colorAt(*late, leftOfMark.x, leftOfMark.y).g, 200) << "near the end the mark has grown";
    // 1.99 s: still just inside the 2 s, so the launch screen remains.
    advance(0.09);
    EXPECT_NE(launchScreen(), nullptr) << "the zoom runs its whole 2 s from the first frame";
    // 2.01 s: just past the end, so the tab bar has taken over.
    advance(0.02);
    ASSERT_NE(tabBar(), nullptr);
}

// Stripping the image's animations 0.3 s in must not lose the handover. After 2.1 s in total the
// tab bar is there anyway.
TEST_F(StartUpTest, TheTabBarFollowsEvenWhenTheLaunchAnimationIsCutShort)
{
    foundation::UserDefaults::standard().setString(AppDelegate::kFirstLoadingKey, "NotFirstLoading");
    launch();
    ASSERT_NE(launchScreen(), nullptr);
    advance(0.3);
    // This drops every animation on the launch image view, including the one whose end would
    // otherwise bring the tab bar.
    launchScreen()->launchScreen()->removeAllAnimations();
    advance(1.8);
    EXPECT_NE(tabBar(), nullptr);
}

// Toggling the flag off, on and off again checks that the answer follows the current value each
// time. It is checked for a null window, for the delegate's window and through the application's
// own query.
TEST_F(StartUpTest, OrientationAnswerFollowsAllowRotation)
{
    auto delegate = launch();
    auto& application = ui::Application::shared();
    struct Case {
        bool allow;
        unsigned mask;
    };
    // The masks are compared exactly, so any added orientation bit fails the test.
    for (Case c : {Case{false, 2u}, Case{true, 30u}, Case{false, 2u}}) {
        SCOPED_TRACE(c.allow);
        delegate->setAllowRotation(c.allow);
        EXPECT_EQ(delegate->allowRotation(), c.allow);
        EXPECT_EQ(delegate->supportedInterfaceOrientations(application, nullptr), c.mask);
        EXPECT_EQ(delegate->supportedInterfaceOrientations(application, delegate->window().get()), c.mask);
        EXPECT_EQ(application.supportedInterfaceOrientations(), c.mask);
    }
}

// The social app ids are set before launch so the kit is registered with them. The kit's own
// answer is the reference that every delegate entry point must match.
TEST_F(StartUpTest, OpenURLEntriesReturnTheSocialKitsAnswerAndBecomingActiveReachesIt)
{
    auto& settings = foundation::Settings::shared();
    settings.set(LKAppSettingKeys::kQQAppId, "7000001");
    settings.set(LKAppSettingKeys::kWeChatAppId, "chat1b2c3d4e5f");
    settings.set(LKAppSettingKeys::kWeiboAppKey, "3000009");
    auto delegate = launch();
    auto& application = ui::Application::shared();
    EXPECT_EQ(kit::SocialKit::shared().becomeActiveCount(), 1) << "the launch ends active";

    struct Case {
        const char* url;
        bool handled;
    };
    // The table mixes URLs the kit claims with ones it rejects: another id, a web link, text that
    // is not a URL, and an empty string.
    const Case cases[] = {
        {"lumekoqq7000001://qzapp/mqzone/0?generalpastboard=1", true},
        {"chat1b2c3d4e5f://oauth?code=1&state=x", true},
        {"lumekowb3000009://response?id=1", true},
        {"lumekoqq999://qzapp", false},
        {"https://example.org/page", false},
        {"not a url", false},
        {"", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.url);
        bool kitAnswer = kit::SocialKit::shared().handleOpenURL(c.url);
        // Asserting the table's expectation first makes sure the case itself is right before the
        // delegate entries are compared against the kit.
        ASSERT_EQ(kitAnswer, c.handled);
        EXPECT_EQ(delegate->openURL(application, c.url), kitAnswer);
        EXPECT_EQ(delegate->openURL(application, c.url, std::string("org.example.messenger")), kitAnswer);
        EXPECT_EQ(delegate->openURL(application, c.url, AppDelegate::OpenURLOptions{{"source", "x"}}), kitAnswer);
        // Going through the application, with a source app, must reach the same delegate handling.
        EXPECT_EQ(application.openURL(c.url, "org.example.microblog"), kitAnswer);
    }

    // A background and foreground round trip takes the count from 1 to 2, so becoming active again
    // reaches the kit each time.
    application.enterBackground();
    application.enterForeground();
    EXPECT_EQ(kit::SocialKit::shared().becomeActiveCount(), 2);
}

// Secret keys carry an empty built-in default, so any real value has to come from the settings.
// The server base URL is the counter-example: a key not marked secret.
TEST(AppSettingKeysTest, SecretsHaveNoBuiltInValue)
{
    for (const auto& key : {LKSettingKeys::kShareAppKey, LKAppSettingKeys::kWeChatAppSecret, LKAppSettingKeys::kQQAppKey,
                            LKAppSettingKeys::kWeiboAppSecret}) {
        EXPECT_TRUE(key.secret) << key.name;
        EXPECT_STREQ(key.defaultValue, "") << key.name;
    }
    EXPECT_FALSE(LKSettingKeys::kServerBaseURL.secret);
}

TEST_F(StartUpTest, TheNetworkSettingsAreHandedToTheReachabilityMonitor)
{
    // The setting is read at each launch, so each launch after a change picks up the new value.
    foundation::Settings::shared().set(LKAppSettingKeys::kNetworkStatus, "offline");
    launch();
    EXPECT_EQ(net::ReachabilityMonitor::shared().currentStatus(), net::ReachabilityStatus::NotReachable);
    foundation::Settings::shared().set(LKAppSettingKeys::kNetworkStatus, "");
    launch();
    EXPECT_EQ(net::ReachabilityMonitor::shared().currentStatus(), net::ReachabilityStatus::ReachableViaWiFi)
        << "a server on this machine is reached by Wi-Fi, whatever the links say";
}

// Launches through the application directly, without a run-loop turn, to show the cache and the
// presenter are in place before any screen could ask for data.
TEST_F(StartUpTest, TheImageURLCacheIsProcessWideBeforeAnyScreenRuns)
{
    auto before = net::URLCache::shared();
    // Before launch the shared cache is some other cache, not the app's image cache.
    ASSERT_EQ(std::dynamic_pointer_cast<LKImageURLCache>(before), nullptr);
    kit::ProgressHUD::shared();
    // Creating the HUD alone must not make it the status presenter.
    ASSERT_EQ(kit::StatusPresenter::shared(), nullptr) << "the indicator does not install itself";
    foundation::UserDefaults::standard().setString(AppDelegate::kFirstLoadingKey, "NotFirstLoading");
    auto delegate = std::make_shared<AppDelegate>();
    // Both the presenter and the image cache are installed synchronously inside this launch call.
    ui::Application::shared().launch(delegate);
    // Nothing has run on the loop yet: no screen of a tab exists, so none can have asked for data.
    EXPECT_EQ(tabBar(), nullptr);
    EXPECT_EQ(kit::StatusPresenter::shared(), kit::ProgressHUD::shared()) << "the data layer's messages show on it";
    EXPECT_EQ(net::URLCache::shared(), LKImageURLCache::standardURLCache());
    // The cache keeps its files in a directory named after the cache class.
    EXPECT_EQ(net::URLCache::shared()->diskDirectory().filename(), "LKImageURLCache");
    // A first frame and then 2.1 s passes the launch animation, so the tab screens exist and may
    // have used the cache. It must still be the same cache object afterwards.
    presentFrame();
    advance(2.1);
    ASSERT_NE(tabBar(), nullptr);
    EXPECT_EQ(net::URLCache::shared(), LKImageURLCache::standardURLCache());
}

TEST_F(StartUpTest, TheSocialKitGetsTheSettingsAndNoSecretIsEverLogged)
{
    struct Secret {
        foundation::SettingKey key;
        const char* value;
    };
    // Every setting gets a distinct value, so a swapped mapping or a logged secret is caught.
    const Secret values[] = {
        {LKSettingKeys::kShareAppKey, "sk-ShareAppKey-7f3a91"},
        {LKAppSettingKeys::kQQAppId, "7788123"},
        {LKAppSettingKeys::kQQAppKey, "qqkey-Zx81-secret"},
        {LKAppSettingKeys::kWeChatAppId, "chatfeedbeef01"},
        {LKAppSettingKeys::kWeChatAppSecret, "wcsecret-Q9w8e7r6"},
        {LKAppSettingKeys::kWeiboAppKey, "4455667788"},
        {LKAppSettingKeys::kWeiboAppSecret, "wbsecret-M1n2b3v4"},
        {LKAppSettingKeys::kShareLinkURL, "http://127.0.0.1:18081/share"},
        {LKAppSettingKeys::kWeiboRedirectURL, "http://127.0.0.1:18081/sina2/callback"},
    };
    // All values go in before the log capture and the launch, so registration reads them at
    // start-up.
    for (const Secret& s : values) foundation::Settings::shared().set(s.key, s.value);

    foundation::LogCapture log;
    auto delegate = launch();
    auto& kit = kit::SocialKit::shared();
    EXPECT_TRUE(kit.isRegistered());
    auto qq = kit.account(kit::SocialPlatform::QQ);
    EXPECT_EQ(qq.appId, "7788123");
    EXPECT_EQ(qq.appKey, "qqkey-Zx81-secret");
    EXPECT_EQ(qq.url, "http://127.0.0.1:18081/share");
    auto weChat = kit.account(kit::SocialPlatform::WeChatSession);
    EXPECT_EQ(weChat.appId, "chatfeedbeef01");
    EXPECT_EQ(weChat.appKey, "wcsecret-Q9w8e7r6");
    EXPECT_EQ(weChat.url, "http://127.0.0.1:18081/share/") << "the WeChat link ends in a slash";
    auto sina = kit.account(kit::SocialPlatform::SinaWeibo);
    EXPECT_EQ(sina.appId, "4455667788");
    EXPECT_EQ(sina.appKey, "wbsecret-M1n2b3v4");
    EXPECT_EQ(sina.url, "http://127.0.0.1:18081/sina2/callback");
    EXPECT_EQ(kit.defaultShareTitle(), "麓岩漫画");

    // The whole road: guide, tab bar, every tab, URLs from other apps, a later launch.
    guidePages().setContentOffset({4 * 375.0, 0});
    finger().tap({187, 333});
    advance(0.1);
    // Selecting tabs from last to first brings every tab's screen up at least once, so their
    // logging is covered.
    for (int tab = 3; tab >= 0; --tab) tabBar()->setSelectedIndex(tab);
    ui::Application::shared().openURL("chatfeedbeef01://oauth?code=1", "org.example.chat");
    // The memory warning, the reset and a second launch add more paths that could log settings.
    ui::Application::shared().sendMemoryWarning();
    ui::Application::shared().reset();
    launch();
    advance(2.1);

    ASSERT_NE(tabBar(), nullptr);
    // Only the four secret values are searched for; ids and URLs may appear in the log.
    for (const char* secret :
         {"sk-ShareAppKey-7f3a91", "qqkey-Zx81-secret", "wcsecret-Q9w8e7r6", "wbsecret-M1n2b3v4"}) {
        EXPECT_FALSE(log.contains(secret)) << secret << " appeared in the log:\n" << log.text();
    }
}

// At launch, temporaries left beside the defaults file, in the data cache, in an album and in the
// pictures folder itself must be removed. The files listed as kept must survive.
TEST_F(StartUpTest, TemporariesThatKilledWritesLeftAreRemovedAndTheDefaultsStillRead)
{
    foundation::UserDefaults::standard().setString(AppDelegate::kFirstLoadingKey, "NotFirstLoading");
    auto defaultsFile = foundation::UserDefaults::standard().filePath();
    auto cacheFolder = std::filesystem::path(LKHttpRequest::getDataCachePath());
    auto album = kit::PhotoLibrary::picturesDirectory() / "漫画壁纸";
    std::filesystem::create_directories(album);
    // As a process killed mid-write leaves them: its id is gone, the text cut short.
    const std::vector<std::filesystem::path> stale = {
        defaultsFile.string() + ".tmp.99999999.0",
        cacheFolder / "0123456789abcdef0123456789abcdef.tmp.99999999.4",
        album / "IMG_20261214_153012.png.tmp.99999999.2",
        album.parent_path() / "IMG_20261214_153012_2.jpg.tmp.99999999.0",
    };
    // The cut-off JSON would fail to parse if any of these were taken for the real file.
    for (const auto& file : stale) std::ofstream(file) << "{\"cut";
    // In the person's albums only the library's own pieces go: not a file the person named so,
    // not a save still running in another process, not a saved picture.
    const std::vector<std::filesystem::path> kept = {
        cacheFolder / "0123456789abcdef0123456789abcdef",
        album / "holiday.jpg.tmp.99999999.1",
        album / ("IMG_20261214_153012.png.tmp." + std::to_string(::getppid()) + ".0"),
        album / "IMG_20261214_153012.png",
    };
    for (const auto& file : kept) std::ofstream(file) << "[]";
    // Reloading after planting the files shows the defaults file itself is still read correctly
    // beside its stale temporary.
    foundation::UserDefaults::standard().reload();

    launch();
    // The album cleanup runs as the photo library's own work, so the test waits for it to go idle
    // before checking the files.
    kit::PhotoLibrary::shared().waitIdle();
    for (const auto& file : stale) EXPECT_FALSE(std::filesystem::exists(file)) << file;
    for (const auto& file : kept) EXPECT_TRUE(std::filesystem::exists(file)) << file;
    EXPECT_TRUE(std::filesystem::exists(defaultsFile));
    EXPECT_TRUE(launchScreen()) << "the defaults read as written";
}
