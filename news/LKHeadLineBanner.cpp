/*
 * Supplies the headline carousel from a list of records: the factory builds the banner and then
 * sets up its carousel, and each item call reads the record at its index from a list that is made
 * empty on first read.
 */
#include "news/LKHeadLineBanner.h"

#include "data/LKColors.h"

std::shared_ptr<LKHeadLineBanner> LKHeadLineBanner::initWithFrame(const ui::Rect& frame)
{
    auto banner = std::make_shared<LKHeadLineBanner>(frame);
    banner->setUpCarousel();
    return banner;
}

LKHeadLineBanner::LKHeadLineBanner(const ui::Rect& frame)
    : kit::CaptionedCarousel(frame, {LKColors::inactiveGrey().withAlpha(kStripAlpha), ui::Color::black(),
                                     ui::Color::white()})
{
}

void LKHeadLineBanner::setBannerArrM(std::shared_ptr<BannerList> banners)
{
    m_bannerArrM = std::move(banners);
    if (m_bannerArrM && carouselView()) carouselView()->reloadData();
}

const std::shared_ptr<LKHeadLineBanner::BannerList>& LKHeadLineBanner::bannerArrM()
{
    if (!m_bannerArrM) m_bannerArrM = std::make_shared<BannerList>();
    return m_bannerArrM;
}

std::string LKHeadLineBanner::itemTitle(int index)
{
    const auto& model = bannerAt(index);
    // A null record or a missing field gives an empty string, and the picture below works the same
    // way.
    return model ? model->title().value_or("") : "";
}

std::string LKHeadLineBanner::itemPicture(int index)
{
    const auto& model = bannerAt(index);
    return model ? model->cover().value_or("") : "";
}

void LKHeadLineBanner::itemSelected(int index)
{
    const auto& model = bannerAt(index);
    // The callback is copied first, so it survives even if it replaces the banner's own push.
    Push push = m_push;
    if (model && push) push(model);
}
