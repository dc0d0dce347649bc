#pragma once

#include "comics-reader/ComicScreenTest.h"
#include "news/LKComicPicModel.h"
#include "news/LKComicPicViewController.h"
#include "news/LKPicBrowsController.h"
#include "platform/kit/PhotoLibrary.h"
#include "platform/kit/Refresh.h"
#include "platform/kit/WebImageManager.h"
#include "platform/ui/CollectionView.h"

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

namespace wallpapertest {

namespace fs = std::filesystem;

inline const std::string kWallpapers = "/api/mh/getCartoonWallpaper.php";
constexpr std::size_t kPageSize = 20;

// The wallpaper screens on the news tab's navigation stack, against the local content server,
// with the photo library's pictures folder inside the test's home.
class WallpaperScreenTest : public comicstest::ComicScreenTest {
protected:
    void SetUp() override
    {
        ComicScreenTest::SetUp();
        pictures = environment.home() / "Pictures";
        foundation::Settings::shared().set(kit::PhotoLibrary::kPicturesDirectorySetting, pictures.string());
    }

    void TearDown() override
    {
        kit::PhotoLibrary::shared().waitIdle();
        ComicScreenTest::TearDown();
    }

    static bool busy()
    {
        return networkBusy() || kit::WebImageManager::shared().pendingCount() > 0 ||
               !kit::PhotoLibrary::shared().isIdle();
    }

    // Lets requests, picture downloads, queued reloads and photo-library work run to their end.
    static void settleAll()
    {
        for (int round = 0; round < 200; ++round) {
            ASSERT_TRUE(foundation::RunLoop::main().runUntil([] { return !busy(); }, comicstest::kIoTimeout));
            bool ran = foundation::RunLoop::main().runPending();
            if (!ran && !busy()) return;
        }
        FAIL() << "the screens kept working";
    }

    // The grid as the news tab makes it, shown on the stack, after its first answer.
    std::shared_ptr<LKComicPicViewController> openGrid()
    {
        auto grid = std::make_shared<LKComicPicViewController>();
        push(grid);
        settleAll();
        return grid;
    }

    // The browser as the grid opens it, on its own copy of a list of the first wallpapers.
    std::shared_ptr<LKPicBrowsController> openBrowser(std::int64_t index, std::size_t count = kPageSize)
    {
        auto list = std::make_shared<LKPicBrowsController::PicList>(wallpaperRecords(count));
        auto browser = std::make_shared<LKPicBrowsController>();
        browser->setPicArrM(list);
        browser->setIndex(index);
        push(browser);
        settleAll();
        return browser;
    }

    // Records of the first wallpapers of the list the grid shows, as the server describes them.
    LKComicPicViewController::PicList wallpaperRecords(std::size_t count) const
    {
        auto wallpapers = server.catalogue().wallpapersOfClass(1);
        wallpapers.resize(std::min(count, wallpapers.size()));
        auto page = contentserver::JsonShapes::list(wallpapers, [this](const contentserver::Wallpaper& wallpaper) {
            return contentserver::JsonShapes::wallpaper(wallpaper, server.baseURL());
        });
        return LKComicPicModel::listFromJSON(nlohmann::json::parse(page.dump()));
    }

    std::vector<fs::path> savedFiles(const std::string& album = LKPicBrowsController::kAlbumTitle) const
    {
        std::vector<fs::path> files;
        std::error_code ec;
        for (auto& entry : fs::directory_iterator(pictures / album, ec)) files.push_back(entry.path());
        std::sort(files.begin(), files.end());
        return files;
    }

    std::vector<std::string> albumTitles() const
    {
        std::vector<std::string> titles;
        for (const auto& album : kit::PhotoLibrary::fetchUserAlbums()) titles.push_back(album.localizedTitle);
        return titles;
    }

    fs::path pictures;
};

} // namespace wallpapertest
