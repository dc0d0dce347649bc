#pragma once

#include "frame/LKPageSlot.h"
#include "frame/LKPagedList.h"
#include "frame/LKViewController.h"
#include "news/LKComicVideoModel.h"
#include "platform/ui/CollectionView.h"
#include "platform/ui/CollectionViewDataSource.h"

#include <nlohmann/json.hpp>

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

// Page "动漫视频" of the news tab: anime series as a grid of square tiles, two to a row, 12
// series a page, with a pull-down and a load-more footer once the first page arrived. A tap
// fetches all of the series' episodes at once and pushes the episode player with them. Made
// from the interface file "LKComicVideoViewController".
class LKComicVideoViewController : public LKViewController,
                                   public ui::CollectionViewDataSource,
                                   public ui::CollectionViewDelegateFlowLayout {
public:
    static constexpr const char* kNibName = "LKComicVideoViewController";
    static constexpr const char* kCellIdentifier = "cell";
    static constexpr const char* kSeriesPath =
        "/api/mh/getVideoClassification.php?&appname=%E6%9F%9A%E6%9F%9A%E6%BC%AB%E7%94%BB&pkgname=com.nordvale.toonbox&imei=";
    static constexpr const char* kSeriesQuery = "&versionname=1.3.3&page=PageNumber&limit=12";
    static constexpr const char* kEpisodesPath =
        "/api/mh/getVideo.php?&appname=%E6%9F%9A%E6%9F%9A%E6%BC%AB%E7%94%BB&pkgname=com.nordvale.toonbox&imei=";
    static constexpr const char* kEpisodesQuery = "&versionname=1.3.3&id=comicVideoId&page=0&limit=total";
    static constexpr double kSpacing = 10;

    using LKViewController::LKViewController;
    ~LKComicVideoViewController() override;

    void viewDidLoad() override;

    void initUI();
    void getComicVideoData();

    // ---- Properties.
    std::shared_ptr<ui::CollectionView> collectionView() const { return m_collectionView.lock(); }
    void setCollectionView(std::weak_ptr<ui::CollectionView> view) { m_collectionView = std::move(view); }
    std::vector<std::shared_ptr<LKComicVideoModel>>& comicVideoArrM() { return m_comicVideoArrM; }
    void setComicVideoArrM(std::vector<std::shared_ptr<LKComicVideoModel>> list) { m_comicVideoArrM = std::move(list); }
    std::int64_t pageNumber() const { return m_pageNumber; }
    void setPageNumber(std::int64_t pageNumber) { m_pageNumber = pageNumber; }

    // ---- Grid.
    int numberOfItemsInSection(ui::CollectionView& collectionView, int section) override;
    std::shared_ptr<ui::CollectionViewCell> cellForItemAtIndexPath(ui::CollectionView& collectionView,
                                                                   const ui::IndexPath& indexPath) override;
    void didSelectItemAtIndexPath(ui::CollectionView& collectionView, const ui::IndexPath& indexPath) override;
    std::optional<ui::Size> sizeForItemAtIndexPath(ui::CollectionView& collectionView, const ui::IndexPath&) override;
    std::optional<ui::EdgeInsets> insetForSectionAtIndex(ui::CollectionView& collectionView, int section) override;
    std::optional<double> minimumLineSpacingForSectionAtIndex(ui::CollectionView& collectionView, int section) override;
    std::optional<double> minimumInteritemSpacingForSectionAtIndex(ui::CollectionView& collectionView,
                                                                   int section) override;

    // The URL of a series' episodes: page 0 with the series' episode count as its size.
    static std::string episodesURL(const LKComicVideoModel& series);

private:
    // Its page counter, its load, and how its list reloads after an answer.
    static const LKPagedList::Paging<LKComicVideoViewController> kPaging;

    void handleSeries(const nlohmann::json& responseObject, LKPageSlot& slot);
    void handleFailure(const std::string& reason);
    void pushPlayer(const nlohmann::json& responseObject);

    std::weak_ptr<ui::CollectionView> m_collectionView;
    std::vector<std::shared_ptr<LKComicVideoModel>> m_comicVideoArrM;
    std::int64_t m_pageNumber = 0;
};
