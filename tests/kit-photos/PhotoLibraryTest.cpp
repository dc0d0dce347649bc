/*
 * Exercises kit::PhotoLibrary, which saves images into album folders under a pictures directory
 * and gates saving behind an authorization that is asked once through an alert and then kept. The
 * fixture points the pictures setting into a temporary home and puts a plain screen in the key
 * window for the prompt to appear over. It collects every callback from the library's queue in a
 * shared Answers object guarded by its mutex. Tests drive the main run loop until the expected
 * answers arrive, bounded by kIoTimeout, then check the files, albums and stored status. TearDown
 * waits for the library to go idle before the window loses its screen.
 */
#include "platform/foundation/FileUtil.h"
#include "platform/foundation/RunLoop.h"
#include "platform/foundation/Settings.h"
#include "platform/kit/PhotoLibrary.h"
#include "platform/ui/AlertController.h"
#include "platform/ui/Image.h"
#include "platform/ui/Window.h"
#include "support/EncodedImages.h"
#include "support/KeyWindowTestFixture.h"
#include "support/TempHome.h"

#include <gtest/gtest.h>

#include <atomic>
#include <cstdlib>
#include <fstream>
#include <mutex>
#include <thread>
#include <variant>

namespace {

namespace fs = std::filesystem;
using kit::PhotoAuthorizationStatus;
using kit::PhotoLibrary;
using kit::PhotoLibraryChange;

// Upper bound in seconds for each runUntil wait on the library's queue.
constexpr double kIoTimeout = 10.0;
// The one pixel value every smallImage is filled with. The save test reads it back from the first
// pixel of the written file.
constexpr std::uint32_t kOpaqueBlue = 0xff0000ffu;

// Builds a width-by-height image at scale 1.0 with every pixel set to kOpaqueBlue, so 3 by 2 holds
// six pixels.
std::shared_ptr<const ui::Image> smallImage(int width = 3, int height = 2)
{
    return std::make_shared<ui::Image>(width, height, 1.0,
                                       std::vector<std::uint32_t>(static_cast<std::size_t>(width * height), kOpaqueBlue));
}

// Lists only the regular files directly inside folder, sorted so two listings compare equal
// whatever the directory order. With the error_code overload, a missing folder gives an empty list
// instead of throwing.
std::vector<fs::path> filesIn(const fs::path& folder)
{
    std::vector<fs::path> files;
    std::error_code ec;
    for (auto& entry : fs::directory_iterator(folder, ec)) {
        if (entry.is_regular_file()) files.push_back(entry.path());
    }
    std::sort(files.begin(), files.end());
    return files;
}

// Sets an environment variable for the lifetime of the object, then puts the old value back.
class ScopedEnvironment {
public:
    // The previous value is captured before anything changes so the destructor can restore it. An
    // empty value unsets the variable for the object's lifetime.
    ScopedEnvironment(const char* name, const std::optional<std::string>& value) : m_name(name)
    {
        if (const char* old = std::getenv(name)) m_old = old;
        if (value) {
            ::setenv(name, value->c_str(), 1);
        } else {
            ::unsetenv(name);
        }
    }
    // A variable that did not exist before is removed again rather than left set.
    ~ScopedEnvironment()
    {
        if (m_old) {
            ::setenv(m_name, m_old->c_str(), 1);
        } else {
            ::unsetenv(m_name);
        }
    }
    // A copy would restore the variable a second time when it is destroyed.
    ScopedEnvironment(const ScopedEnvironment&) = delete;
    ScopedEnvironment& operator=(const ScopedEnvironment&) = delete;

private:
    // Points at the caller's string, which must outlive this object; the tests pass literals.
    const char* m_name;
    std::optional<std::string> m_old;
};

// What came back from the library's queue.
struct Answers {
    // Guards statuses and completions, which callbacks fill from the library's queue while the
    // test reads them on the main thread.
    std::mutex mutex;
    std::vector<PhotoAuthorizationStatus> statuses;
    // One success flag and optional error message per finished performChanges call, in arrival
    // order.
    std::vector<std::pair<bool, std::optional<std::string>>> completions;
    // Set outside the mutex, hence atomic. It becomes true if any callback ran on the main thread,
    // and the tests expect it to stay false.
    std::atomic<bool> answeredOnMainThread{false};
};

class PhotoLibraryTest : public testsupport::KeyWindowTestFixture {
protected:
    // Pointing the pictures setting into the temporary home keeps saves out of real folders.
    // runPending drains main-loop work queued by the window change before a test starts.
    void SetUp() override
    {
        KeyWindowTestFixture::SetUp();
        pictures = environment.home() / "Pictures";
        foundation::Settings::shared().set(PhotoLibrary::kPicturesDirectorySetting, pictures.string());
        screen = std::make_shared<ui::ViewController>();
        window->setRootViewController(screen);
        foundation::RunLoop::main().runPending();
    }
    void TearDown() override
    {
        // Waiting for idle first means no queued change is still running when the screen is
        // detached and the fixture torn down.
        library().waitIdle();
        window->setRootViewController(nullptr);
        KeyWindowTestFixture::TearDown();
    }

    static PhotoLibrary& library() { return PhotoLibrary::shared(); }

    void request()
    {
        // The callback captures the shared_ptr by value, so it can still write after the fixture
        // replaces answers, as the authorization test does for each case.
        library().requestAuthorization([answers = answers](PhotoAuthorizationStatus status) {
            if (foundation::RunLoop::isMainThread()) answers->answeredOnMainThread = true;
            std::lock_guard lock(answers->mutex);
            answers->statuses.push_back(status);
        });
    }

    // Runs the main loop until at least expected statuses have arrived or the timeout passes,
    // recording a failure on timeout. It then returns a copy of every status received so far.
    std::vector<PhotoAuthorizationStatus> statuses(std::size_t expected)
    {
        EXPECT_TRUE(foundation::RunLoop::main().runUntil(
            [this, expected] {
                std::lock_guard lock(answers->mutex);
                return answers->statuses.size() >= expected;
            },
            kIoTimeout));
        std::lock_guard lock(answers->mutex);
        return answers->statuses;
    }

    // Null when nothing is presented or when the presented controller is not an alert.
    ui::AlertController* prompt() const { return dynamic_cast<ui::AlertController*>(screen->presentedViewController()); }

    // Advancing 0.5 before and after gives the prompt time to appear and the choice time to take
    // effect. Every action with a matching title is chosen, and ASSERT_TRUE returns early if no
    // alert is up.
    void answerPrompt(const std::string& title)
    {
        advance(0.5);
        auto* alert = prompt();
        ASSERT_TRUE(alert);
        for (auto& action : alert->actions()) {
            if (action->title() == title) alert->choose(action);
        }
        advance(0.5);
    }

    using Asset = std::variant<std::shared_ptr<const ui::Image>, fs::path>;

    // Saves one image, or the picture in a file, into an album (made when `album` is empty) and
    // waits for the outcome.
    std::pair<bool, std::optional<std::string>> save(Asset asset, const std::optional<kit::PhotoAlbum>& album,
                                                     const std::string& title = "漫画壁纸")
    {
        // The count taken before the change lets the wait below tell when this call's own
        // completion has arrived.
        std::size_t before = completionCount();
        library().performChanges(
            [asset, album, title](PhotoLibraryChange& change) {
                // A given album gets a change request; otherwise a creation request with title is
                // made. The new asset's placeholder is then added to it, so the image and its
                // album form one change.
                auto& albumRequest =
                    album ? change.changeRequestForAlbum(*album) : change.creationRequestForAlbumWithTitle(title);
                // A path in the variant saves the picture held in that file; otherwise the
                // in-memory image is used.
                auto* file = std::get_if<fs::path>(&asset);
                auto& assetRequest = file ? change.creationRequestForAssetFromImageAtFileURL(*file)
                                          : change.creationRequestForAssetFromImage(std::get<0>(asset));
                albumRequest.addAssets({assetRequest.placeholderForCreatedAsset()});
            },
            [answers = answers](bool success, const std::optional<std::string>& error) {
                if (foundation::RunLoop::isMainThread()) answers->answeredOnMainThread = true;
                std::lock_guard lock(answers->mutex);
                answers->completions.emplace_back(success, error);
            });
        // Records a failure if no new completion arrives within kIoTimeout, then returns the
        // latest completion.
        EXPECT_TRUE(foundation::RunLoop::main().runUntil([this, before] { return completionCount() > before; },
                                                         kIoTimeout));
        std::lock_guard lock(answers->mutex);
        return answers->completions.back();
    }

    std::size_t completionCount()
    {
        std::lock_guard lock(answers->mutex);
        return answers->completions.size();
    }

    // Grants access through the access setting, so saves skip the prompt.
    static void allow() { foundation::Settings::shared().set(PhotoLibrary::kAccessSetting, "authorized"); }

    fs::path pictures;
    std::shared_ptr<ui::ViewController> screen;
    // Shared with the library's callbacks so they can write into it after the fixture drops its
    // own pointer.
    std::shared_ptr<Answers> answers = std::make_shared<Answers>();
};

TEST_F(PhotoLibraryTest, FindsThePicturesFolderAsTheDesktopNamesIt)
{
    // The empty setting makes the lookup fall back to user-dirs.dirs under XDG_CONFIG_HOME with
    // HOME as set here. The setting is restored at the end.
    foundation::Settings::shared().set(PhotoLibrary::kPicturesDirectorySetting, "");
    fs::path personHome = environment.home() / "person";
    fs::path config = environment.home() / "config";
    fs::create_directories(config);
    ScopedEnvironment homeVariable("HOME", personHome.string());
    ScopedEnvironment configVariable("XDG_CONFIG_HOME", config.string());

    struct Case {
        const char* file; // nullptr: no user-dirs.dirs at all
        fs::path expected;
    };
    // Only a quoted value that is absolute or starts with $HOME and a slash is taken, with
    // backslash-escaped quotes unescaped. Anything else falls back to Pictures under HOME, as does
    // a missing file.
    const std::vector<Case> cases = {
        {nullptr, personHome / "Pictures"},
        {"XDG_PICTURES_DIR=\"$HOME/Bilder\"\n", personHome / "Bilder"},
        {"# written by xdg-user-dirs-update\nXDG_DESKTOP_DIR=\"$HOME/Desktop\"\n  XDG_PICTURES_DIR=\"/srv/图片\"\n",
         "/srv/图片"},
        {"XDG_PICTURES_DIR=\"$HOME/My \\\"Pics\\\"\"\n", personHome / "My \"Pics\""},
        // Neither under $HOME nor absolute: not a place the file may name.
        {"XDG_PICTURES_DIR=\"Pictures/../../etc\"\n", personHome / "Pictures"},
        {"XDG_PICTURES_DIR=$HOME/Unquoted\n", personHome / "Pictures"},
        {"XDG_PICTURES_DIR=\"$HOMEWORK\"\n", personHome / "Pictures"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.file ? c.file : "(no file)");
        // Removing the file first lets the nullptr case run with nothing left over from a previous
        // case.
        fs::remove(config / "user-dirs.dirs");
        if (c.file) std::ofstream(config / "user-dirs.dirs") << c.file;
        EXPECT_EQ(PhotoLibrary::picturesDirectory(), c.expected);
    }

    // A non-empty setting wins over whatever the desktop file names.
    foundation::Settings::shared().set(PhotoLibrary::kPicturesDirectorySetting, pictures.string());
    EXPECT_EQ(PhotoLibrary::picturesDirectory(), pictures);
}

TEST_F(PhotoLibraryTest, AsksOnceAndKeepsTheAnswerInTheAppsHome)
{
    struct Case {
        const char* button;
        PhotoAuthorizationStatus answer;
    };
    for (const Case& c : {Case{PhotoLibrary::kAllowTitle, PhotoAuthorizationStatus::Authorized},
                          Case{PhotoLibrary::kDenyTitle, PhotoAuthorizationStatus::Denied}}) {
        SCOPED_TRACE(c.button);
        // A fresh home for each case means the answer kept by the Allow case cannot decide the
        // Deny case.
        testsupport::TempHome freshHome;
        // New Answers per case, so the status counts below start from zero.
        answers = std::make_shared<Answers>();
        ASSERT_EQ(PhotoLibrary::authorizationStatus(), PhotoAuthorizationStatus::NotDetermined);

        // Two requests while the prompt is up share the one prompt and its answer.
        request();
        request();
        advance(0.5);
        ASSERT_TRUE(prompt());
        EXPECT_EQ(prompt()->alertTitle(), std::optional<std::string>(PhotoLibrary::kPromptTitle));
        EXPECT_EQ(prompt()->actions().size(), 2u);
        answerPrompt(c.button);
        // Both queued requests receive the one answer, and neither callback ran on the main
        // thread.
        EXPECT_EQ(statuses(2), (std::vector{c.answer, c.answer}));
        EXPECT_FALSE(answers->answeredOnMainThread);
        EXPECT_EQ(PhotoLibrary::authorizationStatus(), c.answer);
        // The answer is kept as a file in the app's preferences directory.
        EXPECT_TRUE(fs::exists(foundation::Sandbox::preferencesDirectory() / PhotoLibrary::kAuthorizationFile));

        // Decided once: a later request answers at once, without a prompt.
        request();
        EXPECT_EQ(statuses(3).back(), c.answer);
        EXPECT_FALSE(prompt());
    }
}

TEST_F(PhotoLibraryTest, TheAccessSettingOverridesTheKeptAnswer)
{
    request();
    answerPrompt(PhotoLibrary::kAllowTitle);
    ASSERT_EQ(statuses(1).back(), PhotoAuthorizationStatus::Authorized);

    struct Case {
        const char* setting;
        PhotoAuthorizationStatus status;
    };
    // An unrecognised setting value leaves the kept Authorized answer in force.
    for (const Case& c : {Case{"denied", PhotoAuthorizationStatus::Denied},
                          Case{"restricted", PhotoAuthorizationStatus::Restricted},
                          Case{"nonsense", PhotoAuthorizationStatus::Authorized}}) {
        SCOPED_TRACE(c.setting);
        foundation::Settings::shared().set(PhotoLibrary::kAccessSetting, c.setting);
        EXPECT_EQ(PhotoLibrary::authorizationStatus(), c.status);
    }
    // With access denied, the save fails and not even the album folder is made.
    foundation::Settings::shared().set(PhotoLibrary::kAccessSetting, "denied");
    EXPECT_FALSE(save(smallImage(), std::nullopt).first);
    EXPECT_FALSE(fs::exists(pictures / "漫画壁纸"));
}

TEST_F(PhotoLibraryTest, WithoutAScreenToAskFromTheAnswerStaysOpen)
{
    // With no root screen there is nothing to present the prompt over, so the request is answered
    // NotDetermined and nothing is kept.
    window->setRootViewController(nullptr);
    request();
    EXPECT_EQ(statuses(1).back(), PhotoAuthorizationStatus::NotDetermined);
    EXPECT_EQ(PhotoLibrary::authorizationStatus(), PhotoAuthorizationStatus::NotDetermined);
}

TEST_F(PhotoLibraryTest, SavesIntoAnAlbumFolderMadeOnceAndNeverOverwrites)
{
    allow();
    // Saving with no album creates one under the default title, as a folder under pictures holding
    // one PNG.
    auto first = save(smallImage(3, 2), std::nullopt);
    ASSERT_TRUE(first.first) << first.second.value_or("");
    EXPECT_FALSE(first.second);
    EXPECT_FALSE(answers->answeredOnMainThread);

    auto albums = PhotoLibrary::fetchUserAlbums();
    ASSERT_EQ(albums.size(), 1u);
    EXPECT_EQ(albums[0].localizedTitle, "漫画壁纸");
    auto files = filesIn(albums[0].folder);
    ASSERT_EQ(files.size(), 1u);
    EXPECT_EQ(files[0].extension(), ".png");
    // Decoding the written file checks that the size and the first pixel survived the round trip.
    auto saved = ui::Image::fromData(*foundation::readFile(files[0]));
    ASSERT_TRUE(saved);
    EXPECT_EQ(saved->pixelWidth(), 3);
    EXPECT_EQ(saved->pixelHeight(), 2);
    EXPECT_EQ(saved->pixels()[0], kOpaqueBlue);

    // Saved within the same second, the second picture needs a name of its own.
    std::string firstBytes = *foundation::readFile(files[0]);
    // The second save goes into the existing album. It must add a file and leave the first file's
    // bytes as they were.
    ASSERT_TRUE(save(smallImage(4, 4), albums[0]).first);
    files = filesIn(albums[0].folder);
    ASSERT_EQ(files.size(), 2u);
    EXPECT_EQ(PhotoLibrary::fetchUserAlbums().size(), 1u);
    EXPECT_EQ(*foundation::readFile(files[0]), firstBytes);
}

TEST_F(PhotoLibraryTest, APictureFileIsSavedAsItIsInItsOwnFormat)
{
    allow();
    auto grey = testsupport::greyPixels(6, 4);
    struct Case {
        const char* name;
        std::string bytes;
        const char* extension;
    };
    const std::vector<Case> cases = {
        {"JPEG", testsupport::encodeJpeg(6, 4, grey), ".jpg"},
        {"PNG", testsupport::encodePng(6, 4, grey), ".png"},
        {"WebP", testsupport::encodeWebP(6, 4, grey), ".webp"},
    };
    // Each format is saved byte for byte, and the file's extension follows the format, not the
    // source name "downloaded".
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        fs::path file = environment.home() / "downloaded";
        ASSERT_TRUE(foundation::writeFileAtomically(file, c.bytes));
        auto before = filesIn(pictures / "漫画壁纸");
        auto saved = save(file, std::nullopt);
        ASSERT_TRUE(saved.first) << saved.second.value_or("");
        auto after = filesIn(pictures / "漫画壁纸");
        ASSERT_EQ(after.size(), before.size() + 1);
        // The one new name is found as the file missing from the earlier listing, since the album
        // also holds files from earlier cases.
        auto added = std::find_if(after.begin(), after.end(),
                                  [&](const fs::path& f) { return std::find(before.begin(), before.end(), f) == before.end(); });
        EXPECT_EQ(added->extension(), c.extension);
        EXPECT_TRUE(PhotoLibraryChange::isAssetFileName(added->filename().string())) << *added;
        EXPECT_EQ(foundation::readFile(*added), c.bytes);
    }

    // Anything but a picture, or no file at all, fails the change and leaves nothing behind.
    auto kept = filesIn(pictures / "漫画壁纸");
    std::ofstream(environment.home() / "page.html") << "<html>not a picture</html>";
    // gone.jpg never exists. A fresh album title is used so that a leftover album folder would
    // show.
    for (const char* name : {"page.html", "gone.jpg"}) {
        SCOPED_TRACE(name);
        auto failed = save(environment.home() / name, std::nullopt, "新相册");
        EXPECT_FALSE(failed.first);
        EXPECT_TRUE(failed.second);
        EXPECT_FALSE(fs::exists(pictures / "新相册"));
    }
    EXPECT_EQ(filesIn(pictures / "漫画壁纸"), kept);
}

TEST(PhotoLibraryChangeTest, KnowsTheNamesItGivesAssets)
{
    // A name counts as the kit's own only as IMG_, eight digits, an underscore, six digits, an
    // optional underscore and number, then .png, .jpg or .webp. Case, separators, digit counts and
    // trailing suffixes all matter.
    const std::vector<std::pair<std::string, bool>> cases = {
        {"IMG_20261214_153012.png", true},
        {"IMG_20261214_153012.jpg", true},
        {"IMG_20261214_153012_17.webp", true},
        {"IMG_20261214_153012.gif", false},
        {"IMG_20261214_153012_.png", false},
        {"IMG_20261214_153012_2", false},
        {"IMG_2026121_153012.png", false},
        {"IMG_20261214-153012.png", false},
        {"IMG_20261214_15301.png", false},
        {"img_20261214_153012.png", false},
        {"holiday.png", false},
        {"IMG_20261214_153012.png.tmp.12.0", false},
    };
    for (const auto& [name, ours] : cases) EXPECT_EQ(PhotoLibraryChange::isAssetFileName(name), ours) << name;
}

TEST_F(PhotoLibraryTest, ListsAlbumFoldersInNameOrder)
{
    // Hidden folders and loose files are not albums, and titles come back sorted by name.
    for (const char* name : {"旅行", "Cats", ".thumbnails", "漫画壁纸 收藏", "B"}) fs::create_directories(pictures / name);
    std::ofstream(pictures / "loose.png") << "not an album";
    std::vector<std::string> titles;
    for (const auto& album : PhotoLibrary::fetchUserAlbums()) titles.push_back(album.localizedTitle);
    EXPECT_EQ(titles, (std::vector<std::string>{"B", "Cats", "旅行", "漫画壁纸 收藏"}));
}

TEST_F(PhotoLibraryTest, AFailedChangeLeavesNothingBehindAndTouchesNoSavedFile)
{
    allow();
    ASSERT_TRUE(save(smallImage(), std::nullopt).first);
    auto album = PhotoLibrary::fetchUserAlbums().at(0);
    auto kept = filesIn(album.folder);
    ASSERT_EQ(kept.size(), 1u);
    std::string keptBytes = *foundation::readFile(kept[0]);

    // An image that cannot be written: the album this change made goes again.
    auto broken = save(std::make_shared<ui::Image>(0, 0, 1.0, std::vector<std::uint32_t>{}), std::nullopt, "新相册");
    EXPECT_FALSE(broken.first);
    EXPECT_TRUE(broken.second);
    EXPECT_FALSE(fs::exists(pictures / "新相册"));

    // A file where the album's folder should be, and an album that was removed meanwhile.
    std::ofstream(pictures / "占位") << "x";
    EXPECT_FALSE(save(smallImage(), std::nullopt, "占位").first);
    // An album whose folder no longer exists is not recreated by saving into it.
    EXPECT_FALSE(save(smallImage(), kit::PhotoAlbum{"旧相册", pictures / "旧相册"}).first);
    EXPECT_FALSE(fs::exists(pictures / "旧相册"));

    // A pictures folder that cannot be made.
    foundation::Settings::shared().set(PhotoLibrary::kPicturesDirectorySetting, (pictures / "占位" / "Pictures").string());
    EXPECT_FALSE(save(smallImage(), std::nullopt).first);

    // None of these failures touched the first album's file or its bytes.
    EXPECT_EQ(filesIn(album.folder), kept);
    EXPECT_EQ(*foundation::readFile(kept[0]), keptBytes);
}

TEST_F(PhotoLibraryTest, MakesAMissingPicturesFolder)
{
    allow();
    // Missing parents of the pictures folder are created on the first save.
    pictures = environment.home() / "deep" / "er" / "Pictures";
    foundation::Settings::shared().set(PhotoLibrary::kPicturesDirectorySetting, pictures.string());
    ASSERT_TRUE(save(smallImage(), std::nullopt).first);
    EXPECT_EQ(filesIn(pictures / "漫画壁纸").size(), 1u);
}

} // namespace
