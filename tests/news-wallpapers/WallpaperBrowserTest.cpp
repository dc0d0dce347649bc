/*
 * Drives the wallpaper browser with simulated touches on a 375 × 667 screen, against the wallpaper
 * fixture's server and pictures folder. The helpers open the bottom bar when it is hidden and tap
 * its save or share button by position. They also wait for a presented alert and tap one of its
 * actions by title. The tests cover carousel paging and wrap-around and the bar's slide. For
 * saving, they cover the album, the access prompt and its answers, full-resolution saving and
 * failure messages. They also cover the share sheet and an empty list. Save results are read back
 * from files in the album folders and from the HUD's kind, text and visibility.
 */
#include "WallpaperTestSupport.h"

#include "news/LKPicCell.h"
#include "news/LKSavePhotoManager.h"
#include "platform/foundation/FileUtil.h"
#include "platform/kit/SocialKit.h"
#include "platform/ui/AlertController.h"
#include "platform/ui/ImageDecoder.h"
#include "support/EncodedImages.h"
#include "support/TempHome.h"

#include <fstream>

namespace {

using kit::HUDKind;
using wallpapertest::kPageSize;
using wallpapertest::WallpaperScreenTest;
namespace fs = std::filesystem;

// Screen size in points. The tap and swipe positions, and the bar's expected frames, are worked
// out from it.
constexpr double kScreenWidth = 375;
constexpr double kScreenHeight = 667;

class WallpaperBrowserTest : public WallpaperScreenTest {
protected:
    // A tap on the wallpaper, in the middle of the screen.
    void tapWallpaper() { finger().tap({kScreenWidth / 2, 350}); }

    // The drag takes 0.3 s. Advancing 1 s afterwards lets the carousel's scroll animation finish
    // before settleAll runs.
    void swipe(double fromX, double toX)
    {
        finger().drag({fromX, 350}, {toX, 350}, 0.3);
        advance(1.0);
        settleAll();
    }

    // Slides the bar in and taps one of its buttons: save on the left, share on the right.
    void tapBarButton(LKPicBrowsController& browser, bool save)
    {
        // Taps the wallpaper only when the bar is hidden, since a tap toggles it. It then waits
        // just past the slide duration.
        if (!browser.bootomViewIsShow()) {
            tapWallpaper();
            advance(LKPicBrowsController::kBottomBarDuration + 0.01);
        }
        // The save button sits in the left half and share in the right: x = 93.75 or 281.25, at
        // mid-height of the bar.
        double x = save ? kScreenWidth / 4 : kScreenWidth * 3 / 4;
        finger().tap({x, kScreenHeight - LKPicBrowsController::kBottomBarHeight / 2});
        settleAll();
    }

    ui::AlertController* presented(LKPicBrowsController& browser)
    {
        // Gives the presentation half a second before the presented controller is checked.
        // Anything that is not an alert reads as null.
        advance(0.5);
        return dynamic_cast<ui::AlertController*>(browser.presentedViewController());
    }

    void choose(ui::AlertController& alert, const std::string& title)
    {
        // Taps the first action whose title matches. Reaching the end fails the test with the
        // title that was missing.
        for (auto& action : alert.actions()) {
            if (action->title() != title) continue;
            auto button = alert.buttonForAction(action.get());
            ASSERT_TRUE(button);
            tapView(*button);
            advance(0.5);
            settleAll();
            return;
        }
        FAIL() << "no action " << title;
    }

    // Saves with the person allowing access when asked.
    void saveAllowing(LKPicBrowsController& browser)
    {
        tapBarButton(browser, true);
        // The prompt appears only while access is undecided. Otherwise the save goes straight
        // through.
        if (auto* prompt = presented(browser)) choose(*prompt, kit::PhotoLibrary::kAllowTitle);
        settleAll();
    }

    bool showsWallpaper(LKPicBrowsController& browser)
    {
        auto view = std::dynamic_pointer_cast<ui::ImageView>(browser.carouselView()->currentItemView());
        // A wallpaper counts as shown only when its image exists and is not the placeholder.
        return view && view->image() && view->image() != ui::Image::named(LKPicCell::kPlaceholder);
    }
};

// Opens on item 4. A left swipe moves to 5, and a right swipe from 0 wraps to the last item.
TEST_F(WallpaperBrowserTest, OpensOnTheTappedWallpaperAndSwipesRoundTheList)
{
    auto browser = openBrowser(4);
    auto& carousel = browser->carouselView();
    EXPECT_EQ(carousel->currentItemIndex(), 4);
    // The carousel holds one page of records, kPageSize items.
    EXPECT_EQ(carousel->numberOfItems(), static_cast<int>(kPageSize));
    EXPECT_TRUE(showsText(LKPicBrowsController::kTitle));
    EXPECT_TRUE(showsWallpaper(*browser));
    // The neighbours are loaded with their wallpapers too, so a swipe shows no loading picture.
    for (int neighbour : {3, 5}) {
        auto view = std::dynamic_pointer_cast<ui::ImageView>(carousel->itemViewAtIndex(neighbour));
        ASSERT_TRUE(view) << neighbour;
        EXPECT_NE(view->image(), ui::Image::named(LKPicCell::kPlaceholder)) << neighbour;
    }
    ui::Rect frame = carousel->frame();
    // The carousel starts under the 64-point bar, keeps the full screen height and is clipped by
    // the view.
    EXPECT_EQ(frame, (ui::Rect{0, 64, kScreenWidth, kScreenHeight}));
    EXPECT_TRUE(browser->view()->clipsToBounds());
    snapshot("02-browser.png");

    swipe(300, 60);
    EXPECT_EQ(carousel->currentItemIndex(), 5);
    // Jumps straight to the first item, so the next right swipe has to wrap.
    browser->carouselView()->setCurrentItemIndex(0);
    swipe(60, 300);
    EXPECT_EQ(carousel->currentItemIndex(), static_cast<int>(kPageSize) - 1) << "it wraps round";
    EXPECT_TRUE(showsWallpaper(*browser));
}

// Three taps alternate the bar between shown and hidden. Each is checked after the slide duration.
TEST_F(WallpaperBrowserTest, EveryTapOnTheWallpaperSlidesTheBarInOrOut)
{
    auto browser = openBrowser(0);
    auto bar = browser->bottomView();
    ASSERT_TRUE(bar);
    EXPECT_FALSE(browser->bootomViewIsShow());
    // When hidden, the bar sits just below the screen, at y = 667.
    EXPECT_DOUBLE_EQ(bar->frame().y(), kScreenHeight);
    EXPECT_EQ(bar->backgroundColor(), ui::Color::black().withAlpha(0.5));
    for (bool shown : {true, false, true}) {
        SCOPED_TRACE(shown);
        tapWallpaper();
        advance(LKPicBrowsController::kBottomBarDuration + 0.01);
        EXPECT_EQ(browser->bootomViewIsShow(), shown);
        // When shown, its 100-point height puts it at y = 667 − 100 = 567.
        EXPECT_DOUBLE_EQ(bar->frame().y(), shown ? kScreenHeight - 100 : kScreenHeight);
        EXPECT_DOUBLE_EQ(bar->frame().height(), 100);
    }
    // Being the last subview keeps the bar drawn above the carousel.
    EXPECT_EQ(browser->view()->subviews().back(), bar) << "the bar lies above the wallpapers";
}

// The first save prompts for access and makes the album. The second save goes into the same album
// without prompting.
TEST_F(WallpaperBrowserTest, FirstSaveAsksMakesTheAlbumAndLaterSavesAddToIt)
{
    auto browser = openBrowser(2);
    tapBarButton(*browser, true);
    auto* prompt = presented(*browser);
    ASSERT_TRUE(prompt) << "the first save asks for access";
    // Nothing is written while the prompt is still open.
    EXPECT_TRUE(savedFiles().empty());
    choose(*prompt, kit::PhotoLibrary::kAllowTitle);
    EXPECT_EQ(hud()->kind(), HUDKind::Success);
    EXPECT_EQ(hud()->text(), LKSavePhotoManager::kSavedMessage);
    // Waits out the HUD's fade-in, so the snapshot shows the message fully.
    advance(kit::ProgressHUD::kFadeDuration + 0.05);
    snapshot("03-browser-saved.png");
    // Brings the total wait to kResultSeconds − 0.05 s, where the HUD must still be up. The next
    // 0.1 s passes the limit.
    advance(LKSavePhotoManager::kResultSeconds - kit::ProgressHUD::kFadeDuration - 0.1);
    EXPECT_TRUE(hud()->isVisible());
    advance(0.1);
    EXPECT_FALSE(hud()->isVisible()) << "the message goes after 2 s";

    auto files = savedFiles();
    ASSERT_EQ(files.size(), 1u);
    auto saved = ui::Image::fromData(*foundation::readFile(files[0]));
    ASSERT_TRUE(saved);
    auto shown = std::dynamic_pointer_cast<ui::ImageView>(browser->carouselView()->currentItemView())->image();
    // The saved file has the same pixel size as the image shown.
    EXPECT_EQ(saved->pixelWidth(), shown->pixelWidth());
    EXPECT_EQ(saved->pixelHeight(), shown->pixelHeight());

    // Asked once: the next save goes straight into the same album.
    swipe(300, 60);
    tapBarButton(*browser, true);
    EXPECT_FALSE(presented(*browser));
    EXPECT_EQ(hud()->text(), LKSavePhotoManager::kSavedMessage);
    EXPECT_EQ(savedFiles().size(), 2u);
    // Both saves went into one album, and it is the only album.
    EXPECT_EQ(albumTitles(), std::vector<std::string>{LKPicBrowsController::kAlbumTitle});
}

// Saves wallpapers larger than the screen and checks the album receives the server's exact bytes
// and file type, while the shown image stays within the picture pixel limit.
TEST_F(WallpaperBrowserTest, SavesTheWallpaperAsDownloadedAtItsFullResolution)
{
    // Phone wallpapers larger than the screen shows: the browser shows them within the decode
    // limit of pictures, the album receives them whole.
    struct Case {
        const char* name;
        std::string bytes;
        int width, height;
        const char* extension;
    };
    const std::vector<Case> cases = {
        {"a 4K portrait JPEG", testsupport::encodeJpeg(2160, 3840, testsupport::greyPixels(2160, 3840)), 2160, 3840,
         ".jpg"},
        {"a 9-megapixel PNG", testsupport::encodePng(3000, 3000, testsupport::greyPixels(3000, 3000)), 3000, 3000,
         ".png"},
    };
    // Set before any browser opens: a browser loads the neighbours of the wallpaper it shows.
    auto records = wallpaperRecords(cases.size());
    for (std::size_t i = 0; i < cases.size(); ++i) {
        std::string picture = *records[i]->picture();
        // The fault makes the server answer each picture's path, its URL minus the base URL, with
        // the encoded test image.
        server.setFault(picture.substr(server.baseURL().size()), contentserver::Fault{.replaceBody = cases[i].bytes});
    }
    for (std::size_t i = 0; i < cases.size(); ++i) {
        const Case& c = cases[i];
        SCOPED_TRACE(c.name);
        ASSERT_FALSE(c.bytes.empty());
        auto browser = openBrowser(static_cast<std::int64_t>(i));
        ASSERT_TRUE(showsWallpaper(*browser));
        auto shown = std::dynamic_pointer_cast<ui::ImageView>(browser->carouselView()->currentItemView())->image();
        // The product is worked out in 64 bits. A 3000 × 3000 picture has 9,000,000 pixels, so the
        // shown image must have been scaled down to fit the limit.
        EXPECT_LE(std::int64_t{shown->pixelWidth()} * shown->pixelHeight(), kit::WebImageManager::kMaxPicturePixels);

        auto before = savedFiles();
        saveAllowing(*browser);
        EXPECT_EQ(hud()->kind(), HUDKind::Success);
        EXPECT_EQ(hud()->text(), LKSavePhotoManager::kSavedMessage);
        std::vector<fs::path> added;
        // Only the file this save added is kept. std::ranges::set_difference needs both ranges in
        // sorted order.
        std::ranges::set_difference(savedFiles(), before, std::back_inserter(added));
        ASSERT_EQ(added.size(), 1u);
        const fs::path& saved = added[0];
        EXPECT_EQ(saved.extension(), c.extension);
        auto bytes = foundation::readFile(saved);
        ASSERT_TRUE(bytes);
        EXPECT_EQ(ui::ImageDecoder::dimensions(*bytes), (std::pair{c.width, c.height}));
        // The album gets the exact bytes the server sent: same size, same format, same content.
        EXPECT_TRUE(*bytes == c.bytes) << "the very bytes the server sent";
        // Pops the browser without animation, so the next case opens a new browser on the stack.
        navigation->popViewController(false);
        settleAll();
    }
}

// With an existing folder whose name contains the album title, the save goes there. A folder that
// does not contain the title is ignored, and no new album is made.
TEST_F(WallpaperBrowserTest, AnAlbumWhoseTitleContainsTheNameIsReused)
{
    fs::create_directories(pictures / "A 相册");
    fs::create_directories(pictures / "我的漫画壁纸合集");
    auto browser = openBrowser(0);
    saveAllowing(*browser);
    EXPECT_EQ(hud()->text(), LKSavePhotoManager::kSavedMessage);
    EXPECT_EQ(savedFiles("我的漫画壁纸合集").size(), 1u);
    EXPECT_TRUE(savedFiles("A 相册").empty());
    EXPECT_FALSE(fs::exists(pictures / LKPicBrowsController::kAlbumTitle));
}

// Covers denied and restricted access in settings, and a No on the prompt. No album is made in any
// case, and only the settings cases show a message.
TEST_F(WallpaperBrowserTest, WithoutAccessNothingIsSaved)
{
    struct Case {
        const char* name;
        const char* setting;    // the system settings' switch, or nullptr to answer the prompt
        bool expectMessage;
    };
    for (const Case& c : {Case{"denied in the settings", "denied", true},
                          Case{"restricted", "restricted", true},
                          Case{"declined when asked", nullptr, false}}) {
        SCOPED_TRACE(c.name);
        // Each case runs in its own temporary home, so an album or answer left by one case cannot
        // affect the next.
        testsupport::TempHome freshHome;
        foundation::Settings::shared().set(kit::PhotoLibrary::kAccessSetting, c.setting ? c.setting : "");
        auto browser = openBrowser(0);
        tapBarButton(*browser, true);
        // With no setting given, the prompt appears and is declined.
        if (!c.setting) {
            auto* prompt = presented(*browser);
            ASSERT_TRUE(prompt);
            choose(*prompt, kit::PhotoLibrary::kDenyTitle);
        }
        if (c.expectMessage) {
            // A refusal shows its message with the spinner kind. Waiting 10 s does not remove it.
            EXPECT_EQ(hud()->kind(), HUDKind::Spinner);
            EXPECT_EQ(hud()->text(), LKSavePhotoManager::kDeniedMessage);
            advance(10);
            EXPECT_TRUE(hud()->isVisible()) << "the message stays until something replaces it";
        } else {
            EXPECT_FALSE(hud()->isVisible()) << "declining shows nothing";
        }
        EXPECT_FALSE(fs::exists(pictures / LKPicBrowsController::kAlbumTitle));
        navigation->popViewController(false);
        settleAll();
    }
}

// Two causes of a failed save, checked the same way: the wallpaper never arrived, or the pictures
// folder cannot be created.
TEST_F(WallpaperBrowserTest, NothingToSaveOrNowhereToSaveShowsSaveFailed)
{
    foundation::Settings::shared().set(kit::PhotoLibrary::kAccessSetting, "authorized");
    struct Case {
        const char* name;
        std::function<void()> arrange;
    };
    const std::vector<Case> cases = {
        {"the wallpaper has not arrived",
         [this] {
             auto list = wallpaperRecords(3);
             // Every picture points at a local port that returns nothing, so no wallpaper ever
             // loads.
             for (auto& record : list) record->setPicture("http://127.0.0.1:9/never.jpg");
             auto browser = std::make_shared<LKPicBrowsController>();
             browser->setPicArrM(std::make_shared<LKPicBrowsController::PicList>(list));
             push(browser);
             settleAll();
         }},
        {"the pictures folder cannot be made",
         [this] {
             // A plain file named blocked stands where the pictures path needs a folder, so that
             // folder cannot be created.
             std::ofstream(environment.home() / "blocked") << "a file";
             foundation::Settings::shared().set(kit::PhotoLibrary::kPicturesDirectorySetting,
                                                (environment.home() / "blocked" / "Pictures").string());
             openBrowser(0);
         }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        c.arrange();
        // Each case pushes its own browser, so it is read back from the top of the stack.
        auto* browser = dynamic_cast<LKPicBrowsController*>(top());
        ASSERT_TRUE(browser);
        tapBarButton(*browser, true);
        EXPECT_EQ(hud()->kind(), HUDKind::Error);
        EXPECT_EQ(hud()->text(), LKSavePhotoManager::kFailedMessage);
        // Failures show the error kind, which goes away after kResultSeconds.
        advance(LKSavePhotoManager::kResultSeconds + 0.01);
        EXPECT_FALSE(hud()->isVisible());
        EXPECT_TRUE(albumTitles().empty());
        navigation->popViewController(false);
        settleAll();
    }
}

// Share fills four networks' links with the wallpaper on screen and leaves Weibo's link alone.
// Choosing QQ writes one outbox entry with the text, the link and an image.
TEST_F(WallpaperBrowserTest, ShareSetsTheLinksOfTheWallpaperShownAndOffersFiveNetworks)
{
    auto& shareData = kit::SocialKit::shared().shareData();
    // A link set earlier for Weibo must survive the browser's share.
    shareData.linkURL[kit::SocialPlatform::SinaWeibo] = "http://127.0.0.1/set-by-a-player";
    auto browser = openBrowser(3);
    tapBarButton(*browser, false);
    auto* sheet = presented(*browser);
    ASSERT_TRUE(sheet);
    std::vector<std::string> rows;
    for (auto& action : sheet->actions()) rows.push_back(action->title());
    // Five networks plus cancel, in this order.
    EXPECT_EQ(rows, (std::vector<std::string>{"微信好友", "微信朋友圈", "新浪微博", "QQ", "QQ空间", "取消"}));

    std::string picture = *browser->picArrM()->at(3)->picture();
    for (auto platform : {kit::SocialPlatform::QQ, kit::SocialPlatform::Qzone, kit::SocialPlatform::WeChatSession,
                          kit::SocialPlatform::WeChatTimeline}) {
        EXPECT_EQ(shareData.linkURL[platform], picture);
    }
    EXPECT_EQ(shareData.linkURL[kit::SocialPlatform::SinaWeibo], "http://127.0.0.1/set-by-a-player");
    snapshot("04-browser-share-sheet.png");

    choose(*sheet, "QQ");
    std::vector<fs::path> kept;
    // After choosing QQ, the outbox holds exactly one entry.
    for (auto& entry : fs::directory_iterator(kit::SocialShareSheet::outboxDirectory())) kept.push_back(entry.path());
    ASSERT_EQ(kept.size(), 1u);
    auto share = nlohmann::json::parse(*foundation::readFile(kept[0] / kit::SocialShareSheet::kShareFile));
    EXPECT_EQ(share["text"], LKPicBrowsController::kShareText);
    EXPECT_EQ(share["linkURL"], picture);
    EXPECT_TRUE(fs::exists(kept[0] / kit::SocialShareSheet::kImageFile));
}

// With an empty list, the actions are called directly with a throwaway button. Share presents
// nothing, and save shows the failure message without making an album.
TEST_F(WallpaperBrowserTest, AnEmptyListSharesAndSavesNothing)
{
    foundation::Settings::shared().set(kit::PhotoLibrary::kAccessSetting, "authorized");
    auto browser = openBrowser(0, 0);
    browser->shareImage(*ui::Button::make());
    EXPECT_FALSE(presented(*browser));
    browser->saveImage(*ui::Button::make());
    settleAll();
    EXPECT_EQ(hud()->text(), LKSavePhotoManager::kFailedMessage);
    EXPECT_TRUE(albumTitles().empty());
}

} // namespace
