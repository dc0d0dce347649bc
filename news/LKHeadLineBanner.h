#pragma once

#include "news/LKHeadLineModel.h"
#include "platform/kit/Carousel.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"
#include "platform/ui/PageControl.h"
#include "platform/ui/View.h"

#include <functional>
#include <memory>
#include <vector>

// The picture banner above the headline list: the covers of up to five headlines in a rotary
// carousel that the user turns by swiping (it never turns by itself), the current headline's
// title on a grey strip along the bottom and page dots at the bottom right. A tap hands the
// item's headline to `push`.
class LKHeadLineBanner : public ui::View, public kit::CarouselDataSource, public kit::CarouselDelegate {
public:
    using BannerList = std::vector<std::shared_ptr<LKHeadLineModel>>;
    using Push = std::function<void(const std::shared_ptr<LKHeadLineModel>& model)>;

    static constexpr double kStripHeight = 30;
    static constexpr double kStripFontSize = 15;
    static constexpr double kStripAlpha = 0.8;
    static constexpr double kDotsWidth = 80;
    static constexpr double kDotsRightInset = 10;
    static constexpr const char* kStripLead = "  ";
    static constexpr const char* kPlaceholder = "banner_loading";

    // The banner with its carousel, whose data source and delegate it is (they hold it weakly,
    // so it is made here as a shared object).
    static std::shared_ptr<LKHeadLineBanner> initWithFrame(const ui::Rect& frame);

    explicit LKHeadLineBanner(const ui::Rect& frame);

    // Keeps the list itself (the headline list's own), not a copy, and reloads the carousel;
    // a null list reloads nothing. The strip's text and the number of dots stay as they are.
    void setBannerArrM(std::shared_ptr<BannerList> banners);
    const std::shared_ptr<BannerList>& bannerArrM();

    const Push& push() const { return m_push; }
    void setPush(Push push) { m_push = std::move(push); }
    const std::shared_ptr<kit::Carousel>& carouselView() const { return m_carouselView; }
    void setCarouselView(std::shared_ptr<kit::Carousel> carousel) { m_carouselView = std::move(carousel); }
    // The dots and the strip are made on first access.
    const std::shared_ptr<ui::PageControl>& page();
    void setPage(std::shared_ptr<ui::PageControl> page) { m_page = std::move(page); }
    const std::shared_ptr<ui::Label>& titleLabel();
    void setTitleLabel(std::shared_ptr<ui::Label> label) { m_titleLabel = std::move(label); }

    void setImageView(ui::ImageView& imageView, int index);
    void layoutSubviews() override;

    // ---- Carousel data source and delegate.
    int numberOfItemsInCarousel(kit::Carousel& carousel) override;
    std::shared_ptr<ui::View> carouselViewForItem(kit::Carousel& carousel, int index,
                                                  std::shared_ptr<ui::View> reusing) override;
    void carouselCurrentItemIndexDidChange(kit::Carousel& carousel) override;
    void carouselDidSelectItem(kit::Carousel& carousel, int index) override;

private:
    void setUp();
    // The record at `index`, or null outside the current list.
    std::shared_ptr<LKHeadLineModel> bannerAt(int index);
    static std::string stripText(const LKHeadLineModel* model);

    std::shared_ptr<BannerList> m_bannerArrM;
    Push m_push;
    std::shared_ptr<kit::Carousel> m_carouselView;
    std::shared_ptr<ui::PageControl> m_page;
    std::shared_ptr<ui::Label> m_titleLabel;
};
