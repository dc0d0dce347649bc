#include "comics/LKListCell.h"

#include "data/KVB_View.h"
#include "platform/ui/Nib.h"

namespace {

constexpr double kCellWidth = 375;
constexpr double kCellHeight = 50;
constexpr double kTitleFontSize = 15;

// The interface file: the title fills the tile, in white over the row colour the list gives.
std::shared_ptr<ui::View> buildCell(ui::ViewController*)
{
    auto cell = std::make_shared<LKListCell>();
    cell->setFrame({0, 0, kCellWidth, kCellHeight});
    // The content view takes the cell's size before anything is placed in it.
    cell->layoutIfNeeded();
    auto title = std::make_shared<ui::Label>(cell->contentView().bounds());
    title->setAutoresizingMask(ui::AutoresizingFlexibleWidth | ui::AutoresizingFlexibleHeight);
    title->setFont(ui::Font::systemFont(kTitleFontSize));
    title->setTextColor(ui::Color::white());
    cell->contentView().addSubview(title);
    cell->setTitleLabel(title);
    return cell;
}

const ui::NibRegistration kCellFile("LKListCell", buildCell);

} // namespace

void LKListCell::awakeFromNib()
{
    ui::TableViewCell::awakeFromNib();
    KVB_View::setCornerRadius(*this, kCornerRadius);
}

void LKListCell::setFrame(const ui::Rect& frame)
{
    ui::TableViewCell::setFrame({frame.x() + kHorizontalInset, frame.y() + kVerticalInset,
                                 frame.width() - 2 * kHorizontalInset, frame.height() - 2 * kVerticalInset});
}

void LKListCell::setChapaterMoel(std::shared_ptr<LKChapterModel> chapter)
{
    m_chapaterMoel = std::move(chapter);
    // Four blanks keep the title off the tile's rounded left edge.
    std::string text = m_chapaterMoel ? "    " + m_chapaterMoel->title().value_or("") : std::string();
    if (auto label = titleLabel()) label->setText(std::move(text));
}
