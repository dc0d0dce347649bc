#pragma once

#include "data/LKBannerModel.h"
#include "data/LKComicModel.h"
#include "platform/kit/Carousel.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"
#include "platform/ui/PageControl.h"
#include "platform/ui/View.h"

#include <functional>
#include <memory>
#include <vector>

namespace foundation {
class Timer;
}

// The banner carousel at the top of the home page: one image per banner record, moving on to
// the next every 4 s and round to the first after the last, with the current banner's name on
// a dark strip along the bottom and page dots at the bottom right. A tap hands the banner's
// comic to `push`. The view knows nothing of the home screen.
class LKBannerView : public ui::View, public kit::CarouselDataSource, public kit::CarouselDelegate {
public:
    using BannerList = std::vector<std::shared_ptr<LKBannerModel>>;
    using Push = std::function<void(const std::shared_ptr<LKComicModel>& model)>;

    static constexpr double kBannerInterval = 4.0;
    static constexpr double kStripHeight = 30;
    static constexpr double kStripFontSize = 15;
    static constexpr double kDotsWidth = 80;
    static constexpr double kDotsRightInset = 10;
    // Two blanks lead the strip's text, so the name does not touch the screen's edge.
    static constexpr const char* kStripLead = "  ";

    // Builds the banner with its carousel and starts its timer. The banner is the carousel's
    // data source and delegate, which hold it weakly, so it is made here as a shared object.
    static std::shared_ptr<LKBannerView> initWithFrame(const ui::Rect& frame);

    explicit LKBannerView(const ui::Rect& frame);
    ~LKBannerView() override;

    // Keeps the list itself (the home screen's list), not a copy, and reloads the carousel. A
    // null list clears the stored one and reloads nothing.
    void setBannerArrM(std::shared_ptr<BannerList> banners);
    // The list on show; an empty one is made on first access while none is set.
    const std::shared_ptr<BannerList>& bannerArrM();

    const Push& push() const { return m_push; }
    void setPush(Push push) { m_push = std::move(push); }

    // The image view of the banner in front, or null.
    std::shared_ptr<ui::View> getCurrentView();
    // The timer's tick: on to the next banner, or back to the first after the last.
    void moveToNext();
    // A new comic record with the banner's comic fields; cover and introduction stay unset.
    static std::shared_ptr<LKComicModel> comicModelWithBannerModel(const LKBannerModel& banner);
    void setImageView(ui::ImageView& imageView, int index);

    const std::shared_ptr<kit::Carousel>& carouselView() const { return m_carouselView; }
    void setCarouselView(std::shared_ptr<kit::Carousel> carousel) { m_carouselView = std::move(carousel); }
    // The page dots and the title strip are made on first access.
    const std::shared_ptr<ui::PageControl>& page();
    void setPage(std::shared_ptr<ui::PageControl> page) { m_page = std::move(page); }
    const std::shared_ptr<ui::Label>& titleLabel();
    void setTitleLabel(std::shared_ptr<ui::Label> label) { m_titleLabel = std::move(label); }

    void layoutSubviews() override;

    // ---- Carousel data source and delegate.
    int numberOfItemsInCarousel(kit::Carousel& carousel) override;
    std::shared_ptr<ui::View> carouselViewForItem(kit::Carousel& carousel, int index,
                                                  std::shared_ptr<ui::View> reusing) override;
    void carouselCurrentItemIndexDidChange(kit::Carousel& carousel) override;
    void carouselDidSelectItem(kit::Carousel& carousel, int index) override;

private:
    void setUp();
    // The banner at `index`, or null when the index lies outside the current list.
    std::shared_ptr<LKBannerModel> bannerAt(int index);
    static std::string stripText(const LKBannerModel* banner);

    std::shared_ptr<foundation::Timer> m_timer;
    std::shared_ptr<BannerList> m_bannerArrM;
    Push m_push;
    std::shared_ptr<kit::Carousel> m_carouselView;
    std::shared_ptr<ui::PageControl> m_page;
    std::shared_ptr<ui::Label> m_titleLabel;
};
