#pragma once

#include "comics/LKBannerView.h"
#include "data/LKClassificationModel.h"
#include "data/LKComicModel.h"
#include "data/LKHomePageModel.h"
#include "frame/LKViewController.h"
#include "platform/ui/CollectionView.h"

#include <memory>
#include <string>
#include <utility>
#include <vector>

// The home page itself: one grid of four sections (featured, ranking, new comics, categories)
// under the banner, which sits in the grid's top inset and stretches when the grid is pulled
// down, and a navigation view that fades in as the grid scrolls up. Every way out of the home
// tab starts here: comic detail, comic lists and search. Made from the interface file
// "LKHomeContentController"; the home tab's root feeds it each home-page answer.
class LKHomeContentController : public LKViewController,
                                public ui::CollectionViewDataSource,
                                public ui::CollectionViewDelegateFlowLayout {
public:
    static constexpr const char* kNibName = "LKHomeContentController";
    static constexpr int kSectionCount = 4;
    static constexpr int kClassificationSection = 3;
    // The grid cannot be pulled down further than this past the banner.
    static constexpr double kMaxPullDistance = 100;
    static constexpr double kBannerHeightFraction = 0.6;
    static constexpr double kSectionInset = 5;
    static constexpr double kLineSpacing = 10;
    static constexpr double kItemSpacing = 5;
    static constexpr double kComicAspect = 1.3;
    static constexpr double kFooterHeight = 10;
    static constexpr double kSearchButtonSide = 40;
    static constexpr double kRippleDuration = 1.0;
    static constexpr const char* kHeaderIdentifier = "header";
    static constexpr const char* kFooterIdentifier = "footer";
    static constexpr const char* kClassificationTitle = "分类";
    static constexpr const char* kBoutiqueTemplate = "/api/mh/getBoutique.php?page=PageNumber&limit=12&os=ios";
    static constexpr const char* kRankingTemplate =
        "/api/mh/getCartoonRankingMore.php?type=1&page=PageNumber&limit=12&os=ios";
    static constexpr const char* kNewTemplate = "/api/mh/getCartoonNew.php?page=PageNumber&limit=12&os=ios";
    static constexpr const char* kClassificationTemplate =
        "/api/mh/getClassificationCartoon.php?id=ComicId&page=PageNumber&limit=12&os=ios";
    static constexpr const char* kComicIdWord = "ComicId";

    using BannerList = LKBannerView::BannerList;

    using LKViewController::LKViewController;
    ~LKHomeContentController() override;

    void viewDidLoad() override;
    void initUI();
    void initCollcetionView();

    // Takes the latest answer (null when none could be built): the banners, then a reload.
    void setHomePageModel(std::shared_ptr<LKHomePageModel> model);
    const std::shared_ptr<LKHomePageModel>& HomePageModel() const { return m_homePageModel; }

    // The banner, made on first access and kept for the whole run.
    const std::shared_ptr<LKBannerView>& banner();
    void setBanner(std::shared_ptr<LKBannerView> banner) { m_banner = std::move(banner); }
    // Stores the list and hands the same list to the banner.
    void setBannerArrM(std::shared_ptr<BannerList> banners);
    const std::shared_ptr<BannerList>& bannerArrM();

    // Kept from each answer for the sections; the grid reads the record itself.
    const std::vector<std::shared_ptr<LKComicModel>>& boutiquesArrM() const { return m_boutiquesArrM; }
    const std::vector<std::shared_ptr<LKComicModel>>& rankingsArrM() const { return m_rankingsArrM; }
    const std::vector<std::shared_ptr<LKComicModel>>& newsArrM() const { return m_newsArrM; }
    const std::vector<std::shared_ptr<LKClassificationModel>>& classificationArrM() const
    {
        return m_classificationArrM;
    }

    const std::shared_ptr<ui::CollectionView>& collectionView() const { return m_collectionView; }
    void setCollectionView(std::shared_ptr<ui::CollectionView> view) { m_collectionView = std::move(view); }

    // Queues the reload on the global queue, which queues it on the main queue.
    void collectionViewReloadDataDispatchAsync();
    void searchButtonClick(ui::Control& sender);
    void pushComicDetailControllerWithComicModel(const std::shared_ptr<LKComicModel>& model);
    // `value`: a word of the template and the text that fills it, when the list has one.
    void pushComicListControllerWithTitle(const std::string& title, const std::string& urlString,
                                          std::pair<std::string, std::string> value = {});

    // The banner's height: 0.6 of the screen's width.
    static double bannerHeight();

    // ---- Grid.
    int numberOfSectionsInCollectionView(ui::CollectionView& view) override;
    int numberOfItemsInSection(ui::CollectionView& view, int section) override;
    std::shared_ptr<ui::CollectionViewCell> cellForItemAtIndexPath(ui::CollectionView& view,
                                                                   const ui::IndexPath& indexPath) override;
    std::shared_ptr<ui::CollectionReusableView> viewForSupplementaryElementOfKind(
        ui::CollectionView& view, const std::string& kind, const ui::IndexPath& indexPath) override;
    void didSelectItemAtIndexPath(ui::CollectionView& view, const ui::IndexPath& indexPath) override;
    std::optional<ui::Size> sizeForItemAtIndexPath(ui::CollectionView& view, const ui::IndexPath& indexPath) override;
    std::optional<ui::EdgeInsets> insetForSectionAtIndex(ui::CollectionView& view, int section) override;
    std::optional<double> minimumLineSpacingForSectionAtIndex(ui::CollectionView& view, int section) override;
    std::optional<double> minimumInteritemSpacingForSectionAtIndex(ui::CollectionView& view, int section) override;
    std::optional<ui::Size> referenceSizeForHeaderInSection(ui::CollectionView& view, int section) override;
    std::optional<ui::Size> referenceSizeForFooterInSection(ui::CollectionView& view, int section) override;
    void scrollViewDidScroll(ui::ScrollView& scrollView) override;

private:
    // The comics of section 0 to 2 as the current record holds them; empty without a record.
    const std::vector<std::shared_ptr<LKComicModel>>& comicsOfSection(int section) const;
    const std::vector<std::shared_ptr<LKClassificationModel>>& categories() const;
    std::shared_ptr<LKComicModel> comicAt(const ui::IndexPath& indexPath) const;
    std::shared_ptr<LKClassificationModel> categoryAt(const ui::IndexPath& indexPath) const;
    std::shared_ptr<ui::CollectionReusableView> headerForSection(ui::CollectionView& view,
                                                                 const ui::IndexPath& indexPath);
    void addSearchButton();
    void stretchBanner(double offsetY);
    static double screenWidth();
    static double itemWidth();
    static void addRippleToKeyWindow();

    std::shared_ptr<ui::CollectionView> m_collectionView;
    std::shared_ptr<LKHomePageModel> m_homePageModel;
    std::shared_ptr<BannerList> m_bannerArrM;
    std::shared_ptr<LKBannerView> m_banner;
    std::vector<std::shared_ptr<LKComicModel>> m_boutiquesArrM;
    std::vector<std::shared_ptr<LKComicModel>> m_rankingsArrM;
    std::vector<std::shared_ptr<LKComicModel>> m_newsArrM;
    std::vector<std::shared_ptr<LKClassificationModel>> m_classificationArrM;
};
