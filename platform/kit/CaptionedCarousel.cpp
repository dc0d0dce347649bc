/*
 * Builds the banner around a Carousel it owns: the carousel asks this view for the item count and
 * each item's image view, and reports turns and taps back to it. The strip and the dots are made
 * lazily by their accessors, which layoutSubviews calls, and each turn updates both. Calls into
 * the subclass's title, picture and selection methods are guarded by hasItem, so an index outside
 * the items never reaches them.
 */
#include "platform/kit/CaptionedCarousel.h"

#include "platform/kit/Constraints.h"
#include "platform/kit/WebImage.h"

namespace kit {

CaptionedCarousel::CaptionedCarousel(const ui::Rect& frame, Style style) : ui::View(frame), m_style(std::move(style)) {}

void CaptionedCarousel::setUpCarousel()
{
    m_carouselView = std::make_shared<Carousel>(bounds());
    m_carouselView->setType(CarouselType::Rotary);
    m_carouselView->setPagingEnabled(true);
    auto self = sharedAs<CaptionedCarousel>();
    m_carouselView->setDataSource(std::static_pointer_cast<CarouselDataSource>(self));
    m_carouselView->setDelegate(std::static_pointer_cast<CarouselDelegate>(self));
    setClipsToBounds(true);
    addSubview(m_carouselView);
}

void CaptionedCarousel::setImageView(ui::ImageView& imageView, int index)
{
    WebImage::setImage(imageView, hasItem(index) ? itemPicture(index) : std::string(), kPlaceholder,
                       WebImageRetryFailed);
}

void CaptionedCarousel::layoutSubviews()
{
    ui::View::layoutSubviews();
    // Before setUpCarousel there is nothing to lay out, and the strip and dots are not made here
    // either.
    if (!m_carouselView) return;
    // Constraints are remade on every layout, so after a change of frame the carousel still fills
    // the view and the strip and dots stay on its bottom edge.
    Constraints::remake(*m_carouselView, [](ConstraintMaker& make) { make.edges().equalToSuperview(); });
    Constraints::remake(*titleLabel(), [](ConstraintMaker& make) {
        make.left().right().bottom().equalToSuperview();
        make.height().equalTo(kStripHeight);
    });
    Constraints::remake(*page(), [](ConstraintMaker& make) {
        make.bottom().equalToSuperview();
        make.right().equalToSuperview().offset(-kDotsRightInset);
        make.width().equalTo(kDotsWidth);
        make.height().equalTo(kStripHeight);
    });
}

const std::shared_ptr<ui::Label>& CaptionedCarousel::titleLabel()
{
    if (!m_titleLabel) {
        m_titleLabel = std::make_shared<ui::Label>();
        m_titleLabel->setBackgroundColor(m_style.stripColor);
        m_titleLabel->setFont(ui::Font::systemFont(kStripFontSize));
        m_titleLabel->setTextColor(ui::Color::white());
        m_titleLabel->setText(stripText(0));
        addSubview(m_titleLabel);
        // Whether the dots already existed or are made just now by page(), they end above the
        // strip, which would otherwise cover them.
        bringSubviewToFront(page().get());
    }
    return m_titleLabel;
}

const std::shared_ptr<ui::PageControl>& CaptionedCarousel::page()
{
    if (!m_page) {
        m_page = std::make_shared<ui::PageControl>();
        m_page->setNumberOfPages(itemCount());
        m_page->setCurrentPage(0);
        m_page->setPageIndicatorTintColor(m_style.dotColor);
        m_page->setCurrentPageIndicatorTintColor(m_style.currentDotColor);
        // Disabled, so tapping the dots does nothing; the current dot changes only when the
        // carousel turns.
        m_page->setEnabled(false);
        addSubview(m_page);
    }
    return m_page;
}

int CaptionedCarousel::numberOfItemsInCarousel(Carousel&) { return itemCount(); }

std::shared_ptr<ui::View> CaptionedCarousel::carouselViewForItem(Carousel& carousel, int index,
                                                                 std::shared_ptr<ui::View> reusing)
{
    auto imageView = std::dynamic_pointer_cast<ui::ImageView>(reusing);
    // A reused view that is not an ImageView is not used; a fresh one is made at the carousel's
    // size.
    if (!imageView) imageView = std::make_shared<ui::ImageView>(carousel.bounds());
    setImageView(*imageView, index);
    return imageView;
}

void CaptionedCarousel::carouselCurrentItemIndexDidChange(Carousel& carousel)
{
    int index = carousel.currentItemIndex();
    // The carousel gives -1 when it has no items; the strip and dots then keep their last state.
    if (!hasItem(index)) return;
    titleLabel()->setText(stripText(index));
    page()->setCurrentPage(index);
}

void CaptionedCarousel::carouselDidSelectItem(Carousel&, int index)
{
    if (hasItem(index)) itemSelected(index);
}

} // namespace kit
