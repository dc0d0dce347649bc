/*
 * Renders the bookshelf headlessly after real cover downloads from the local content server, and
 * checks by colour variety that each segment's child and the delete sheet actually paint pixels
 * below the switch. Each screenshot is also written as a PNG to the artifacts directory. The
 * fixture's wait helpers poll the main run loop until no visible cell still shows the loading
 * placeholder, then settle so queued reloads and layout finish before the render.
 */
#include "support/ArtifactsDir.h"
#include "BookshelfTestSupport.h"

#include "comics/LKComicListCell.h"
#include "platform/ui/Image.h"
#include "platform/ui/ImageView.h"

#include <cstdint>
#include <set>

using bookshelftest::BookshelfTest;
using bookshelftest::kIoTimeout;

namespace {

class BookshelfRenderTest : public BookshelfTest {
protected:
    void keepArtifact(const ui::Image& image, const std::string& name)
    {
        // The directory is created before writing. Writing a failed PNG is only an EXPECT, so the
        // test goes on and the writer's error text is reported.
        std::filesystem::path dir = testsupport::artifactsDir();
        std::filesystem::create_directories(dir);
        std::string error;
        EXPECT_TRUE(render::ImageSurface::writePng(image, dir / name, &error)) << error;
    }

    // Waits (real I/O) until every cover the grid shows has replaced its placeholder.
    bool waitForCovers(LKCollectionController& grid)
    {
        auto placeholder = ui::Image::named("banner_loading");
        // An empty grid has no visible cells, so the predicate is true at once. A cell that is not
        // an LKNomalCell, or whose icon has no image yet, keeps the wait going.
        bool loaded = foundation::RunLoop::main().runUntil(
            [&] {
                for (auto& cell : grid.collectionView()->visibleCells()) {
                    auto nomal = std::dynamic_pointer_cast<LKNomalCell>(cell);
                    auto image = nomal ? nomal->iconImage()->image() : nullptr;
                    if (!image || image == placeholder) return false;
                }
                return true;
            },
            kIoTimeout);
        // Settle runs even when the wait timed out, and the result is returned unchanged.
        settle();
        return loaded;
    }

    // Same wait as for the grids, applied to the ranking list's LKComicListCell rows.
    bool waitForListCovers()
    {
        auto placeholder = ui::Image::named("banner_loading");
        bool loaded = foundation::RunLoop::main().runUntil(
            [&] {
                for (auto& cell : ranking().tableView()->visibleCells()) {
                    auto row = std::dynamic_pointer_cast<LKComicListCell>(cell);
                    auto icon = row ? row->iconImageView() : nullptr;
                    if (!icon || !icon->image() || icon->image() == placeholder) return false;
                }
                return true;
            },
            kIoTimeout);
        settle();
        return loaded;
    }

    // How many distinct colours (coarsely binned) an area of the picture holds: a blank or
    // single-colour area has one or two.
    static std::size_t colourVariety(const ui::Image& image, const ui::Rect& area)
    {
        std::set<std::uint32_t> bins;
        double s = image.scale();
        // Area coordinates are scaled by the image scale into pixels, and every third pixel in
        // each direction is sampled.
        for (int y = static_cast<int>(area.minY() * s); y < static_cast<int>(area.maxY() * s); y += 3) {
            for (int x = static_cast<int>(area.minX() * s); x < static_cast<int>(area.maxX() * s); x += 3) {
                std::uint32_t p = image.pixels()[static_cast<std::size_t>(y) * image.pixelWidth() + x];
                // The mask keeps the top three bits of each of the low three bytes and drops the
                // top byte. For example, 0x12345678 falls into bin 0x204060, so near-identical
                // shades share a bin.
                bins.insert(p & 0xE0E0E0);
            }
        }
        return bins.size();
    }
};

} // namespace

TEST_F(BookshelfRenderTest, EachChildPaintsBelowTheSwitch)
{
    // Favourites hold catalogue comics 0 to 4 and history holds 3 to 7, so both stores share
    // comics 3 and 4.
    for (std::size_t i = 0; i < 5; ++i) ASSERT_TRUE(LKCollectionManager::shareDefault().insertModel(catalogueComic(i)));
    for (std::size_t i = 3; i < 8; ++i) ASSERT_TRUE(LKHistoryManager::shareDefault().insertModel(catalogueComic(i)));
    showBookshelf();
    ASSERT_TRUE(waitForRanking());
    ASSERT_TRUE(waitForCovers(favourites()));

    auto shelf = render::HeadlessHost::renderImage(*window);
    ASSERT_TRUE(shelf);
    keepArtifact(*shelf, "bookshelf-favourites.png");
    EXPECT_GT(colourVariety(*shelf, {5, 69, 365, 150}), 20u) << "covers show in the first row";
    EXPECT_GT(colourVariety(*shelf, {100, 25, 175, 28}), 2u) << "the switch shows in the navigation view";

    tapSegment(2);
    // The switch animates over kSwitchDuration. Advancing the clock by that amount and settling
    // lets the history grid reload before its covers are awaited.
    advance(LKBookViewController::kSwitchDuration);
    settle();
    ASSERT_TRUE(waitForCovers(history()));
    auto historyShot = render::HeadlessHost::renderImage(*window);
    keepArtifact(*historyShot, "bookshelf-history.png");
    EXPECT_GT(colourVariety(*historyShot, {5, 69, 365, 150}), 20u);

    tapSegment(1);
    advance(LKBookViewController::kSwitchDuration);
    settle();
    ASSERT_TRUE(waitForListCovers());
    auto rankingShot = render::HeadlessHost::renderImage(*window);
    keepArtifact(*rankingShot, "bookshelf-ranking.png");
    EXPECT_GT(colourVariety(*rankingShot, {0, 64, 375, 300}), 20u);


    // This returns to favourites so that the long press lands on a favourites cover. Cancel then
    // closes the sheet without touching the store.
    tapSegment(0);
    advance(LKBookViewController::kSwitchDuration);
    settle();
    longPressItem(favourites(), 0);
    auto sheet = sheetOf(favourites());
    ASSERT_TRUE(sheet);
    auto sheetShot = render::HeadlessHost::renderImage(*window);
    keepArtifact(*sheetShot, "bookshelf-delete-sheet.png");
    EXPECT_GT(colourVariety(*sheetShot, {8, 500, 359, 160}), 2u) << "the sheet's rows show";
    chooseAction(sheet, "Cancel");
}
