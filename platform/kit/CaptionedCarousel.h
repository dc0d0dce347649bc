#pragma once

#include "platform/kit/Carousel.h"
#include "platform/ui/Color.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"
#include "platform/ui/PageControl.h"
#include "platform/ui/View.h"

#include <memory>
#include <string>

namespace kit {

// A banner of pictures: a rotary carousel with paging, one web image an item (a placeholder
// until it arrives), the current item's title on a strip along the bottom and page dots at the
// bottom right. A subclass names the items: how many, each one's title and picture, and what a
// tap on one does. It is the carousel's data source and delegate, which hold it weakly, so it
// must be held by a shared pointer before setUpCarousel() runs.
class CaptionedCarousel : public ui::View, public CarouselDataSource, public CarouselDelegate {
public:
    struct Style {
        ui::Color stripColor;
        ui::Color dotColor;
        ui::Color currentDotColor;
    };

    static constexpr double kStripHeight = 30;
    static constexpr double kStripFontSize = 15;
    static constexpr double kDotsWidth = 80;
    static constexpr double kDotsRightInset = 10;
    // Two blanks lead the strip's text, so the title does not touch the screen's edge.
    static constexpr const char* kStripLead = "  ";
    static constexpr const char* kPlaceholder = "banner_loading";

    CaptionedCarousel(const ui::Rect& frame, Style style);

    const std::shared_ptr<Carousel>& carouselView() const { return m_carouselView; }
    void setCarouselView(std::shared_ptr<Carousel> carousel) { m_carouselView = std::move(carousel); }
    // The dots and the strip are made on first access; the number of dots is taken then, so
    // items set later do not change it.
    const std::shared_ptr<ui::PageControl>& page();
    void setPage(std::shared_ptr<ui::PageControl> page) { m_page = std::move(page); }
    const std::shared_ptr<ui::Label>& titleLabel();
    void setTitleLabel(std::shared_ptr<ui::Label> label) { m_titleLabel = std::move(label); }

    // Loads the picture of item `index` into the view; outside the items, the placeholder.
    void setImageView(ui::ImageView& imageView, int index);
    void layoutSubviews() override;

    // ---- Carousel data source and delegate.
    int numberOfItemsInCarousel(Carousel& carousel) override;
    std::shared_ptr<ui::View> carouselViewForItem(Carousel& carousel, int index,
                                                  std::shared_ptr<ui::View> reusing) override;
    void carouselCurrentItemIndexDidChange(Carousel& carousel) override;
    void carouselDidSelectItem(Carousel& carousel, int index) override;

protected:
    // Makes the carousel and puts it in the view.
    void setUpCarousel();

    virtual int itemCount() = 0;
    // Asked only for an index inside the items.
    virtual std::string itemTitle(int index) = 0;
    virtual std::string itemPicture(int index) = 0;
    virtual void itemSelected(int index) = 0;

private:
    bool hasItem(int index) { return index >= 0 && index < itemCount(); }
    // Without an item the strip stays empty rather than showing a lead before nothing.
    std::string stripText(int index) { return hasItem(index) ? kStripLead + itemTitle(index) : std::string(); }

    Style m_style;
    std::shared_ptr<Carousel> m_carouselView;
    std::shared_ptr<ui::PageControl> m_page;
    std::shared_ptr<ui::Label> m_titleLabel;
};

} // namespace kit
