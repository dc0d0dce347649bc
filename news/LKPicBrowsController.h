#pragma once

#include "frame/LKViewController.h"
#include "news/LKComicPicModel.h"
#include "platform/kit/Carousel.h"
#include "platform/kit/SocialShareSheet.h"
#include "platform/ui/ImageView.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

// The wallpapers of the wallpaper grid one at a time, full screen, in a paging carousel,
// opened on the one that was tapped. A tap on the wallpaper slides a half-transparent bottom
// bar in or out; its buttons save the wallpaper shown into the album "漫画壁纸" or share it.
// The list is the grid's own object: wallpapers the grid appends meanwhile land in it, but
// the carousel keeps the count it loaded. Made from the interface file "LKPicBrowsController".
class LKPicBrowsController : public LKViewController, public kit::CarouselDataSource,
                             public kit::CarouselDelegate, public kit::SocialShareSheetDelegate {
public:
    using PicList = std::vector<std::shared_ptr<LKComicPicModel>>;

    static constexpr const char* kNibName = "LKPicBrowsController";
    static constexpr const char* kTitle = "大图浏览";
    static constexpr const char* kAlbumTitle = "漫画壁纸";
    static constexpr const char* kShareText = "我在麓岩漫画发现了这张壁纸";
    static constexpr const char* kAlertTitle = "提示";
    static constexpr const char* kAlertButtonTitle = "确定";
    static constexpr double kBottomBarHeight = 100;
    static constexpr double kBottomBarAlpha = 0.5;
    static constexpr double kBottomBarDuration = 0.2;

    LKPicBrowsController();
    ~LKPicBrowsController() override;

    void viewDidLoad() override;

    // Loads the wallpaper at `index` into the image view (the loading picture meanwhile; a
    // download that failed before is tried again).
    void setImageView(ui::ImageView& imageView, std::int64_t index);
    // Actions of the bottom bar's buttons.
    void saveImage(ui::Control& sender);
    void shareImage(ui::Control& sender);
    void showAlertWithMessage(const std::string& message);

    // ---- Properties.
    // The list object itself, made empty on first use when none was handed over.
    const std::shared_ptr<PicList>& picArrM();
    void setPicArrM(std::shared_ptr<PicList> list) { m_picArrM = std::move(list); }
    std::int64_t index() const { return m_index; }
    void setIndex(std::int64_t index) { m_index = index; }
    // Made and added to the screen's view on first use.
    const std::shared_ptr<kit::Carousel>& carouselView();
    void setCarouselView(std::shared_ptr<kit::Carousel> carousel) { m_carouselView = std::move(carousel); }
    std::shared_ptr<ui::View> bottomView() const { return m_bottomView.lock(); }
    void setBottomView(std::weak_ptr<ui::View> view) { m_bottomView = std::move(view); }
    bool bootomViewIsShow() const { return m_bootomViewIsShow; }
    void setBootomViewIsShow(bool shown) { m_bootomViewIsShow = shown; }

    // ---- Carousel.
    int numberOfItemsInCarousel(kit::Carousel& carousel) override;
    std::shared_ptr<ui::View> carouselViewForItem(kit::Carousel& carousel, int index,
                                                  std::shared_ptr<ui::View> reusing) override;
    void carouselCurrentItemIndexDidChange(kit::Carousel& carousel) override;
    void carouselDidSelectItem(kit::Carousel& carousel, int index) override;

    // ---- Share sheet.
    void didFinishShare(const kit::SocialShareResponse& response) override;

private:
    std::shared_ptr<LKComicPicModel> recordAt(std::int64_t index);
    // Whether the current item shows its wallpaper, not the loading picture or nothing.
    bool showsWallpaper();
    void toggleBottomView();

    std::shared_ptr<PicList> m_picArrM;
    std::int64_t m_index = 0;
    std::shared_ptr<kit::Carousel> m_carouselView;
    std::weak_ptr<ui::View> m_bottomView;
    bool m_bootomViewIsShow = false;
};
