/*
 * A home-page banner carousel built on CaptionedCarousel. initWithFrame makes it shared and then
 * starts a repeating timer that calls moveToNext through a weak pointer. The carousel's item hooks
 * read titles and pictures from the banner list, which bannerArrM creates empty on first use.
 * Selecting an item turns its banner into a new comic record and passes it to the push callback.
 */
#include "comics/LKBannerView.h"

#include "platform/foundation/Timer.h"

std::shared_ptr<LKBannerView> LKBannerView::initWithFrame(const ui::Rect& frame)
{
    auto banner = std::make_shared<LKBannerView>(frame);
    // setUp is called here rather than in the constructor because it takes a shared pointer to the
    // banner.
    banner->setUp();
    return banner;
}

LKBannerView::LKBannerView(const ui::Rect& frame)
    : kit::CaptionedCarousel(frame, {ui::Color::black().withAlpha(kStripAlpha), ui::Color::white(kDotGrey, 1),
                                     ui::Color::fromRGB255(255, 255, 255)})
{
}

LKBannerView::~LKBannerView()
{
    // The timer holds the banner only weakly, but it would tick on forever if left running.
    if (m_timer) m_timer->invalidate();
}

void LKBannerView::setUp()
{
    setUpCarousel();
    // Common modes: the banner keeps moving while the user drags the grid.
    std::weak_ptr<LKBannerView> weak = sharedAs<LKBannerView>();
    m_timer = foundation::Timer::scheduled(kBannerInterval, true, [weak](foundation::Timer&) {
        if (auto banner = weak.lock()) banner->moveToNext();
    }, foundation::RunLoopMode::Common);
}

void LKBannerView::setBannerArrM(std::shared_ptr<BannerList> banners)
{
    m_bannerArrM = std::move(banners);
    if (m_bannerArrM && carouselView()) carouselView()->reloadData();
}

const std::shared_ptr<LKBannerView::BannerList>& LKBannerView::bannerArrM()
{
    if (!m_bannerArrM) m_bannerArrM = std::make_shared<BannerList>();
    return m_bannerArrM;
}

std::shared_ptr<ui::View> LKBannerView::getCurrentView()
{
    return carouselView() ? carouselView()->currentItemView() : nullptr;
}

void LKBannerView::moveToNext()
{
    int count = itemCount();
    // With no banners or no carousel view, the tick does nothing.
    if (count == 0 || !carouselView()) return;
    int current = carouselView()->currentItemIndex();
    // With 3 banners, index 2 wraps to 0 and index 0 moves to 1.
    int next = current >= count - 1 ? 0 : current + 1;
    carouselView()->scrollToItem(next, true);
}

std::shared_ptr<LKComicModel> LKBannerView::comicModelWithBannerModel(const LKBannerModel& banner)
{
    auto comic = std::make_shared<LKComicModel>();
    comic->setComic_id(banner.comic_id());
    comic->setName(banner.name());
    comic->setIcon(banner.icon());
    comic->setAuthor(banner.author());
    comic->setTheme(banner.theme());
    comic->setRegion(banner.region());
    comic->setRanking(banner.ranking());
    comic->setState(banner.state());
    return comic;
}

std::string LKBannerView::itemTitle(int index)
{
    const auto& banner = bannerAt(index);
    // A null entry or an unset name gives an empty title.
    return banner ? banner->name().value_or("") : "";
}

std::string LKBannerView::itemPicture(int index)
{
    const auto& banner = bannerAt(index);
    return banner ? banner->cover().value_or("") : "";
}

void LKBannerView::itemSelected(int index)
{
    const auto& banner = bannerAt(index);
    if (!banner) return;
    auto comic = comicModelWithBannerModel(*banner);
    // The callback is copied before the call, so it stays alive even if it replaces m_push while
    // running.
    Push push = m_push;
    if (push) push(comic);
}
