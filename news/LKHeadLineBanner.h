#pragma once

#include "news/LKHeadLineModel.h"
#include "platform/kit/CaptionedCarousel.h"

#include <functional>
#include <memory>
#include <vector>

// The picture banner above the headline list: the covers of up to five headlines in a rotary
// carousel that the user turns by swiping (it never turns by itself), the current headline's
// title on a grey strip along the bottom and page dots at the bottom right. A tap hands the
// item's headline to `push`.
class LKHeadLineBanner : public kit::CaptionedCarousel {
public:
    using BannerList = std::vector<std::shared_ptr<LKHeadLineModel>>;
    using Push = std::function<void(const std::shared_ptr<LKHeadLineModel>& model)>;

    static constexpr double kStripAlpha = 0.8;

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

protected:
    int itemCount() override { return static_cast<int>(bannerArrM()->size()); }
    std::string itemTitle(int index) override;
    std::string itemPicture(int index) override;
    void itemSelected(int index) override;

private:
    const std::shared_ptr<LKHeadLineModel>& bannerAt(int index)
    {
        return (*bannerArrM())[static_cast<std::size_t>(index)];
    }

    std::shared_ptr<BannerList> m_bannerArrM;
    Push m_push;
};
