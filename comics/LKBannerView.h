#pragma once

#include "data/LKBannerModel.h"
#include "data/LKComicModel.h"
#include "platform/kit/CaptionedCarousel.h"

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
class LKBannerView : public kit::CaptionedCarousel {
public:
    using BannerList = std::vector<std::shared_ptr<LKBannerModel>>;
    using Push = std::function<void(const std::shared_ptr<LKComicModel>& model)>;

    static constexpr double kBannerInterval = 4.0;
    static constexpr double kStripAlpha = 0.5;
    static constexpr double kDotGrey = 0.5;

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

protected:
    int itemCount() override { return static_cast<int>(bannerArrM()->size()); }
    std::string itemTitle(int index) override;
    std::string itemPicture(int index) override;
    void itemSelected(int index) override;

private:
    void setUp();
    const std::shared_ptr<LKBannerModel>& bannerAt(int index) { return (*bannerArrM())[static_cast<std::size_t>(index)]; }

    std::shared_ptr<foundation::Timer> m_timer;
    std::shared_ptr<BannerList> m_bannerArrM;
    Push m_push;
};
