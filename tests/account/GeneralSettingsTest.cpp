/*
 * Checks the general settings screen: the cache sizes its sheets show, cleaning one cache or both,
 * and the sign-out row. SetUp finds the data cache folder, creates the image cache folder and
 * writes two 4096-byte database files into the documents folder; storesUntouched then proves that
 * no cleaning touched them. Each sheet is opened by tapping a row's text and closed through its
 * Cancel action.
 */
#include "AccountScreenTest.h"

#include "account/LKAboutUSController.h"
#include "platform/foundation/FileUtil.h"
#include "platform/foundation/Sandbox.h"

#include <fstream>

namespace {

namespace fs = std::filesystem;
using accounttest::AccountScreenTest;

TEST(GeneralSettingsSizeTextTest, MebibytesFromOneUpElseKibibytes)
{
    struct Case {
        std::uint64_t bytes;
        const char* text;
    } cases[] = {
        {1048576, "1.00M"}, {1048575, "1024.00K"}, {1536, "1.50K"}, {0, "0.00K"}, {5 * 1048576 + 524288, "5.50M"},
    };
    for (const auto& c : cases) EXPECT_EQ(LKAboutUSController::sizeText(c.bytes), c.text) << c.bytes;
}

class GeneralSettingsTest : public AccountScreenTest {
protected:
    void SetUp() override
    {
        AccountScreenTest::SetUp();
        dataDir = LKHttpRequest::getDataCachePath();
        // The image cache's folder, as the cache makes it once it stores a page.
        fs::create_directories(foundation::Sandbox::cachesDirectory() /
                               setting(foundation::Settings::kBundleIdentifier) / LKImageURLCache::kDiskPath);
        // The path comes back as an optional; the folder is created just above, so an empty path
        // fails SetUp here.
        imageDir = KVBWebCache::getImageCachePath().value_or("");
        ASSERT_FALSE(imageDir.empty());
        for (const char* store : {"LKHistory.db", "LKCollection.db"})
            write(foundation::Sandbox::documentsDirectory() / store, 4096);
    }

    static void write(const fs::path& path, std::size_t bytes)
    {
        fs::create_directories(path.parent_path());
        // The temporary stream writes and closes at the end of the statement, replacing any
        // earlier content of the file.
        std::ofstream(path, std::ios::binary) << std::string(bytes, 'x');
    }

    std::shared_ptr<LKAboutUSController> showSettings()
    {
        showMe();
        tapView(*me->generalSetting());
        finishTransition();
        settle();
        auto screen = navigation->topViewController()->sharedAs<LKAboutUSController>();
        EXPECT_TRUE(screen);
        return screen;
    }

    // Opens a row's sheet and reads its first action's title.
    std::string firstActionOf(const std::string& row)
    {
        EXPECT_TRUE(tapText(row)) << row;
        auto titles = sheetActions();
        EXPECT_EQ(titles.size(), 2u);
        // Returning early avoids indexing a list of the wrong size.
        if (titles.size() != 2) return {};
        EXPECT_EQ(titles[1], "Cancel");
        return titles[0];
    }

    void closeSheet()
    {
        ASSERT_TRUE(tapSheetAction("Cancel"));
    }

    static bool storesUntouched()
    {
        for (const char* store : {"LKHistory.db", "LKCollection.db"}) {
            auto text = foundation::readFile(foundation::Sandbox::documentsDirectory() / store);
            // A missing file or a changed size counts as touched.
            if (!text || text->size() != 4096) return false;
        }
        return true;
    }

    std::string dataDir;
    std::string imageDir;
};

TEST_F(GeneralSettingsTest, TheSheetsShowTheSizesOfBothCaches)
{
    write(fs::path(dataDir) / "a", 1048576);
    // The image size counts files in subfolders: 1024 + 512 = 1536 bytes, shown as "1.50K".
    write(fs::path(imageDir) / "x" / "b", 1024);
    write(fs::path(imageDir) / "c", 512);
    auto screen = showSettings();
    EXPECT_EQ(screen->navigationTitle()->text(), "通用设置");
    // Two spaces separate the action's label from the size.
    EXPECT_EQ(firstActionOf("清除数据缓存"), "清理数据缓存  1.00M");
    EXPECT_EQ(sheet()->view()->tintColor(), LKColors::brandRed());
    EXPECT_FALSE(sheet()->alertTitle());
    EXPECT_FALSE(sheet()->message());
    closeSheet();
    EXPECT_EQ(firstActionOf("清除图片缓存"), "清理图片缓存  1.50K");
    closeSheet();
    // The action for all caches shows no size.
    EXPECT_EQ(firstActionOf("清除全部缓存"), "清理全部");
    closeSheet();

    // One byte less of data shows in kibibytes on the next appearance.
    write(fs::path(dataDir) / "a", 1048575);
    // Popping and opening the screen again makes it measure the caches afresh, so the smaller file
    // now reads 1024.00K.
    navigation->popViewController(true);
    finishTransition();
    showSettings();
    EXPECT_EQ(firstActionOf("清除数据缓存"), "清理数据缓存  1024.00K");
    closeSheet();
}

TEST_F(GeneralSettingsTest, EmptyCachesAndAMissingImageFolderShowNothingStored)
{
    // A missing image folder reads as 0.00K, like an empty one.
    fs::remove_all(imageDir);
    showSettings();
    EXPECT_EQ(firstActionOf("清除数据缓存"), "清理数据缓存  0.00K");
    closeSheet();
    EXPECT_EQ(firstActionOf("清除图片缓存"), "清理图片缓存  0.00K");
    closeSheet();
}

TEST_F(GeneralSettingsTest, CleaningEachCacheEmptiesOnlyThatOneAndNeverTheStores)
{
    write(fs::path(dataDir) / "a", 1536);
    write(fs::path(dataDir) / "sub" / "b", 100);
    write(fs::path(imageDir) / "c", 1048576);
    auto screen = showSettings();

    // 1536 + 100 = 1636 bytes, and 1636 / 1024 = 1.598 rounds to "1.60K"; the file in a subfolder
    // is counted.
    ASSERT_EQ(firstActionOf("清除数据缓存"), "清理数据缓存  1.60K");
    ASSERT_TRUE(tapSheetAction("清理数据缓存  1.60K"));
    // The message shows right after the tap, before settle, with the size measured before
    // cleaning.
    EXPECT_EQ(kit::ProgressHUD::shared()->text(), "已清理数据缓存1.60K");
    settle();
    EXPECT_TRUE(foundation::listEntriesRecursively(dataDir).empty());
    EXPECT_TRUE(fs::exists(fs::path(imageDir) / "c")) << "the image cache keeps its files";
    EXPECT_EQ(screen->dataCacheString(), "0.00K");
    EXPECT_TRUE(storesUntouched());
    // After the controller's dismiss delay the message is gone.
    advance(LKAboutUSController::kDismissDelay);
    EXPECT_FALSE(kit::ProgressHUD::shared()->isVisible()) << "the message goes after 2 s";

    // Written after the data cache was cleaned; cleaning images must leave it.
    write(fs::path(dataDir) / "d", 10);
    ASSERT_EQ(firstActionOf("清除图片缓存"), "清理图片缓存  1.00M");
    ASSERT_TRUE(tapSheetAction("清理图片缓存  1.00M"));
    // The single image clean reports "图片数据缓存", while cleaning both uses "图片缓存".
    EXPECT_EQ(kit::ProgressHUD::shared()->text(), "已清理图片数据缓存1.00M");
    EXPECT_EQ(screen->imageCacheString(), "0.00K");
    EXPECT_FALSE(fs::exists(fs::path(imageDir) / "c"));
    EXPECT_TRUE(fs::exists(fs::path(dataDir) / "d"));
    EXPECT_TRUE(storesUntouched());
}

TEST_F(GeneralSettingsTest, CleaningAllReportsBothSizesAndEmptiesBoth)
{
    write(fs::path(dataDir) / "a", 2048);
    write(fs::path(imageDir) / "c", 3 * 1048576);
    auto screen = showSettings();
    firstActionOf("清除全部缓存");
    ASSERT_TRUE(tapSheetAction("清理全部"));
    // The two reports are joined by a newline: 2048 bytes gives 2.00K and 3 * 1048576 gives 3.00M.
    EXPECT_EQ(kit::ProgressHUD::shared()->text(), "已清理数据缓存2.00K\n已清理图片缓存3.00M");
    settle();
    EXPECT_TRUE(foundation::listEntriesRecursively(dataDir).empty());
    EXPECT_FALSE(fs::exists(fs::path(imageDir) / "c"));
    EXPECT_EQ(screen->dataCacheString(), "0.00K");
    EXPECT_EQ(screen->imageCacheString(), "0.00K");
    EXPECT_TRUE(storesUntouched());
    snapshot("general-settings-cleaned.png");
}

TEST_F(GeneralSettingsTest, ALinkInACacheIsNeitherCountedNorFollowedWhenCleaning)
{
    // A MiB-sized file outside the cache is linked into the data cache both through a folder link
    // and through a file link.
    fs::path outside = environment.home() / "elsewhere";
    write(outside / "keep", 1048576);
    write(fs::path(dataDir) / "a", 1024);
    fs::create_directory_symlink(outside, fs::path(dataDir) / "link");
    fs::create_symlink(outside / "keep", fs::path(dataDir) / "file-link");
    showSettings();
    // Only "a" (1024 bytes) is counted, so neither link adds the linked file's size.
    ASSERT_EQ(firstActionOf("清除数据缓存"), "清理数据缓存  1.00K");
    ASSERT_TRUE(tapSheetAction("清理数据缓存  1.00K"));
    settle();
    // The links are removed along with everything else, while the file they point at keeps all its
    // bytes.
    EXPECT_TRUE(foundation::listEntriesRecursively(dataDir).empty());
    EXPECT_EQ(foundation::regularFileSize(outside / "keep"), 1048576u) << "what the link points at stays";
}

TEST_F(GeneralSettingsTest, TheSignOutRowShowsOnlyForAStoredAccountAndSigningOutRemovesIt)
{
    auto& defaults = foundation::UserDefaults::standard();
    defaults.setString(LKMeViewController::kUserNameKey, "小麓");
    auto screen = showSettings();
    // A stored name without an avatar keeps the row hidden.
    EXPECT_TRUE(screen->signOutLabel()->isHidden()) << "a name without an avatar is no account";

    // With the avatar stored too, the row shows once the screen is opened again.
    defaults.setString(LKMeViewController::kUserIconKey, "http://127.0.0.1/a.jpg");
    navigation->popViewController(true);
    finishTransition();
    screen = showSettings();
    ASSERT_FALSE(screen->signOutLabel()->isHidden());
    ASSERT_TRUE(tapText("退出登录"));
    EXPECT_EQ(sheetActions(), (std::vector<std::string>{"退出登录", "Cancel"}));
    EXPECT_NE(sheet()->view()->tintColor(), LKColors::brandRed()) << "the sign-out sheet is not tinted";
    ASSERT_TRUE(tapSheetAction("退出登录"));
    EXPECT_FALSE(userDefault(LKMeViewController::kUserNameKey));
    EXPECT_FALSE(userDefault(LKMeViewController::kUserIconKey));
    EXPECT_FALSE(screen->signOutLabel()->isHidden()) << "the row stays until the screen shows again";
}

} // namespace
