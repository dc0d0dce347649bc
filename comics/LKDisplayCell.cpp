#include "comics/LKDisplayCell.h"

#include "platform/ui/Nib.h"
#include "platform/ui/Screen.h"

namespace {

// The interface file: the page fills the row. The row's height follows the page's aspect, so
// fitting the page keeps its proportions also while the row still has the placeholder's height.
std::shared_ptr<ui::View> buildCell(ui::ViewController*)
{
    auto cell = std::make_shared<LKDisplayCell>();
    cell->setFrame({0, 0, ui::Screen::main().bounds().width(), ui::Screen::main().bounds().width()});
    // The content view takes the cell's size before anything is placed in it.
    cell->layoutIfNeeded();
    cell->setBackgroundColor(ui::Color::black());
    auto page = std::make_shared<ui::ImageView>(cell->contentView().bounds());
    page->setAutoresizingMask(ui::AutoresizingFlexibleWidth | ui::AutoresizingFlexibleHeight);
    page->setContentMode(ui::ContentMode::ScaleAspectFit);
    cell->contentView().addSubview(page);
    cell->setIconImageView(page);
    return cell;
}

const ui::NibRegistration kCellFile("LKDisplayCell", buildCell);

} // namespace

void LKDisplayCell::didMoveToSuperview()
{
    ui::TableViewCell::didMoveToSuperview();
    if (superview()) return;
    // Off the strip: the decoded page goes (the reader's bounded cache may still hold it).
    if (auto page = iconImageView()) page->setImage(nullptr);
}
