#include "news/LKHeadLineBanner.h"

#include "data/LKColors.h"
#include "platform/kit/Constraints.h"
#include "platform/kit/WebImage.h"

std::shared_ptr<LKHeadLineBanner> LKHeadLineBanner::initWithFrame(const ui::Rect& frame)
{
    auto banner = std::make_shared<LKHeadLineBanner>(frame);
    banner->setUp();
    return banner;
}

LKHeadLineBanner::LKHeadLineBanner(const ui::Rect& frame) : ui::View(frame) {}

void LKHeadLineBanner::setUp()
{
    m_carouselView = std::make_shared<kit::Carousel>(bounds());
    m_carouselView->setType(kit::CarouselType::Rotary);
    m_carouselView->setPagingEnabled(true);
    std::shared_ptr<LKHeadLineBanner> self = sharedAs<LKHeadLineBanner>();
    m_carouselView->setDataSource(self);
    m_carouselView->setDelegate(self);
    setClipsToBounds(true);
    addSubview(m_carouselView);
}

void LKHeadLineBanner::setBannerArrM(std::shared_ptr<BannerList> banners)
{
    m_bannerArrM = std::move(banners);
    if (m_bannerArrM && m_carouselView) m_carouselView->reloadData();
}

const std::shared_ptr<LKHeadLineBanner::BannerList>& LKHeadLineBanner::bannerArrM()
{
    if (!m_bannerArrM) m_bannerArrM = std::make_shared<BannerList>();
    return m_bannerArrM;
}

std::shared_ptr<LKHeadLineModel> LKHeadLineBanner::bannerAt(int index)
{
    const auto& banners = *bannerArrM();
    if (index < 0 || static_cast<std::size_t>(index) >= banners.size()) return nullptr;
    return banners[static_cast<std::size_t>(index)];
}

std::string LKHeadLineBanner::stripText(const LKHeadLineModel* model)
{
    // With no headline the strip stays empty rather than showing a lead before nothing.
    if (!model) return {};
    return kStripLead + model->title().value_or("");
}

void LKHeadLineBanner::setImageView(ui::ImageView& imageView, int index)
{
    auto model = bannerAt(index);
    kit::WebImage::setImage(imageView, model ? model->cover().value_or("") : "", kPlaceholder,
                            kit::WebImageRetryFailed);
}

void LKHeadLineBanner::layoutSubviews()
{
    ui::View::layoutSubviews();
    if (!m_carouselView) return;
    kit::Constraints::remake(*m_carouselView, [](kit::ConstraintMaker& make) { make.edges().equalToSuperview(); });
    kit::Constraints::remake(*titleLabel(), [](kit::ConstraintMaker& make) {
        make.bottom().right().left().equalToSuperview();
        make.height().equalTo(kStripHeight);
    });
    kit::Constraints::remake(*page(), [](kit::ConstraintMaker& make) {
        make.bottom().equalToSuperview();
        make.right().equalToSuperview().offset(-kDotsRightInset);
        make.width().equalTo(kDotsWidth);
        make.height().equalTo(kStripHeight);
    });
}

const std::shared_ptr<ui::PageControl>& LKHeadLineBanner::page()
{
    if (!m_page) {
        m_page = std::make_shared<ui::PageControl>();
        // The count is taken once, here: records stored later do not change the number of dots.
        m_page->setNumberOfPages(static_cast<int>(bannerArrM()->size()));
        m_page->setCurrentPage(0);
        m_page->setPageIndicatorTintColor(ui::Color::black());
        m_page->setCurrentPageIndicatorTintColor(ui::Color::white());
        m_page->setEnabled(false);
        addSubview(m_page);
    }
    return m_page;
}

const std::shared_ptr<ui::Label>& LKHeadLineBanner::titleLabel()
{
    if (!m_titleLabel) {
        m_titleLabel = std::make_shared<ui::Label>();
        m_titleLabel->setBackgroundColor(LKColors::inactiveGrey().withAlpha(kStripAlpha));
        m_titleLabel->setFont(ui::Font::systemFont(kStripFontSize));
        m_titleLabel->setTextColor(ui::Color::white());
        m_titleLabel->setText(stripText(bannerAt(0).get()));
        addSubview(m_titleLabel);
        bringSubviewToFront(page().get());
    }
    return m_titleLabel;
}

int LKHeadLineBanner::numberOfItemsInCarousel(kit::Carousel&) { return static_cast<int>(bannerArrM()->size()); }

std::shared_ptr<ui::View> LKHeadLineBanner::carouselViewForItem(kit::Carousel& carousel, int index,
                                                                std::shared_ptr<ui::View> reusing)
{
    auto imageView = std::dynamic_pointer_cast<ui::ImageView>(reusing);
    if (!imageView) imageView = std::make_shared<ui::ImageView>(carousel.bounds());
    setImageView(*imageView, index);
    return imageView;
}

void LKHeadLineBanner::carouselCurrentItemIndexDidChange(kit::Carousel& carousel)
{
    int index = carousel.currentItemIndex();
    auto model = bannerAt(index);
    if (!model) return;
    titleLabel()->setText(stripText(model.get()));
    page()->setCurrentPage(index);
}

void LKHeadLineBanner::carouselDidSelectItem(kit::Carousel&, int index)
{
    auto model = bannerAt(index);
    Push push = m_push;
    if (model && push) push(model);
}
