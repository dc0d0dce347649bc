#include "comics/LKBannerView.h"

#include "platform/foundation/Timer.h"
#include "platform/kit/Constraints.h"
#include "platform/kit/WebImage.h"

namespace {

constexpr const char* kPlaceholder = "banner_loading";
constexpr double kStripAlpha = 0.5;
constexpr double kDotGrey = 0.5;

} // namespace

std::shared_ptr<LKBannerView> LKBannerView::initWithFrame(const ui::Rect& frame)
{
    auto banner = std::make_shared<LKBannerView>(frame);
    banner->setUp();
    return banner;
}

LKBannerView::LKBannerView(const ui::Rect& frame) : ui::View(frame) {}

LKBannerView::~LKBannerView()
{
    // The timer holds the banner only weakly, but it would tick on forever if left running.
    if (m_timer) m_timer->invalidate();
}

void LKBannerView::setUp()
{
    m_carouselView = std::make_shared<kit::Carousel>(bounds());
    m_carouselView->setType(kit::CarouselType::Rotary);
    m_carouselView->setPagingEnabled(true);
    std::shared_ptr<LKBannerView> self = sharedAs<LKBannerView>();
    m_carouselView->setDataSource(self);
    m_carouselView->setDelegate(self);

    // Common modes: the banner keeps moving while the user drags the grid.
    std::weak_ptr<LKBannerView> weak = self;
    m_timer = foundation::Timer::scheduled(kBannerInterval, true, [weak](foundation::Timer&) {
        if (auto banner = weak.lock()) banner->moveToNext();
    }, foundation::RunLoopMode::Common);

    setClipsToBounds(true);
    addSubview(m_carouselView);
}

void LKBannerView::setBannerArrM(std::shared_ptr<BannerList> banners)
{
    m_bannerArrM = std::move(banners);
    if (m_bannerArrM && m_carouselView) m_carouselView->reloadData();
}

const std::shared_ptr<LKBannerView::BannerList>& LKBannerView::bannerArrM()
{
    if (!m_bannerArrM) m_bannerArrM = std::make_shared<BannerList>();
    return m_bannerArrM;
}

std::shared_ptr<LKBannerModel> LKBannerView::bannerAt(int index)
{
    const auto& banners = *bannerArrM();
    if (index < 0 || static_cast<std::size_t>(index) >= banners.size()) return nullptr;
    return banners[static_cast<std::size_t>(index)];
}

std::string LKBannerView::stripText(const LKBannerModel* banner)
{
    // Without a banner the strip stays empty rather than showing a lead for no name.
    if (!banner) return {};
    return kStripLead + banner->name().value_or("");
}

std::shared_ptr<ui::View> LKBannerView::getCurrentView()
{
    return m_carouselView ? m_carouselView->currentItemView() : nullptr;
}

void LKBannerView::moveToNext()
{
    int count = static_cast<int>(bannerArrM()->size());
    if (count == 0 || !m_carouselView) return;
    int current = m_carouselView->currentItemIndex();
    int next = current >= count - 1 ? 0 : current + 1;
    m_carouselView->scrollToItem(next, true);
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

void LKBannerView::setImageView(ui::ImageView& imageView, int index)
{
    auto banner = bannerAt(index);
    std::string cover = banner ? banner->cover().value_or("") : "";
    kit::WebImage::setImage(imageView, cover, kPlaceholder, kit::WebImageRetryFailed);
}

void LKBannerView::layoutSubviews()
{
    ui::View::layoutSubviews();
    if (!m_carouselView) return;
    kit::Constraints::remake(*m_carouselView, [](kit::ConstraintMaker& make) { make.edges().equalToSuperview(); });
    kit::Constraints::remake(*titleLabel(), [](kit::ConstraintMaker& make) {
        make.left().right().bottom().equalToSuperview();
        make.height().equalTo(kStripHeight);
    });
    kit::Constraints::remake(*page(), [](kit::ConstraintMaker& make) {
        make.bottom().equalToSuperview();
        make.right().equalToSuperview().offset(-kDotsRightInset);
        make.width().equalTo(kDotsWidth);
        make.height().equalTo(kStripHeight);
    });
}

const std::shared_ptr<ui::Label>& LKBannerView::titleLabel()
{
    if (!m_titleLabel) {
        m_titleLabel = std::make_shared<ui::Label>();
        m_titleLabel->setBackgroundColor(ui::Color::black().withAlpha(kStripAlpha));
        m_titleLabel->setFont(ui::Font::systemFont(kStripFontSize));
        m_titleLabel->setTextColor(ui::Color::white());
        m_titleLabel->setText(stripText(bannerAt(0).get()));
        addSubview(m_titleLabel);
        bringSubviewToFront(page().get());
    }
    return m_titleLabel;
}

const std::shared_ptr<ui::PageControl>& LKBannerView::page()
{
    if (!m_page) {
        m_page = std::make_shared<ui::PageControl>();
        // The count is taken once, here; banners set later do not change the number of dots.
        m_page->setNumberOfPages(static_cast<int>(bannerArrM()->size()));
        m_page->setCurrentPage(0);
        m_page->setPageIndicatorTintColor(ui::Color::white(kDotGrey, 1));
        m_page->setCurrentPageIndicatorTintColor(ui::Color::fromRGB255(255, 255, 255));
        m_page->setEnabled(false);
        addSubview(m_page);
    }
    return m_page;
}

int LKBannerView::numberOfItemsInCarousel(kit::Carousel&) { return static_cast<int>(bannerArrM()->size()); }

std::shared_ptr<ui::View> LKBannerView::carouselViewForItem(kit::Carousel& carousel, int index,
                                                            std::shared_ptr<ui::View> reusing)
{
    auto imageView = std::dynamic_pointer_cast<ui::ImageView>(reusing);
    if (!imageView) imageView = std::make_shared<ui::ImageView>(carousel.bounds());
    setImageView(*imageView, index);
    return imageView;
}

void LKBannerView::carouselCurrentItemIndexDidChange(kit::Carousel& carousel)
{
    int index = carousel.currentItemIndex();
    auto banner = bannerAt(index);
    if (!banner) return;
    titleLabel()->setText(stripText(banner.get()));
    page()->setCurrentPage(index);
}

void LKBannerView::carouselDidSelectItem(kit::Carousel&, int index)
{
    auto banner = bannerAt(index);
    if (!banner) return;
    auto comic = comicModelWithBannerModel(*banner);
    Push push = m_push;
    if (push) push(comic);
}
