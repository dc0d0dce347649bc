#pragma once

#include "frame/LKPageSlot.h"
#include "frame/LKPagedList.h"
#include "frame/LKViewController.h"
#include "news/LKComicPicModel.h"
#include "platform/ui/CollectionView.h"

#include <nlohmann/json.hpp>

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

// The wallpapers page ("图片") of the news tab: a grid of tall 9:16 tiles, two a row, 20
// wallpapers a page, with a pull-down to reload and a load-more footer to append once the
// first page arrived. A tap opens the full-screen browser on the wallpaper, handing it the
// grid's own list object. Made from the interface file "LKComicPicViewController".
class LKComicPicViewController : public LKViewController, public ui::CollectionViewDataSource,
                                 public ui::CollectionViewDelegateFlowLayout {
public:
    using PicList = std::vector<std::shared_ptr<LKComicPicModel>>;

    static constexpr const char* kNibName = "LKComicPicViewController";
    static constexpr const char* kCellIdentifier = "cell";
    static constexpr const char* kPageNumberWord = "PageNumber";
    static constexpr const char* kWallpaperTemplate =
        "/api/mh/getCartoonWallpaper.php?id=1&page=PageNumber&limit=20&os=ios";
    static constexpr double kGap = 1;
    static constexpr int kTilesPerRow = 2;
    static constexpr double kTileAspect = 16.0 / 9.0;

    LKComicPicViewController();
    ~LKComicPicViewController() override;

    void viewDidLoad() override;

    void initUI();
    // Asks for page `pageNumber` of the wallpapers.
    void getPicData();

    // ---- Properties.
    std::shared_ptr<ui::CollectionView> collectionView() const { return m_collectionView.lock(); }
    void setCollectionView(std::weak_ptr<ui::CollectionView> view) { m_collectionView = std::move(view); }
    // The list object itself, made empty on first use; the browser shares it.
    const std::shared_ptr<PicList>& picArrM();
    void setPicArrM(std::shared_ptr<PicList> list) { m_picArrM = std::move(list); }
    std::int64_t pageNumber() const { return m_pageNumber; }
    void setPageNumber(std::int64_t pageNumber) { m_pageNumber = pageNumber; }

    // The tile size on a screen of this width: two tiles and three gaps fill it exactly.
    static ui::Size itemSizeForScreenWidth(double width);

    // ---- Grid.
    int numberOfItemsInSection(ui::CollectionView& view, int section) override;
    std::shared_ptr<ui::CollectionViewCell> cellForItemAtIndexPath(ui::CollectionView& view,
                                                                   const ui::IndexPath& indexPath) override;
    void didSelectItemAtIndexPath(ui::CollectionView& view, const ui::IndexPath& indexPath) override;
    std::optional<ui::Size> sizeForItemAtIndexPath(ui::CollectionView& view, const ui::IndexPath& indexPath) override;
    std::optional<ui::EdgeInsets> insetForSectionAtIndex(ui::CollectionView& view, int section) override;
    std::optional<double> minimumLineSpacingForSectionAtIndex(ui::CollectionView& view, int section) override;
    std::optional<double> minimumInteritemSpacingForSectionAtIndex(ui::CollectionView& view, int section) override;

private:
    // Its page counter, its load, and how its list reloads after an answer.
    static const LKPagedList::Paging<LKComicPicViewController> kPaging;

    void handleSuccess(const nlohmann::json& responseObject, LKPageSlot& slot);
    void handleFailure(const std::string& reason);

    std::weak_ptr<ui::CollectionView> m_collectionView;
    std::shared_ptr<PicList> m_picArrM;
    std::int64_t m_pageNumber = 0;
};
