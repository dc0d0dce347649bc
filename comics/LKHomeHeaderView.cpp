/*
 * Builds the section header in code for its interface file: a red mark, a bold title that
 * stretches with the width, and a right-aligned "more" button. awakeFromNib colours the button's
 * title red. addMore hands the title's text and loadMoreUrl to buttonClick.
 */
#include "comics/LKHomeHeaderView.h"

#include "frame/LKViewController.h"
#include "platform/ui/Nib.h"
#include "platform/ui/Screen.h"

namespace {

constexpr double kSideInset = 10;
constexpr double kMarkWidth = 4;
constexpr double kMarkHeight = 16;
constexpr double kTitleFontSize = 16;
constexpr double kMoreWidth = 56;
constexpr double kMoreFontSize = 14;
constexpr const char* kMoreTitle = "更多 >";

// A short brand-red bar at the left marks the heading, as the tab bar's red marks the tab.
std::shared_ptr<ui::View> makeMark()
{
    // Centred in the header: (30 - 16) / 2 = 7.
    double top = (LKHomeHeaderView::kHeight - kMarkHeight) / 2;
    auto mark = std::make_shared<ui::View>(ui::Rect{kSideInset, top, kMarkWidth, kMarkHeight});
    mark->setBackgroundColor(LKViewController::brandRed());
    return mark;
}

std::shared_ptr<ui::View> buildHomeHeader(ui::ViewController*)
{
    double width = ui::Screen::main().bounds().width();
    double height = LKHomeHeaderView::kHeight;
    auto header = std::make_shared<LKHomeHeaderView>(ui::Rect{0, 0, width, height});
    header->addSubview(makeMark());

    // The title starts 6 past the mark: 10 + 4 + 6 = 20.
    double titleX = kSideInset + kMarkWidth + 6;
    // It fills up to the button. At a width of 375 that is 375 - 20 - 56 - 10 = 289.
    auto title = std::make_shared<ui::Label>(ui::Rect{titleX, 0, width - titleX - kMoreWidth - kSideInset, height});
    title->setFont(ui::Font::boldSystemFont(kTitleFontSize));
    title->setTextColor(ui::Color::fromRGB255(51, 51, 51));
    title->setAutoresizingMask(ui::AutoresizingFlexibleWidth);
    header->addSubview(title);
    header->setTitleLabel(title);

    // Right-aligned at x = 375 - 56 - 10 = 309. The flexible left margin keeps it at the right
    // edge when the width changes.
    auto more = ui::Button::make(ui::ButtonType::Custom, {width - kMoreWidth - kSideInset, 0, kMoreWidth, height});
    more->setTitle(kMoreTitle, ui::ControlStateNormal);
    more->titleLabel().setFont(ui::Font::systemFont(kMoreFontSize));
    more->setAutoresizingMask(ui::AutoresizingFlexibleLeftMargin);
    // Weak, so the button's target does not keep its own header alive.
    std::weak_ptr<LKHomeHeaderView> weak = header;
    more->addTarget(weak, [weak](ui::Control& sender) {
        if (auto self = weak.lock()) self->addMore(sender);
    }, ui::ControlEventTouchUpInside);
    header->addSubview(more);
    header->setMoreButton(more);
    return header;
}

const ui::NibRegistration kHomeHeaderFile(LKHomeHeaderView::kNibName, buildHomeHeader);

} // namespace

void LKHomeHeaderView::awakeFromNib()
{
    ui::CollectionReusableView::awakeFromNib();
    // Forced to full alpha for the normal and selected titles alike.
    ui::Color red = LKViewController::brandRed().withAlpha(1);
    m_moreButton->setTitleColor(red, ui::ControlStateNormal);
    m_moreButton->setTitleColor(red, ui::ControlStateSelected);
}

void LKHomeHeaderView::addMore(ui::Control&)
{
    // A copy runs, so a callback that replaces buttonClick does not destroy itself mid-call.
    ButtonClick click = m_buttonClick;
    // With no callback set, a tap does nothing.
    if (click) click(m_titleLabel->text(), m_loadMoreUrl);
}
